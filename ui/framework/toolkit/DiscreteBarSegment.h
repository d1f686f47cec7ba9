#pragma once

#include "platform/core/Component.h"

namespace OlvernLib::UI
{

/// One segment of a discrete bar: filled or empty.
class DiscreteBarSegment : public platform::core::Component
{
public:
	virtual void SetImmediate(bool filled) = 0;
	/// Changes state with an animation of duration seconds.
	virtual void SetAnimated(bool filled, float duration) = 0;
};

} // namespace OlvernLib::UI
