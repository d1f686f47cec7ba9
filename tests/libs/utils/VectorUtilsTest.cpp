/*
 * Pins down the per-component arithmetic of the two- and three-dimensional vector helpers with
 * small literal inputs. The cases sit on edges where another plausible implementation would
 * differ: ties in rounding, equal or reversed ends, crossed bounds, integer wraparound and
 * directions of zero length.
 */
#include "libs/utils/VectorUtils.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using OlvernLib::Utilities::Vector2Utils;
using OlvernLib::Utilities::Vector3Utils;
using platform::math::Vector2;
using platform::math::Vector2Int;
using platform::math::Vector3;
using platform::math::Vector3Int;

TEST(VectorUtilsTest, RoundingGoesToEvenOnHalves)
{
	// Ties go to the even neighbour: 2.5 becomes 2, not 3, and -3.5 becomes -4.
	EXPECT_EQ(Vector2Utils::RoundToInt({2.5f, -3.5f}), (Vector2Int{2, -4}));
	EXPECT_EQ(Vector3Utils::RoundToInt({0.5f, 1.5f, -0.5f}), (Vector3Int{0, 2, 0}));
	EXPECT_EQ(Vector3Utils::RoundToInt({-2.5f, 2.6f, 7.0f}), (Vector3Int{-2, 3, 7}));
}

TEST(VectorUtilsTest, InverseLerpGivesZeroForEqualEndsAndClamps)
{
	// x is 1/2; y has equal ends and gives 0 instead of dividing by zero; z is 8/4 = 2, clamped to
	// 1.
	const Vector3 t = Vector3Utils::InverseLerp({0, 0, 0}, {2, 0, 4}, {1, 5, 8});
	EXPECT_FLOAT_EQ(t.x, 0.5f);
	EXPECT_FLOAT_EQ(t.y, 0.0f);
	EXPECT_FLOAT_EQ(t.z, 1.0f);
	// Reversed ends are legal: x is (5-4)/(0-4) = -0.25, clamped to 0.
	const Vector2 u = Vector2Utils::InverseLerp({4, 1}, {0, 1}, {5, 3});
	EXPECT_FLOAT_EQ(u.x, 0.0f);
	EXPECT_FLOAT_EQ(u.y, 0.0f);
	EXPECT_FLOAT_EQ(Vector2Utils::InverseLerp({4, 0}, {0, 1}, {1, 0.25f}).x, 0.75f);
}

TEST(VectorUtilsTest, ClampTestsTheLowerBoundFirst)
{
	const Vector2 clamped = Vector2Utils::Clamp({5, -5}, 0, 1);
	EXPECT_EQ(clamped.x, 1.0f);
	EXPECT_EQ(clamped.y, 0.0f);
	// The bounds are crossed: 2 is below 3, so 3 is returned before the upper bound 1 can apply.
	EXPECT_EQ(Vector2Utils::Clamp({2, 2}, 3, 1).x, 3.0f);
	const Vector3 perAxis = Vector3Utils::Clamp({5, 5, 5}, Vector3{0, 6, 0}, Vector3{1, 9, 9});
	EXPECT_EQ(perAxis, (Vector3{1, 6, 5}));
	EXPECT_EQ(Vector3Utils::Clamp01({-1, 0.5f, 2}), (Vector3{0, 0.5f, 1}));
	EXPECT_EQ(Vector2Utils::Abs({-1, 2}), (Vector2{1, 2}));
}

TEST(VectorUtilsTest, ComponentProducts)
{
	EXPECT_EQ(Vector3Utils::ComponentMult(Vector3{1, 2, 3}, Vector3Int{2, -1, 0}), (Vector3{2, -2, 0}));
	EXPECT_EQ(Vector3Utils::ComponentMult(Vector3Int{2, -1, 0}, Vector3{1, 2, 3}), (Vector3{2, -2, 0}));
	// Twice INT_MAX is 2^32 - 2, which wraps to -2 in 32 bits.
	EXPECT_EQ(Vector3Utils::ComponentMult(Vector3Int{INT_MAX, 3, -4}, Vector3Int{2, 3, 5}), (Vector3Int{-2, 9, -20}));
	EXPECT_EQ(Vector2Utils::ComponentDiv({1, 6}, {4, 3}), (Vector2{0.25f, 2}));
	EXPECT_TRUE(std::isinf(Vector3Utils::ComponentDiv({1, 1, 1}, {0, 1, 1}).x));
	EXPECT_EQ(Vector3Utils::Center({0, 0, 0}, {2, 4, 6}), (Vector3{1, 2, 3}));
	EXPECT_TRUE(Vector3Utils::Approximately({1, 2, 3}, {1, 2, 3.0000001f}));
	EXPECT_FALSE(Vector3Utils::Approximately({1, 2, 3}, {1, 2.001f, 3}));
	EXPECT_FALSE(Vector2Utils::Approximately({1, 2}, {1.001f, 2}));
}

TEST(VectorUtilsTest, PerpendicularKeepsTheReferenceSide)
{
	EXPECT_EQ(Vector3Utils::Perpendicular({1, 0, 0}, {0, 0, 0}, {0, 1, 0}), (Vector3{0, 1, 0}));
	EXPECT_EQ(Vector3Utils::Perpendicular({1, 0, 0}, {0, 0, 0}, {1, 0, 0}), (Vector3{}));
	EXPECT_EQ(Vector3Utils::Perpendicular({2, 2, 2}, {2, 2, 2}, {0, 1, 0}), (Vector3{}));
	// The direction is z, so the reference (0, -2, 5) loses its z part and (0, -2, 0) normalises
	// to (0, -1, 0).
	const Vector3 slanted = Vector3Utils::Perpendicular({0, 0, 3}, {0, 0, 0}, {0, -2, 5});
	EXPECT_NEAR(slanted.x, 0.0f, 1e-6f);
	EXPECT_NEAR(slanted.y, -1.0f, 1e-6f);
	EXPECT_NEAR(slanted.z, 0.0f, 1e-6f);
}

} // namespace
