/*
 * Measures and places children in a line, one axis at a time. For each axis CalcAlongAxis stores
 * the group's totals and SetChildrenAlongAxis later reads them back to share out the actual size,
 * so measuring must come before placing. Both take child sizes from GetChildSizes, which keeps the
 * totals and the placed sizes consistent. Along the stacking axis sizes add up; across it the
 * largest child decides.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/math/Mathf.h"
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

namespace platform::ui
{

using math::Mathf;

namespace
{

/// size in the child's own units when it is drawn at scale (0 for a zero scale).
float Unscaled(float size, float scale)
{
	return scale != 0.0f ? size / scale : 0.0f;
}

} // namespace

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
	// The base call rebuilds the child list, which must be current before measuring; the vertical
	// pass reuses that list.
	LayoutGroup::CalculateLayoutInputHorizontal();
	CalcAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical()
{
	CalcAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal()
{
	SetChildrenAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::SetLayoutVertical()
{
	SetChildrenAlongAxis(1);
}

float HorizontalOrVerticalLayoutGroup::ChildScale(const RectTransform& child, int axis) const
{
	if (!UseScale(axis))
	{
		return 1.0f;
	}
	const math::Vector3 scale = child.LocalScale();
	return axis == 0 ? scale.x : scale.y;
}

// Sizes as the parent sees them, with the child's scale applied: a preferred size of 80 at scale
// 0.5 counts as 40.
HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                           int axis) const
{
	ChildSizes sizes;
	const Axis layoutAxis = axis == 0 ? Axis::Horizontal : Axis::Vertical;
	if (!ControlSize(axis))
	{
		// A child whose size is not controlled keeps its own: min equals preferred and flexible
		// stays 0 unless force-expand raises it.
		sizes.min = child.SizeDelta()[axis];
		sizes.preferred = sizes.min;
	}
	else
	{
		sizes.min = LayoutUtility::GetMinSize(child, layoutAxis);
		sizes.preferred = LayoutUtility::GetPreferredSize(child, layoutAxis);
		sizes.flexible = LayoutUtility::GetFlexibleSize(child, layoutAxis);
	}
	if (ForceExpand(axis))
	{
		sizes.flexible = std::max(sizes.flexible, 1.0f);
	}
	const float scale = ChildScale(child, axis);
	sizes.min *= scale;
	sizes.preferred *= scale;
	sizes.flexible *= scale;
	return sizes;
}

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::Arranged() const
{
	// Works on a copy, so reversing leaves the shared child list in its order.
	std::vector<RectTransform*> children = RectChildren();
	if (reverse)
	{
		std::reverse(children.begin(), children.end());
	}
	return children;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis)
{
	const float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
	// True when measuring across the stacking direction: the height of a row or the width of a
	// column.
	const bool alongOtherAxis = isVertical != (axis == 1);
	Totals sums{combinedPadding, combinedPadding, 0.0f};
	for (const RectTransform* child : RectChildren())
	{
		const ChildSizes sizes = GetChildSizes(*child, axis);
		if (alongOtherAxis)
		{
			sums.min = std::max(sizes.min + combinedPadding, sums.min);
			sums.preferred = std::max(sizes.preferred + combinedPadding, sums.preferred);
			sums.flexible = std::max(sizes.flexible, sums.flexible);
		}
		else
		{
			// Each child brings one spacing, and the extra one is taken off after the loop:
			// padding 20, spacing 10 and children of 50 and 70 give 20 + 60 + 80 - 10 = 150.
			sums.min += sizes.min + spacing;
			sums.preferred += sizes.preferred + spacing;
			sums.flexible += sizes.flexible;
		}
	}
	if (!alongOtherAxis && !RectChildren().empty())
	{
		sums.min -= spacing;
		sums.preferred -= spacing;
	}
	sums.preferred = std::max(sums.min, sums.preferred);
	SetTotals(axis, sums);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis)
{
	const math::Rect rect = OwnRect().GetRect();
	const float size = axis == 0 ? rect.width : rect.height;
	const bool alongOtherAxis = isVertical != (axis == 1);
	const float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
	const float alignment = AlignmentOnAxis(axis);
	const std::vector<RectTransform*> children = Arranged();
	if (alongOtherAxis)
	{
		const float innerSize = size - combinedPadding;
		for (RectTransform* child : children)
		{
			const ChildSizes sizes = GetChildSizes(*child, axis);
			const float scale = ChildScale(*child, axis);
			// A flexible child fills the inner size, others stop at their preferred size, and min
			// wins when space is short. With inner size 100, min 20 and preferred 60 the result is
			// 100 if flexible, else 60.
			const float required = Mathf::Clamp(innerSize, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
			const float start = GetStartOffset(axis, required);
			if (ControlSize(axis))
			{
				// The child is drawn scaled, so its own size is the space divided by the scale.
				SetChildAlongAxis(*child, axis, start, Unscaled(required, scale), scale);
			}
			else
			{
				// The child keeps its size and the rest of its cell is split by the alignment: a
				// cell of 100, a child of 40 and alignment 0.5 shift it by 30.
				const float inCell = (required - child->SizeDelta()[axis] * scale) * alignment;
				SetChildPositionAlongAxis(*child, axis, start + inCell, scale);
			}
		}
		return;
	}
	const Totals sums = GetTotals(axis);
	float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
	float flexibleMultiplier = 0.0f;
	const float surplus = size - sums.preferred;
	if (surplus > 0.0f)
	{
		if (sums.flexible == 0.0f)
		{
			// Nobody takes the surplus, so the whole block is aligned. GetStartOffset adds the
			// padding itself, hence the subtraction.
			pos = GetStartOffset(axis, sums.preferred - combinedPadding);
		}
		else
		{
			// Surplus per flexible unit: 90 over a total of 3 gives 30, so a child with flexible 2
			// grows by 60.
			flexibleMultiplier = surplus / sums.flexible;
		}
	}
	float minMaxLerp = 0.0f;
	// Equal totals would divide by zero. Otherwise children shrink together between preferred and
	// min: size 150 between 100 and 200 puts each one halfway.
	if (sums.min != sums.preferred)
	{
		minMaxLerp = Mathf::Clamp01((size - sums.min) / (sums.preferred - sums.min));
	}
	for (RectTransform* child : children)
	{
		const ChildSizes sizes = GetChildSizes(*child, axis);
		const float scale = ChildScale(*child, axis);
		float childSize = Mathf::Lerp(sizes.min, sizes.preferred, minMaxLerp);
		childSize += sizes.flexible * flexibleMultiplier;
		if (ControlSize(axis))
		{
			SetChildAlongAxis(*child, axis, pos, Unscaled(childSize, scale), scale);
		}
		else
		{
			const float inCell = (childSize - child->SizeDelta()[axis] * scale) * alignment;
			SetChildPositionAlongAxis(*child, axis, pos + inCell, scale);
		}
		// childSize already includes the scale, so the next child starts right after the drawn
		// one.
		pos += childSize + spacing;
	}
}

} // namespace platform::ui
