/*
 * Pins down the edge behaviour of small numeric helpers for floats, ints and vectors: rounding to
 * a grid, range tests, comparison against several values, powers and component shuffles. The cases
 * sit on boundaries, such as exact halves, range ends, empty lists and the int limit, where a
 * plausible change of implementation would show first. The vector helpers are expected to round
 * and compare just as the scalar ones do.
 */
#include "libs/utils/FloatExtensions.h"
#include "libs/utils/IntExtensions.h"
#include "libs/utils/Vector2Extensions.h"
#include "libs/utils/Vector3Extensions.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{

using namespace OlvernLib::Extensions;
using platform::math::Vector2;
using platform::math::Vector2Int;
using platform::math::Vector3;
using platform::math::Vector3Int;

TEST(FloatExtensions, SnapRoundsHalvesToEven)
{
	struct Case
	{
		float value;
		float cell;
		float expected;
	};
	// The value is divided by the cell, rounded and multiplied back: 7 / 5 = 1.4 gives 1 and so 5,
	// while 8 / 5 = 1.6 gives 2 and so 10. Exact halves go to the even neighbour, so 2.5 becomes 2
	// but 3.5 becomes 4. That differs from std::round, which would give 3 for 2.5.
	const Case cases[] = {{2.5f, 1.0f, 2.0f},  {3.5f, 1.0f, 4.0f},  {-2.5f, 1.0f, -2.0f}, {7.0f, 5.0f, 5.0f},
	                      {8.0f, 5.0f, 10.0f}, {0.74f, 0.5f, 0.5f}, {0.76f, 0.5f, 1.0f}};
	for (const Case& c : cases)
	{
		EXPECT_FLOAT_EQ(FloatExtensions::Snap(c.value, c.cell), c.expected) << c.value << " " << c.cell;
	}
}

TEST(FloatExtensions, RangeTestsHonourTheExclusiveEnds)
{
	// The two flags exclude the lower and the upper end respectively. Leaving them out includes
	// both ends, as the calls without flags show.
	EXPECT_FALSE(FloatExtensions::IsBetween(1.0f, 1.0f, 2.0f, true, false));
	EXPECT_TRUE(FloatExtensions::IsBetween(2.0f, 1.0f, 2.0f, true, false));
	EXPECT_FALSE(FloatExtensions::IsBetween(2.0f, 1.0f, 2.0f, false, true));
	EXPECT_TRUE(FloatExtensions::IsBetween(1.0f, 1.0f, 2.0f, false, true));
	EXPECT_TRUE(FloatExtensions::IsBetween(1.0f, 1.0f, 2.0f));
	EXPECT_TRUE(FloatExtensions::IsBetween(2.0f, 1.0f, 2.0f));
	EXPECT_FALSE(FloatExtensions::IsBetween(2.01f, 1.0f, 2.0f));
}

TEST(FloatExtensions, ExactAndApproximateComparisonsDiffer)
{
	const float close = 1.0000005f; // within 1e-6 relative of 1, but not equal
	EXPECT_TRUE(FloatExtensions::Approximately(1.0f, close));
	// About 2e-6 away from 1, which is beyond the tolerance that the previous value stays within.
	EXPECT_FALSE(FloatExtensions::Approximately(1.0f, 1.000002f));
	EXPECT_TRUE(FloatExtensions::ApproximatelyAny(close, 1.0f, 3.0f));
	// The match stands last, so the longer argument list has to be searched to its end.
	EXPECT_TRUE(FloatExtensions::ApproximatelyAny(close, 3.0f, 4.0f, 5.0f, 6.0f, 1.0f));
	EXPECT_FALSE(FloatExtensions::EqualsAny(close, 1.0f, 3.0f));
	EXPECT_TRUE(FloatExtensions::EqualsAny(3.0f, 1.0f, 2.0f, 3.0f));
	EXPECT_TRUE(FloatExtensions::ApproximatelyAny(close, std::vector<float>{0.0f, 1.0f}));
	EXPECT_FALSE(FloatExtensions::EqualsAny(close, std::vector<float>{0.0f, 1.0f}));
	// An empty list matches nothing, for the approximate as for the exact comparison.
	EXPECT_FALSE(FloatExtensions::ApproximatelyAny(1.0f, std::vector<float>{}));
	EXPECT_FALSE(FloatExtensions::EqualsAny(1.0f, std::vector<float>{}));
	// Near zero the tolerance is far smaller than near 1: 1e-7 does not count as zero, but seven
	// times the smallest denormal does.
	EXPECT_FALSE(FloatExtensions::ApproximatelyZero(0.0000001f));
	EXPECT_TRUE(FloatExtensions::ApproximatelyZero(std::numeric_limits<float>::denorm_min() * 7.0f));
}

TEST(IntExtensions, ComparisonsAndRanges)
{
	EXPECT_TRUE(IntExtensions::IsLessOrEqualThen(3, 3, 5));
	// The comparison has to hold against all the other values: 3 is less than 5 but not less than
	// 3, so the answer is false.
	EXPECT_FALSE(IntExtensions::IsLessThen(3, 3, 5));
	EXPECT_TRUE(IntExtensions::IsLessThen(2, 3, 5));
	EXPECT_TRUE(IntExtensions::IsGreaterOrEqualThen(5, 3, 5));
	// Likewise 5 exceeds 3 but not the other 5, so one success is not enough.
	EXPECT_FALSE(IntExtensions::IsGreaterThen(5, 3, 5));
	EXPECT_TRUE(IntExtensions::IsGreaterThen(6, 3, 5));
	EXPECT_FALSE(IntExtensions::IsBetween(1, 1, 2, true, false));
	EXPECT_TRUE(IntExtensions::IsBetween(2, 1, 2, true, false));
	EXPECT_FALSE(IntExtensions::IsBetween(2, 1, 2, false, true));
	EXPECT_TRUE(IntExtensions::IsBetween(2, 1, 2));
	EXPECT_TRUE(IntExtensions::EqualsAny(3, 1, 2, 3, 4));
	EXPECT_FALSE(IntExtensions::EqualsAny(9, 1, 2, 3, 4, 5));
	EXPECT_TRUE(IntExtensions::EqualsAny(5, std::vector<int>{7, 5}));
	EXPECT_FALSE(IntExtensions::EqualsAny(5, std::vector<int>{}));
}

TEST(IntExtensions, PowersWrapAround)
{
	EXPECT_EQ(IntExtensions::Square(-7), 49);
	EXPECT_EQ(IntExtensions::Cube(-3), -27);
	EXPECT_EQ(IntExtensions::Square(65536), 0);           // 2^32 wraps to 0
	// 46341 squared is 2147488281; subtracting 2^32 = 4294967296 leaves -2147479015. Signed
	// overflow is undefined in C++, so a plain int multiplication cannot be relied on for this
	// result.
	EXPECT_EQ(IntExtensions::Square(46341), -2147479015); // just past the int range
	EXPECT_FLOAT_EQ(FloatExtensions::Square(1.5f), 2.25f);
	EXPECT_FLOAT_EQ(FloatExtensions::Cube(-2.0f), -8.0f);
}

TEST(Vector2Extensions, ComponentHelpers)
{
	// The vector's y becomes z, and the second argument fills the new y.
	EXPECT_EQ(Vector2Extensions::FromXZ({3.0f, 4.0f}, 1.0f), Vector3(3.0f, 1.0f, 4.0f));
	EXPECT_EQ(Vector2Extensions::Snap({0.5f, 1.5f}, Vector2(1.0f, 1.0f)), Vector2(0.0f, 2.0f));
	// Each component snaps on its own: 2.6 / 2 = 1.3 rounds to 1 and gives 2, while -1.4 / 2 =
	// -0.7 rounds to -1 and gives -2.
	EXPECT_EQ(Vector2Extensions::Snap({2.6f, -1.4f}, 2.0f), Vector2(2.0f, -2.0f));
	EXPECT_EQ(Vector2Extensions::Snap({7.0f, 1.0f}, Vector2(5.0f, 2.0f)), Vector2(5.0f, 0.0f));
	EXPECT_EQ(Vector2Extensions::Swapped({1.0f, 2.0f}), Vector2(2.0f, 1.0f));
	EXPECT_EQ(Vector2Extensions::WithXOpposite({1.0f, 2.0f}), Vector2(-1.0f, 2.0f));
	EXPECT_EQ(Vector2Extensions::WithYOpposite({1.0f, 2.0f}), Vector2(1.0f, -2.0f));
	EXPECT_EQ(Vector2Extensions::ComponentMult({2.0f, 3.0f}, {4.0f, -1.0f}), Vector2(8.0f, -3.0f));
	EXPECT_FLOAT_EQ(Vector2Extensions::Min({3.0f, -1.0f}), -1.0f);
	EXPECT_FLOAT_EQ(Vector2Extensions::Max({3.0f, -1.0f}), 3.0f);
	EXPECT_TRUE(Vector2Extensions::ApproximatelyZero({0.0f, 0.0f}));
	EXPECT_FALSE(Vector2Extensions::ApproximatelyZero({0.0f, 1e-30f}));
}

TEST(Vector3Extensions, ComponentHelpers)
{
	// The order of the letters matters: z comes first, so the result is (3, 2) and not (2, 3).
	EXPECT_EQ(Vector3Extensions::ToZY({1.0f, 2.0f, 3.0f}), Vector2(3.0f, 2.0f));
	EXPECT_EQ(Vector3Extensions::ToXZ({1.0f, 2.0f, 3.0f}), Vector2(1.0f, 3.0f));
	EXPECT_EQ(Vector3Extensions::ToXY({1.0f, 2.0f, 3.0f}), Vector2(1.0f, 2.0f));
	EXPECT_EQ(Vector3Extensions::Snap({0.5f, 1.5f, -2.5f}, 1.0f), Vector3(0.0f, 2.0f, -2.0f));
	// Each axis has its own cell: 3 / 2 = 1.5 rounds to the even 2 and gives 4, 3 / 4 = 0.75 gives
	// 4, and 3 / 1.5 = 2 stays 3.
	EXPECT_EQ(Vector3Extensions::Snap({3.0f, 3.0f, 3.0f}, Vector3(2.0f, 4.0f, 1.5f)), Vector3(4.0f, 4.0f, 3.0f));
	EXPECT_EQ(Vector3Extensions::WithXZ({1.0f, 2.0f, 3.0f}, 7.0f, 9.0f), Vector3(7.0f, 2.0f, 9.0f));
	EXPECT_EQ(Vector3Extensions::WithYZ({1.0f, 2.0f, 3.0f}, 7.0f, 9.0f), Vector3(1.0f, 7.0f, 9.0f));
	EXPECT_FLOAT_EQ(Vector3Extensions::Min({3.0f, 2.0f, 5.0f}), 2.0f);
	EXPECT_FLOAT_EQ(Vector3Extensions::Min({3.0f, 2.0f, -5.0f}), -5.0f);
	EXPECT_FLOAT_EQ(Vector3Extensions::Max({3.0f, 7.0f, 5.0f}), 7.0f);
	EXPECT_FLOAT_EQ(Vector3Extensions::Max({3.0f, 2.0f, 5.0f}), 5.0f);
	EXPECT_FALSE(Vector3Extensions::ApproximatelyZero({0.0f, 0.0f, 1e-30f}));
}

TEST(VectorExtensions, CoordinatesCaptureTheValueAndRepeat)
{
	Vector3 v(1.0f, 2.0f, 3.0f);
	const auto coordinates = Vector3Extensions::Coordinates(v);
	// Changing the source after the call shows that the range holds its own copy; a view would now
	// yield 100 first.
	v.x = 100.0f;
	// Going through it twice shows that iteration restarts from begin and does not use the range
	// up.
	for (int round = 0; round < 2; ++round)
	{
		EXPECT_EQ(std::vector<float>(coordinates.begin(), coordinates.end()), (std::vector<float>{1.0f, 2.0f, 3.0f}));
	}
	const auto ints = Vector2Extensions::Coordinates(Vector2Int(4, -5));
	EXPECT_EQ(std::vector<int>(ints.begin(), ints.end()), (std::vector<int>{4, -5}));
	const auto ints3 = Vector3Extensions::Coordinates(Vector3Int(4, -5, 6));
	EXPECT_EQ(std::vector<int>(ints3.begin(), ints3.end()), (std::vector<int>{4, -5, 6}));
}

} // namespace
