#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"

namespace platform::ui
{

/// Lays children out in cells of one size, filling rows (or columns) from a start corner.
class GridLayoutGroup final : public LayoutGroup
{
public:
	enum class Corner
	{
		UpperLeft,
		UpperRight,
		LowerLeft,
		LowerRight,
	};
	enum class StartAxis
	{
		Horizontal, // fill a row, then the next
		Vertical,   // fill a column, then the next
	};
	enum class Constraint
	{
		Flexible,         // as many columns as fit the width
		FixedColumnCount, // ConstraintCount columns
		FixedRowCount,    // ConstraintCount rows
	};

	math::Vector2 CellSize() const { return cellSize; }
	void SetCellSize(math::Vector2 value)
	{
		cellSize = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	math::Vector2 Spacing() const { return spacing; }
	void SetSpacing(math::Vector2 value)
	{
		spacing = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	Corner StartCorner() const { return startCorner; }
	void SetStartCorner(Corner value)
	{
		startCorner = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	StartAxis GetStartAxis() const { return startAxis; }
	void SetStartAxis(StartAxis value)
	{
		startAxis = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	Constraint GetConstraint() const { return constraint; }
	void SetConstraint(Constraint value)
	{
		constraint = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	int ConstraintCount() const { return constraintCount; }
	/// [Limit: >= 1; smaller values count as 1]
	void SetConstraintCount(int value)
	{
		constraintCount = value < 1 ? 1 : value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}

	void CalculateLayoutInputHorizontal() override;
	void CalculateLayoutInputVertical() override;
	void SetLayoutHorizontal() override;
	void SetLayoutVertical() override;

private:
	friend struct UiTypeRegistration;

	/// Cells that fit along axis in the current rect (at least 1).
	int CellsThatFit(int axis) const;

	math::Vector2 cellSize{100.0f, 100.0f};
	math::Vector2 spacing;
	Corner startCorner = Corner::UpperLeft;
	StartAxis startAxis = StartAxis::Horizontal;
	Constraint constraint = Constraint::Flexible;
	int constraintCount = 2;
};

} // namespace platform::ui
