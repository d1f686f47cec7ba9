#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace OlvernLib
{

/// A rectangular two-dimensional array indexed (row, column), rows top to bottom, columns left to right.
template <typename T>
class Array2D
{
public:
	Array2D() = default;
	/// rows x columns default values; std::invalid_argument when either is negative.
	Array2D(int rowCount, int columnCount) : rows(Checked(rowCount)), columns(Checked(columnCount))
	{
		cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
	}

	int Rows() const { return rows; }
	int Columns() const { return columns; }
	/// The cell at (row, column); std::out_of_range outside the array.
	T& At(int row, int column) { return cells[Index(row, column)]; }
	const T& At(int row, int column) const { return cells[Index(row, column)]; }

	bool operator==(const Array2D&) const = default;

private:
	static int Checked(int size)
	{
		if (size < 0)
		{
			throw std::invalid_argument("Array dimensions must not be negative.");
		}
		return size;
	}
	std::size_t Index(int row, int column) const
	{
		if (row < 0 || row >= rows || column < 0 || column >= columns)
		{
			throw std::out_of_range("Index was outside the bounds of the array.");
		}
		return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
	}

	int rows = 0;
	int columns = 0;
	std::vector<T> cells;
};

/// Flipped and turned copies of two-dimensional arrays.
struct Matrix
{
	/// An R x C copy whose (i, j) is original's (flipRows ? R - 1 - i : i, flipColumns ? C - 1 - j : j).
	template <typename T>
	static Array2D<T> Flip(const Array2D<T>& original, bool flipRows, bool flipColumns)
	{
		const int r = original.Rows();
		const int c = original.Columns();
		Array2D<T> result(r, c);
		for (int i = 0; i < r; ++i)
		{
			for (int j = 0; j < c; ++j)
			{
				result.At(i, j) = original.At(flipRows ? r - 1 - i : i, flipColumns ? c - 1 - j : j);
			}
		}
		return result;
	}

	/// A turned copy. full: a half turn (R x C, both directions alike). Otherwise a quarter turn (C x R): clockwise
	/// puts the bottom row, read left to right, into the leftmost column, read top to bottom; counter-clockwise puts
	/// the top row, read right to left, there.
	template <typename T>
	static Array2D<T> Turn(const Array2D<T>& original, bool clockwise, bool full)
	{
		if (full)
		{
			return Flip(original, true, true);
		}
		const int r = original.Rows();
		const int c = original.Columns();
		Array2D<T> result(c, r);
		for (int i = 0; i < r; ++i)
		{
			for (int j = 0; j < c; ++j)
			{
				if (clockwise)
				{
					result.At(j, i) = original.At(r - 1 - i, j);
				}
				else
				{
					result.At(j, i) = original.At(i, c - 1 - j);
				}
			}
		}
		return result;
	}
};

} // namespace OlvernLib
