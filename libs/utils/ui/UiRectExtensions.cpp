/*
 * Clears the children of a UI rect, converts local points to fractions of the rect and copies
 * placement from one rect to another.
 */
#include "libs/utils/ui/UiRectExtensions.h"

#include "libs/utils/HierarchyExtensions.h"
#include "libs/utils/VectorUtils.h"
#include "platform/ui/RectTransform.h"

namespace OlvernLib::Extensions
{

void UiRectExtensions::DestroyChildren(platform::ui::RectTransform& instance)
{
	TransformExtensions::DestroyChildren(instance);
}

platform::math::Vector2 UiRectExtensions::NormalizedRectPostion(const platform::ui::RectTransform& instance,
                                                                platform::math::Vector2 localPosition)
{
	using Utilities::Vector2Utils;
	const platform::math::Vector2 size = instance.GetRect().Size();
	const platform::math::Vector2 pivot = instance.Pivot();
	// For a size of 200 x 100 and a pivot of (0.5, 0.5) the corners are (-100, -50) and (100, 50),
	// so the point (50, 0) gives (0.75, 0.5).
	const platform::math::Vector2 lowerLeft = Vector2Utils::ComponentMult(-pivot, size);
	const platform::math::Vector2 upperRight =
		Vector2Utils::ComponentMult(platform::math::Vector2{1.0f, 1.0f} - pivot, size);
	return Vector2Utils::InverseLerp(lowerLeft, upperRight, localPosition);
}

void UiRectExtensions::CopyFromUiRect(platform::ui::RectTransform& self, const platform::ui::RectTransform& source)
{
	self.SetAnchoredPosition(source.AnchoredPosition());
	self.SetAnchoredPosition3D(source.AnchoredPosition3D());
	self.SetAnchorMax(source.AnchorMax());
	self.SetAnchorMin(source.AnchorMin());
	self.SetOffsetMax(source.OffsetMax());
	self.SetOffsetMin(source.OffsetMin());
	self.SetPivot(source.Pivot());
	self.SetSizeDelta(source.SizeDelta());
	// Follows the copies, which are therefore applied while self still has its old parent.
	self.SetParent(source.Parent());
}

} // namespace OlvernLib::Extensions
