#pragma once

#include "platform/math/Vector2.h"

namespace platform::ui
{
class RectTransform;
}

namespace OlvernLib::Extensions
{

/// Children and local coordinates of UI rect transforms. Main thread only.
struct UiRectExtensions
{
	/// Destroys (at the end of the frame) every child's scene object, last child first.
	static void DestroyChildren(platform::ui::RectTransform& instance);
	/// localPosition (relative to the pivot) as 0..1 coordinates of the rect: per axis, the clamped inverse
	/// interpolation between the lower-left corner -pivot * size and the upper-right corner (1 - pivot) * size.
	/// An axis of zero size gives 0.
	static platform::math::Vector2 NormalizedRectPostion(const platform::ui::RectTransform& instance,
	                                                     platform::math::Vector2 localPosition);
	/// Copies source's anchored position (2D, then 3D), anchors (max, min), offsets (max, min), pivot and size
	/// delta onto self, in that order, then gives self source's parent, keeping self's world placement.
	static void CopyFromUiRect(platform::ui::RectTransform& self, const platform::ui::RectTransform& source);
};

} // namespace OlvernLib::Extensions
