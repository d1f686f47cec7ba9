/*
 * Copies layout settings between two UI components of the same kind, with the overload chosen by
 * component type. Values go from other to target once; nothing links the two afterwards, so a
 * later change to other needs another call.
 */
#include "libs/utils/ui/ComponentExtensions.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace OlvernLib::Extensions
{

void ComponentExtensions::Mimic(platform::ui::ContentSizeFitter& target, const platform::ui::ContentSizeFitter& other)
{
	target.SetHorizontalFit(other.HorizontalFit());
	target.SetVerticalFit(other.VerticalFit());
}

void ComponentExtensions::Mimic(platform::ui::RectTransform& target, const platform::ui::RectTransform& other)
{
	target.SetPivot(other.Pivot());
	target.SetAnchorMin(other.AnchorMin());
	target.SetAnchorMax(other.AnchorMax());
	// The size delta is relative to the anchors: with anchors 0 and 1 and a delta of -20, the
	// target is 180 wide under a parent of 200, but 280 under one of 300.
	target.SetSizeDelta(other.SizeDelta());
	target.SetAnchoredPosition(other.AnchoredPosition());
}

void ComponentExtensions::Mimic(platform::ui::HorizontalOrVerticalLayoutGroup& target,
                                const platform::ui::HorizontalOrVerticalLayoutGroup& other)
{
	target.SetChildAlignment(other.ChildAlignment());
	target.SetPadding(other.Padding());
	target.SetSpacing(other.Spacing());
	target.SetReverseArrangement(other.ReverseArrangement());
	target.SetChildControlHeight(other.ChildControlHeight());
	target.SetChildControlWidth(other.ChildControlWidth());
	target.SetChildForceExpandHeight(other.ChildForceExpandHeight());
	target.SetChildForceExpandWidth(other.ChildForceExpandWidth());
	target.SetChildScaleHeight(other.ChildScaleHeight());
	target.SetChildScaleWidth(other.ChildScaleWidth());
}

} // namespace OlvernLib::Extensions
