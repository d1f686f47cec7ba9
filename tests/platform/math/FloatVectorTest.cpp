// Rules shared by Vector2, Vector3 and Vector4: each case runs against all three types.
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "tests/platform/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::math
{
namespace
{

// Typed fixture that lets one test body run on vectors of different lengths. Its helpers build
// values through operator[] alone, so the tests need no component names; typed tests reach them
// through TestFixture:: because the base class depends on the type parameter.
template <typename Vector>
class FloatVector : public ::testing::Test
{
protected:
	// Counts components by size, which holds only while a vector stores nothing but floats.
	static constexpr int Size = static_cast<int>(sizeof(Vector) / sizeof(float));

	// The vector with x = value and every other component 0.
	static Vector AlongX(float value)
	{
		// Relies on default construction setting the components to zero.
		Vector v;
		v[0] = value;
		return v;
	}

	// The vector with every component = value.
	static Vector Filled(float value)
	{
		Vector v;
		for (int i = 0; i < Size; ++i)
		{
			v[i] = value;
		}
		return v;
	}
};

using FloatVectorTypes = ::testing::Types<Vector2, Vector3, Vector4>;
TYPED_TEST_SUITE(FloatVector, FloatVectorTypes);

// Checks the copying and the in-place form against the same table, so the two cannot drift apart.
// The limit itself still counts as too short: 1e-5 gives zero, 1.01e-5 gives a unit vector.
TYPED_TEST(FloatVector, NormaliseGivesZeroAtOrBelowTheThreshold)
{
	struct Case
	{
		float Length;
		bool Normalises;
	};
	const Case cases[] = {
		{0.0f, false}, {1e-6f, false}, {1e-5f, false}, {1.01e-5f, true}, {2e-5f, true}, {3.0f, true}, {-1e6f, true},
	};
	for (const Case& c : cases)
	{
		const TypeParam v = TestFixture::AlongX(c.Length);
		// The sign keeps the direction: -1e6 along x must become -1, not 1.
		const TypeParam expected = TestFixture::AlongX(c.Normalises ? Mathf::Sign(c.Length) : 0.0f);
		EXPECT_TRUE(testing::Near(v.Normalized(), expected, 0.0f)) << "length " << c.Length;
		TypeParam mutated = v;
		mutated.Normalize();
		EXPECT_TRUE(testing::Near(mutated, expected, 0.0f)) << "length " << c.Length;
	}
	// With every component in use the result is not exact, so only its length is checked, within a
	// tolerance.
	EXPECT_NEAR(TestFixture::Filled(-7.0f).Normalized().Magnitude(), 1.0f, 1e-6f);
}

TYPED_TEST(FloatVector, EqualityIsSquaredDistanceBelow1e10)
{
	struct Case
	{
		float Offset;
		bool AllComponents;
		bool Equal;
	};
	// sqrt(1e-10) = 1e-5 along one axis; spread over n axes each component may differ by 1e-5 / sqrt(n).
	const Case cases[] = {
		{0.0f, false, true},    {0.9e-5f, false, true}, {1.1e-5f, false, false},
		{0.45e-5f, true, true}, {1e-5f, true, false},   {1.0f, false, false},
	};
	// The base is small so that adding the offset keeps it: floats near 0.5 are about 6e-8 apart,
	// far finer than the 1e-5 limit.
	const TypeParam base = TestFixture::Filled(0.5f);
	for (const Case& c : cases)
	{
		// The same offset can pass on one axis and fail on all. For 0.45e-5 on four axes the sum
		// is 4 * 0.2025e-10 = 0.81e-10, still below 1e-10; for 1e-5 on two axes it is already
		// 2e-10.
		const TypeParam offset = c.AllComponents ? TestFixture::Filled(c.Offset) : TestFixture::AlongX(c.Offset);
		EXPECT_EQ(base == base + offset, c.Equal) << "offset " << c.Offset << (c.AllComponents ? " on all" : " on x");
		EXPECT_EQ(base != base + offset, !c.Equal) << "offset " << c.Offset;
	}
}

// The limit applies to single components and is strict: 7 epsilons on every axis pass, 8 on one
// axis fail.
TYPED_TEST(FloatVector, ApproximatelyZeroAllowsOnlyEightEpsilon)
{
	EXPECT_TRUE(TypeParam::IsApproximatelyZero(TypeParam{}));
	EXPECT_TRUE(TypeParam::IsApproximatelyZero(TestFixture::Filled(Mathf::Epsilon * 7.0f)));
	EXPECT_TRUE(TypeParam::IsApproximatelyZero(TestFixture::Filled(-Mathf::Epsilon * 7.0f)));
	EXPECT_FALSE(TypeParam::IsApproximatelyZero(TestFixture::AlongX(Mathf::Epsilon * 8.0f)));
	// Equal to zero under == but not approximately zero: the two rules differ on purpose.
	EXPECT_FALSE(TypeParam::IsApproximatelyZero(TestFixture::AlongX(1e-7f)));
	// The squared distance is 1e-14, well under the 1e-10 that equality allows.
	EXPECT_TRUE(TestFixture::AlongX(1e-7f) == TypeParam{});
}

TYPED_TEST(FloatVector, LerpClampsTAndLerpUnclampedExtrapolates)
{
	const TypeParam a = TestFixture::Filled(1.0f);
	const TypeParam b = TestFixture::Filled(3.0f);
	EXPECT_TRUE(testing::Near(TypeParam::Lerp(a, b, 0.25f), TestFixture::Filled(1.5f), 0.0f));
	EXPECT_TRUE(testing::Near(TypeParam::Lerp(a, b, 2.0f), b, 0.0f));
	EXPECT_TRUE(testing::Near(TypeParam::Lerp(a, b, -1.0f), a, 0.0f));
	// Without the clamp t = 2 goes one full span past the end, 1 + (3 - 1) * 2 = 5, and t = -1
	// goes one span before the start, 1 - 2 = -1.
	EXPECT_TRUE(testing::Near(TypeParam::LerpUnclamped(a, b, 2.0f), TestFixture::Filled(5.0f), 0.0f));
	EXPECT_TRUE(testing::Near(TypeParam::LerpUnclamped(a, b, -1.0f), TestFixture::Filled(-1.0f), 0.0f));
}

TYPED_TEST(FloatVector, MoveTowardsStepsAndLandsExactly)
{
	const TypeParam start = TypeParam{};
	const TypeParam target = TestFixture::AlongX(10.0f);
	EXPECT_TRUE(testing::Near(TypeParam::MoveTowards(start, target, 4.0f), TestFixture::AlongX(4.0f), 1e-6f));
	// A step that reaches or passes the target must return the target itself, hence the zero
	// tolerance here and in the next two checks. Starting on the target also covers a distance of
	// zero, where dividing by the length would give NaN.
	EXPECT_TRUE(testing::Near(TypeParam::MoveTowards(start, target, 10.0f), target, 0.0f));
	EXPECT_TRUE(testing::Near(TypeParam::MoveTowards(start, target, 11.0f), target, 0.0f));
	EXPECT_TRUE(testing::Near(TypeParam::MoveTowards(target, target, 1.0f), target, 0.0f));
	// A negative step moves away from the target.
	EXPECT_TRUE(testing::Near(TypeParam::MoveTowards(start, target, -1.0f), TestFixture::AlongX(-1.0f), 1e-6f));
}

TYPED_TEST(FloatVector, IndexOutsideTheComponentsThrows)
{
	TypeParam v = TestFixture::Filled(1.0f);
	v[TestFixture::Size - 1] = 5.0f;
	// The cast selects the const operator[], so both the writing and the reading overload are
	// exercised at the last valid index.
	EXPECT_EQ(static_cast<const TypeParam&>(v)[TestFixture::Size - 1], 5.0f);
	EXPECT_THROW(v[TestFixture::Size], std::out_of_range);
	EXPECT_THROW(v[-1], std::out_of_range);
}

TEST(Vector2, ClampMagnitudeAndAngles)
{
	// (3, 4) has length 5, so a limit of 2.5 halves it; a limit of 6 in the next check must leave
	// it untouched to the bit.
	EXPECT_TRUE(testing::Near(Vector2::ClampMagnitude({3.0f, 4.0f}, 2.5f), Vector2(1.5f, 2.0f)));
	EXPECT_TRUE(testing::Near(Vector2::ClampMagnitude({3.0f, 4.0f}, 6.0f), Vector2(3.0f, 4.0f), 0.0f));
	EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::Right(), Vector2::Up()), 90.0f);
	EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f); // counter-clockwise
	EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f);
	// A zero vector has no direction; the angle is defined as 0 instead of NaN.
	EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0.0f);
	// Reflection flips the part along the normal: (1, -1) - 2 * (-1) * (0, 1) = (1, 1).
	EXPECT_TRUE(testing::Near(Vector2::Reflect({1.0f, -1.0f}, Vector2::Up()), Vector2(1.0f, 1.0f), 0.0f));
	EXPECT_TRUE(testing::Near(Vector2::Perpendicular(Vector2::Right()), Vector2::Up(), 0.0f));
}

} // namespace
} // namespace platform::math
