#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform::ui
{

/// Clips its descendants to its rect: drawing and raycasts outside it are dropped.
class RectMask2D final : public core::Component
{
public:
	/// True when screenPoint lies inside the mask's rect.
	bool Contains(math::Vector2 screenPoint) const;
};

} // namespace platform::ui
