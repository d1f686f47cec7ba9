#pragma once

#include "platform/core/Component.h"
#include "platform/math/RectOffset.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <vector>

namespace platform::ui
{

/// Base of the layout groups: lays out the active direct children that do not ignore layout, in sibling order,
/// inside the own rect less the padding. Also a layout element reporting the space its children need (priority 0).
/// Settings may change at run time; the next rebuild uses them.
class LayoutGroup : public core::Component, public ILayoutElement, public ILayoutController
{
public:
	const math::RectOffset& Padding() const { return padding; }
	void SetPadding(const math::RectOffset& value)
	{
		padding = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	TextAnchor ChildAlignment() const { return childAlignment; }
	void SetChildAlignment(TextAnchor value)
	{
		childAlignment = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}

	void CalculateLayoutInputHorizontal() override;
	float MinWidth() const override { return totals[0].min; }
	float PreferredWidth() const override { return totals[0].preferred; }
	float FlexibleWidth() const override { return totals[0].flexible; }
	float MinHeight() const override { return totals[1].min; }
	float PreferredHeight() const override { return totals[1].preferred; }
	float FlexibleHeight() const override { return totals[1].flexible; }
	int LayoutPriority() const override { return 0; }

protected:
	struct Totals
	{
		float min = 0.0f;
		float preferred = 0.0f;
		float flexible = 0.0f;
	};

	/// The children laid out, gathered by CalculateLayoutInputHorizontal.
	const std::vector<RectTransform*>& RectChildren() const { return rectChildren; }
	RectTransform& OwnRect() const;
	void SetTotals(int axis, Totals value) { totals[static_cast<std::size_t>(axis)] = value; }
	Totals GetTotals(int axis) const { return totals[static_cast<std::size_t>(axis)]; }
	/// Fraction of the free space before the content on axis (0 left/top, 0.5 centre, 1 right/bottom).
	float AlignmentOnAxis(int axis) const;
	/// Offset of content needing requiredSpace (padding excluded) on axis, from the left or top edge.
	float GetStartOffset(int axis, float requiredSpace) const;
	/// Places child at pos from the left (axis 0) or top (axis 1) edge with size; scale is the child's own scale
	/// taken into account (1 without use-child-scale).
	static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale);
	/// Places child at pos keeping its size.
	static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scale);

	math::RectOffset padding;
	TextAnchor childAlignment = TextAnchor::UpperLeft;

private:
	friend struct UiTypeRegistration;

	std::vector<RectTransform*> rectChildren;
	std::array<Totals, 2> totals;
};

} // namespace platform::ui
