/*
 * Tests a screen point against the rect of the mask's own object; with a plain transform there, no
 * point is contained.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace platform::ui
{

bool RectMask2D::Contains(math::Vector2 screenPoint) const
{
	const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
	return rect != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint);
}

} // namespace platform::ui
