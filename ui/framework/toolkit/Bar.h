#pragma once

#include "platform/core/Component.h"

namespace OlvernLib::UI
{

/// A bar showing a fraction 0..1 (health, ammunition, progress). Screens hold the abstract bar; the kind is chosen
/// on the scene object. Main thread only.
class Bar : public platform::core::Component
{
public:
	/// Shows fill at once. [Limit: 0..1]
	virtual void FillImmediate(float fill) = 0;
	/// Moves to fill over duration seconds after delay seconds (game time).
	virtual void FillAnimated(float fill, float duration, float delay) = 0;
};

} // namespace OlvernLib::UI
