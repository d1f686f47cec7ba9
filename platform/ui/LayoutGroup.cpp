/*
 * Collects the children to lay out and turns alignment, padding and scale into child rects for the
 * derived groups. Positions are measured from the left and top edges.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/LayoutUtility.h"

namespace platform::ui
{

RectTransform& LayoutGroup::OwnRect() const
{
	// The cast is unchecked: the group's object must have a RectTransform.
	return static_cast<RectTransform&>(GetTransform());
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
	// Rebuilt from scratch, so removed, inactive or ignored children drop out.
	rectChildren.clear();
	const core::Transform& own = GetTransform();
	for (int i = 0; i < own.ChildCount(); ++i)
	{
		auto* child = ComponentAs<RectTransform>(own.GetChild(i));
		if (child != nullptr && child->Object().ActiveInHierarchy() && !LayoutUtility::IgnoresLayout(*child))
		{
			rectChildren.push_back(child);
		}
	}
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
	const int value = static_cast<int>(childAlignment);
	// The alignment counts row by row, three to a row: 5 gives x = 2 * 0.5 = 1 (right) and y = 1 *
	// 0.5 = 0.5 (middle).
	return axis == 0 ? static_cast<float>(value % 3) * 0.5f : static_cast<float>(value / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const
{
	const float withPadding = requiredSpace + static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
	const math::Rect rect = OwnRect().GetRect();
	const float available = axis == 0 ? rect.width : rect.height;
	const float surplus = available - withPadding;
	// Width 300, padding 10 on both sides and 200 required leave 80; centred, the content starts
	// at 10 + 40 = 50.
	return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale)
{
	child.SetInsetAndSizeFromParentEdge(axis == 0 ? Edge::Left : Edge::Top, pos, size);
	if (scale != 1.0f)
	{
		// The scaled rect sits at pos: move the pivot by the scaled share of the size.
		math::Vector2 anchored = child.AnchoredPosition();
		const float pivot = child.Pivot()[axis];
		// With pos 10, size 100, pivot 0.5 and scale 0.5 the pivot goes to 35 and the drawn rect
		// spans 10 to 60. y is negated because pos runs downwards.
		anchored[axis] = axis == 0 ? pos + size * pivot * scale : -pos - size * (1.0f - pivot) * scale;
		child.SetAnchoredPosition(anchored);
	}
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale)
{
	SetChildAlongAxis(child, axis, pos, child.SizeDelta()[axis], scale);
}

} // namespace platform::ui
