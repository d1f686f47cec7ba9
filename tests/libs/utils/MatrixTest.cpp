/*
 * Checks quarter turns and flips of small integer arrays, then the array's own bounds checks.
 * Expected results are whole arrays compared by equality, so a wrong shape fails as surely as a
 * wrong cell.
 */
#include "libs/utils/Matrix.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using OlvernLib::Array2D;
using OlvernLib::Matrix;

// The width is passed separately because a list without rows cannot give it. Each row needs at
// least that many entries, since rows[i][j] is not bounds-checked.
Array2D<int> Make(const std::vector<std::vector<int>>& rows, int columns)
{
	Array2D<int> array(static_cast<int>(rows.size()), columns);
	for (int i = 0; i < array.Rows(); ++i)
	{
		for (int j = 0; j < columns; ++j)
		{
			array.At(i, j) = rows[i][j];
		}
	}
	return array;
}

TEST(Matrix, TurnClockwiseIsAQuarterTurn)
{
	EXPECT_EQ(Matrix::Turn(Make({{1, 2}, {3, 4}}, 2), true, false), Make({{3, 1}, {4, 2}}, 2));
	// A clockwise turn sends cell (i, j) to (j, rows - 1 - i): the 4 at (1, 0) lands at (0, 0),
	// and 2x3 becomes 3x2.
	const Array2D<int> turned = Matrix::Turn(Make({{1, 2, 3}, {4, 5, 6}}, 3), true, false);
	EXPECT_EQ(turned, Make({{4, 1}, {5, 2}, {6, 3}}, 2));
}

TEST(Matrix, TurnFollowsItsFlags)
{
	const Array2D<int> source = Make({{1, 2, 3}, {4, 5, 6}}, 3);
	EXPECT_EQ(Matrix::Turn(source, false, false), Make({{3, 6}, {2, 5}, {1, 4}}, 2));
	// With the last flag set the result is a half turn, which is the same in either direction and
	// keeps the 2x3 shape.
	EXPECT_EQ(Matrix::Turn(source, true, true), Make({{6, 5, 4}, {3, 2, 1}}, 3));
	EXPECT_EQ(Matrix::Turn(source, false, true), Make({{6, 5, 4}, {3, 2, 1}}, 3));
	// Four quarter turns either way give the source back; one of each cancels.
	Array2D<int> spun = source;
	for (int i = 0; i < 4; ++i)
	{
		spun = Matrix::Turn(spun, true, false);
	}
	EXPECT_EQ(spun, source);
	EXPECT_EQ(Matrix::Turn(Matrix::Turn(source, true, false), false, false), source);
}

TEST(Matrix, TurnOfAnEmptyArraySwapsItsDimensions)
{
	const Array2D<int> turned = Matrix::Turn(Array2D<int>(0, 3), true, false);
	EXPECT_EQ(turned.Rows(), 3);
	EXPECT_EQ(turned.Columns(), 0);
}

TEST(Matrix, FlipReversesTheChosenAxes)
{
	const Array2D<int> source = Make({{1, 2, 3}, {4, 5, 6}}, 3);
	// The first flag reverses the order of the rows, the second the order within each row; both
	// together equal a half turn.
	EXPECT_EQ(Matrix::Flip(source, true, false), Make({{4, 5, 6}, {1, 2, 3}}, 3));
	EXPECT_EQ(Matrix::Flip(source, false, true), Make({{3, 2, 1}, {6, 5, 4}}, 3));
	EXPECT_EQ(Matrix::Flip(source, true, true), Make({{6, 5, 4}, {3, 2, 1}}, 3));
	EXPECT_EQ(Matrix::Flip(source, false, false), source);
}

TEST(Array2D, RejectsCellsOutsideIt)
{
	Array2D<int> array(2, 3);
	EXPECT_THROW(array.At(2, 0), std::out_of_range);
	EXPECT_THROW(array.At(0, 3), std::out_of_range);
	EXPECT_THROW(array.At(-1, 0), std::out_of_range);
	EXPECT_THROW(Array2D<int>(-1, 2), std::invalid_argument);
}

} // namespace
