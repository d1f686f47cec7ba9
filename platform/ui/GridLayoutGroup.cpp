/*
 * Measures a grid of equal cells, then places the children in it. CalculateLayoutInputHorizontal
 * has to run first, because it refreshes the child list the other passes read. SetLayoutHorizontal
 * only gives widths; SetLayoutVertical positions on both axes, since a flexible grid needs its
 * final width and height to know its cell counts.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace platform::ui
{
namespace
{

// Division rounded up, for value >= 0 and divisor > 0: 7 children in 3 columns give (7 + 2) / 3 =
// 3 rows.
int CeilDiv(int value, int divisor)
{
	return (value + divisor - 1) / divisor;
}

} // namespace

int GridLayoutGroup::CellsThatFit(int axis) const
{
	const math::Rect rect = OwnRect().GetRect();
	const float size = axis == 0 ? rect.width : rect.height;
	const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
	const float step = cellSize[axis] + spacing[axis];
	if (step <= 0.0f)
	{
		return 1;
	}
	// n cells need only n - 1 gaps, so one spacing is added before dividing: width 320, no
	// padding, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from
	// losing a cell that fits exactly.
	return std::max(1, math::Mathf::FloorToInt((size - pad + spacing[axis] + 0.001f) / step));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
	LayoutGroup::CalculateLayoutInputHorizontal();
	const int count = static_cast<int>(RectChildren().size());
	int minColumns = 1;
	int preferredColumns = 1;
	switch (constraint)
	{
		case Constraint::FixedColumnCount:
			minColumns = preferredColumns = constraintCount;
			break;
		case Constraint::FixedRowCount:
			minColumns = preferredColumns = std::max(1, CeilDiv(count, constraintCount));
			break;
		case Constraint::Flexible:
			// The minimum stays at one column; the preferred shape is nearly square, so 10
			// children ask for 4 columns.
			preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
			break;
	}
	const float pad = static_cast<float>(padding.Horizontal());
	const auto width = [&](int columns)
	{ return pad + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x; };
	SetTotals(0, {width(minColumns), width(preferredColumns), -1.0f});
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
	const int count = static_cast<int>(RectChildren().size());
	int rows = 1;
	switch (constraint)
	{
		case Constraint::FixedColumnCount:
			rows = CeilDiv(count, constraintCount);
			break;
		case Constraint::FixedRowCount:
			rows = constraintCount;
			break;
		case Constraint::Flexible:
			// Uses the rect's current width, so the width must be settled before this pass.
			rows = CeilDiv(count, CellsThatFit(0));
			break;
	}
	const float height =
		static_cast<float>(padding.Vertical()) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
	SetTotals(1, {height, height, -1.0f});
}

void GridLayoutGroup::SetLayoutHorizontal()
{
	for (RectTransform* child : RectChildren())
	{
		// The inset of 0 is provisional; SetLayoutVertical writes the real one.
		child->SetInsetAndSizeFromParentEdge(Edge::Left, 0.0f, cellSize.x);
	}
}

void GridLayoutGroup::SetLayoutVertical()
{
	const std::vector<RectTransform*>& children = RectChildren();
	const int count = static_cast<int>(children.size());
	// Without children the upper bound of std::clamp below would be under its lower bound of 1.
	if (count == 0)
	{
		return;
	}
	int cellsX = 1;
	int cellsY = 1;
	switch (constraint)
	{
		case Constraint::FixedColumnCount:
			cellsX = constraintCount;
			cellsY = CeilDiv(count, cellsX);
			break;
		case Constraint::FixedRowCount:
			cellsY = constraintCount;
			cellsX = CeilDiv(count, cellsY);
			break;
		case Constraint::Flexible:
			cellsX = CellsThatFit(0);
			cellsY = CellsThatFit(1);
			break;
	}
	const bool rowsFirst = startAxis == StartAxis::Horizontal;
	const int perMainAxis = rowsFirst ? cellsX : cellsY;
	int actualX = 0;
	int actualY = 0;
	if (rowsFirst)
	{
		// Cells beyond the children do not count for alignment: 5 children in 3 columns with room
		// for 4 rows take 3 by 2.
		actualX = std::clamp(cellsX, 1, count);
		actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
	}
	else
	{
		actualY = std::clamp(cellsY, 1, count);
		actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
	}
	const float requiredX = static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x;
	const float requiredY = static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y;
	const float startX = GetStartOffset(0, requiredX);
	const float startY = GetStartOffset(1, requiredY);
	const int corner = static_cast<int>(startCorner);
	for (int i = 0; i < count; ++i)
	{
		int column = rowsFirst ? i % perMainAxis : i / perMainAxis;
		int row = rowsFirst ? i / perMainAxis : i % perMainAxis;
		// Odd corners are on the right and mirror the column (of 3 columns, 0 becomes 2); the last
		// two are the lower ones and mirror the row.
		if (corner % 2 == 1)
		{
			column = actualX - 1 - column;
		}
		if (corner / 2 == 1)
		{
			row = actualY - 1 - row;
		}
		RectTransform& child = *children[static_cast<std::size_t>(i)];
		SetChildAlongAxis(child, 0, startX + (cellSize.x + spacing.x) * static_cast<float>(column), cellSize.x, 1.0f);
		SetChildAlongAxis(child, 1, startY + (cellSize.y + spacing.y) * static_cast<float>(row), cellSize.y, 1.0f);
	}
}

} // namespace platform::ui
