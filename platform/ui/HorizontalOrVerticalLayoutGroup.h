/*
 * Holds the settings of row and column layouts, which share one implementation and differ only in
 * the direction passed to the constructor. Each setter stores its value and marks the layout for
 * rebuild, even if the value is the same; children move when the layout passes run. Those passes
 * work per axis, 0 for x and 1 for y, and pick the width or height switch through small helpers.
 */
#pragma once

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui
{

/// Lays children out in a row or a column: spacing between them, optional control of their sizes (min and
/// preferred sizes, then flexible shares of the surplus), force-expand (flexible at least 1), child scale and
/// reverse order.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
	float Spacing() const { return spacing; }
	void SetSpacing(float value)
	{
		spacing = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	bool ChildForceExpandWidth() const { return forceExpandWidth; }
	// When on, every child counts as at least 1 flexible along x, so surplus width is shared out
	// even if no child asks for it.
	void SetChildForceExpandWidth(bool value)
	{
		forceExpandWidth = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	bool ChildForceExpandHeight() const { return forceExpandHeight; }
	void SetChildForceExpandHeight(bool value)
	{
		forceExpandHeight = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	bool ChildControlWidth() const { return controlWidth; }
	// When off, the children's own widths are used as they are and the group only positions them.
	void SetChildControlWidth(bool value)
	{
		controlWidth = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	bool ChildControlHeight() const { return controlHeight; }
	void SetChildControlHeight(bool value)
	{
		controlHeight = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	bool ChildScaleWidth() const { return scaleWidth; }
	// When on, a child's local x scale multiplies the space it takes; when off, it counts as 1.
	void SetChildScaleWidth(bool value)
	{
		scaleWidth = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	bool ChildScaleHeight() const { return scaleHeight; }
	void SetChildScaleHeight(bool value)
	{
		scaleHeight = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	bool ReverseArrangement() const { return reverse; }
	// Affects placement only; the totals do not depend on the order.
	void SetReverseArrangement(bool value)
	{
		reverse = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}

	void CalculateLayoutInputHorizontal() override;
	void CalculateLayoutInputVertical() override;
	void SetLayoutHorizontal() override;
	void SetLayoutVertical() override;

protected:
	/// isVertical: children stack along y.
	explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical(vertical) {}

private:
	// One child's sizes on one axis, after scaling. The zero defaults matter: flexible keeps its 0
	// when the size is not controlled.
	struct ChildSizes
	{
		float min = 0.0f;
		float preferred = 0.0f;
		float flexible = 0.0f;
	};

	ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
	float ChildScale(const RectTransform& child, int axis) const;
	// Sums up the children and stores the group's totals for axis.
	void CalcAlongAxis(int axis);
	// Needs the totals CalcAlongAxis stored for the same axis.
	void SetChildrenAlongAxis(int axis);
	/// Children in arrangement order.
	std::vector<RectTransform*> Arranged() const;

	float spacing = 0.0f;
	bool ForceExpand(int axis) const { return axis == 0 ? forceExpandWidth : forceExpandHeight; }
	bool ControlSize(int axis) const { return axis == 0 ? controlWidth : controlHeight; }
	bool UseScale(int axis) const { return axis == 0 ? scaleWidth : scaleHeight; }

	friend struct UiTypeRegistration;

	bool forceExpandWidth = true;
	bool forceExpandHeight = true;
	bool controlWidth = true;
	bool controlHeight = true;
	bool scaleWidth = false;
	bool scaleHeight = false;
	bool reverse = false;
	// Has no default and no setter: the constructor decides it.
	bool isVertical;
};

// Stacks along x; heights are handled as the cross axis.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup
{
public:
	HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Stacks along y; widths are handled as the cross axis.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup
{
public:
	VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace platform::ui
