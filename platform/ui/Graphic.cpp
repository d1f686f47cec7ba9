/*
 * Gives graphics checked access to their transform as a rect transform, and a default hit check
 * that accepts every point.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Assert.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui
{

RectTransform& Graphic::Rect() const
{
	auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
	core::Assert(rect != nullptr, "Graphic: the object has no rect transform");
	return *rect;
}

bool Graphic::IsRaycastLocationValid(math::Vector2) const
{
	return true;
}

} // namespace platform::ui
