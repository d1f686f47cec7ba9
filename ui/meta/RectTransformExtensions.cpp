/*
 * Copies settings from one UI element to another. A rect's copy goes through a
 * RectTransformSnapshot, which can also be kept and written back later, while layout settings are
 * copied directly.
 */
#include "ui/meta/RectTransformExtensions.h"

#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace Zarnok::UI
{

RectTransformSnapshot RectTransformExtensions::GetSnapshot(const platform::ui::RectTransform& rect)
{
	// The values are matched to the struct's members by position, so this list must keep their
	// order; swapping two Vector2 values would still compile.
	return {rect.AnchorMin(),    rect.AnchorMax(),      rect.AnchoredPosition(),
	        rect.SizeDelta(),    rect.LocalRotation(),  rect.LocalScale()};
}

// The pivot is not part of the snapshot, so it keeps its value in rect.
void RectTransformExtensions::SetSnapshot(platform::ui::RectTransform& rect, const RectTransformSnapshot& snapshot)
{
	rect.SetAnchorMin(snapshot.anchorMin);
	rect.SetAnchorMax(snapshot.anchorMax);
	rect.SetAnchoredPosition(snapshot.anchoredPosition);
	rect.SetSizeDelta(snapshot.sizeDelta);
	rect.SetLocalRotation(snapshot.localRotation);
	rect.SetLocalScale(snapshot.localScale);
}

void RectTransformExtensions::Mimic(platform::ui::RectTransform& self, const platform::ui::RectTransform& other)
{
	SetSnapshot(self, GetSnapshot(other));
}

void LayoutElementExtensions::Mimic(platform::ui::LayoutElement& self, const platform::ui::LayoutElement& other)
{
	self.SetFlexibleHeight(other.FlexibleHeight());
	self.SetFlexibleWidth(other.FlexibleWidth());
	self.SetPreferredHeight(other.PreferredHeight());
	self.SetPreferredWidth(other.PreferredWidth());
	self.SetMinHeight(other.MinHeight());
	self.SetMinWidth(other.MinWidth());
	self.SetLayoutPriority(other.LayoutPriority());
	self.SetIgnoreLayout(other.IgnoreLayout());
}

} // namespace Zarnok::UI
