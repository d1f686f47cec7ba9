/*
 * Checks how float vectors become integer ones and how integer vectors compare and compute. Halves
 * round to the even neighbour, NaN becomes 0, and values past the int range stop at its limits.
 * Widening back to float happens without a cast.
 */
#include "platform/math/Mathf.h"
#include "platform/math/Vector2Int.h"
#include "platform/math/Vector3Int.h"
#include "tests/platform/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform::math
{
namespace
{

TEST(Vector3Int, ConversionsFromFloatRoundHalfToEvenFloorAndCeil)
{
	struct Case
	{
		Vector3 Input;
		Vector3Int Floored;
		Vector3Int Rounded;
		Vector3Int Ceiled;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const int intMax = std::numeric_limits<int>::max();
	const int intMin = std::numeric_limits<int>::min();
	// A plain cast of NaN or infinity to int is undefined in C++, so the last row requires fixed
	// results from all three conversions.
	const Case cases[] = {
		{{0.5f, 1.5f, -0.5f}, {0, 1, -1}, {0, 2, 0}, {1, 2, 0}},
		{{2.5f, -2.5f, -1.5f}, {2, -3, -2}, {2, -2, -2}, {3, -2, -1}},
		{{1.2f, -1.2f, 7.0f}, {1, -2, 7}, {1, -1, 7}, {2, -1, 7}},
		{{nan, Mathf::Infinity, Mathf::NegativeInfinity},
	     {0, intMax, intMin},
	     {0, intMax, intMin},
	     {0, intMax, intMin}},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(Vector3Int::FloorToInt(c.Input), c.Floored);
		EXPECT_EQ(Vector3Int::RoundToInt(c.Input), c.Rounded);
		EXPECT_EQ(Vector3Int::CeilToInt(c.Input), c.Ceiled);
	}
}

TEST(Vector2Int, ConversionsFromFloatRoundHalfToEvenFloorAndCeil)
{
	EXPECT_EQ(Vector2Int::RoundToInt({2.5f, -3.5f}), Vector2Int(2, -4));
	EXPECT_EQ(Vector2Int::FloorToInt({2.5f, -3.5f}), Vector2Int(2, -4));
	EXPECT_EQ(Vector2Int::CeilToInt({2.5f, -3.5f}), Vector2Int(3, -3));
	// 3e9 lies above the largest 32-bit int, 2147483647, so it is held there.
	EXPECT_EQ(Vector2Int::RoundToInt({std::numeric_limits<float>::quiet_NaN(), 3e9f}),
	          Vector2Int(0, std::numeric_limits<int>::max()));
}

TEST(Vector3Int, EqualityIsExactAndWidensToFloat)
{
	EXPECT_EQ(Vector3Int(1, 2, 3), Vector3Int(1, 2, 3));
	EXPECT_NE(Vector3Int(1, 2, 3), Vector3Int(1, 2, 4));
	EXPECT_EQ(Vector3Int(1, 2, 3) + Vector3Int::One() * 2, Vector3Int(3, 4, 5));
	// Integer division drops the fraction: -7 / 2 is -3, where flooring would give -4.
	EXPECT_EQ(Vector3Int(7, -7, 6) / 2, Vector3Int(3, -3, 3));
	const Vector3 widened = Vector3Int(1, -2, 3);
	EXPECT_EQ(widened.x, 1.0f);
	EXPECT_EQ(widened.y, -2.0f);
	EXPECT_EQ(widened.z, 3.0f);
	// The offsets square to 4 + 9 + 36 = 49, whose root is 7.
	EXPECT_FLOAT_EQ(Vector3Int::Distance({0, 0, 0}, {2, 3, 6}), 7.0f);
	EXPECT_EQ(Vector2Int(3, 4).SqrMagnitude(), 25);
	EXPECT_FLOAT_EQ(Vector2Int(3, 4).Magnitude(), 5.0f);
}

} // namespace
} // namespace platform::math
