/*
 * Pins down the edge behaviour of the scalar math helpers: tolerance, rounding, float to int
 * conversion, wrapping, angles, interpolation and damped motion. Tests are mostly tables of inputs
 * and hand-computed results, with the input streamed into the failure message. Exact comparison is
 * used where the result is representable or a rule demands one exact value, and a tolerance
 * elsewhere. Only the damping tests carry state, feeding each step's position and velocity into
 * the next.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace platform::math
{
namespace
{

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

struct FloatCase
{
	float Input;
	float Expected;
};

TEST(Mathf, EpsilonIsTheSmallestSubnormal)
{
	// Comparing the bits proves the value even where float comparisons treat subnormals as zero.
	EXPECT_EQ(std::bit_cast<uint32_t>(Mathf::Epsilon), 0x00000001u);
	// Denormals must not be flushed: half of Epsilon rounds to zero, Epsilon itself does not.
	EXPECT_GT(Mathf::Epsilon, 0.0f);
	EXPECT_EQ(Mathf::Epsilon * 0.5f, 0.0f);
	EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
	EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
}

TEST(Mathf, ApproximatelyIsRelativeWithASubnormalFloor)
{
	struct Case
	{
		float A;
		float B;
		bool Expected;
	};
	// Two values match when their difference is strictly below the larger of 1e-6 times the larger
	// magnitude and 8 * Epsilon. NaN fails even against itself, since comparisons with it are
	// false.
	const Case cases[] = {
		{1.0f, 1.0f, true},
		{1.0f, 1.0000001f, true},   // one ulp
		{1.0f, 1.00001f, false},    // ten times the relative tolerance
		{1e6f, 1e6f + 0.5f, true},  // relative: 0.5 < 1e-6 * 1e6
		{1e6f, 1e6f + 2.0f, false}, // 2 > 1
		{-3.0f, 3.0f, false},
		{0.0f, Mathf::Epsilon * 7.0f, true},
		{0.0f, Mathf::Epsilon * 8.0f, false}, // the floor is strict
		{0.0f, -Mathf::Epsilon * 7.0f, true},
		{0.0f, 1e-30f, false}, // no absolute 1e-6 tolerance near zero
		{NaN, NaN, false},
		{NaN, 1.0f, false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(Mathf::Approximately(c.A, c.B), c.Expected) << c.A << " vs " << c.B;
		// The tolerance must not depend on argument order.
		EXPECT_EQ(Mathf::Approximately(c.B, c.A), c.Expected) << c.B << " vs " << c.A;
	}
}

TEST(Mathf, RoundingGoesHalfToEven)
{
	// 0.49999997 guards against rounding by adding 0.5 and flooring: that sum rounds to 1.0 in
	// float and would give 1. The same trick would push 8388609 to 8388610.
	const FloatCase cases[] = {
		{0.5f, 0.0f},
		{1.5f, 2.0f},
		{2.5f, 2.0f},
		{3.5f, 4.0f},
		{-0.5f, 0.0f},
		{-1.5f, -2.0f},
		{-2.5f, -2.0f},
		{0.49999997f, 0},
		{2.5000002f, 3.0f},
		{-2.6f, -3.0f},
		{-2.4f, -2.0f},
		{0.0f, 0.0f},
		{8388609.0f, 8388609.0f}, // 2^23 + 1: no fraction left
		{16777216.0f, 16777216.0f},
	};
	for (const FloatCase& c : cases)
	{
		EXPECT_EQ(Mathf::Round(c.Input), c.Expected) << c.Input;
		EXPECT_EQ(Mathf::RoundToInt(c.Input), static_cast<int>(c.Expected)) << c.Input;
	}
	// NaN never equals itself, so it needs isnan rather than EXPECT_EQ.
	EXPECT_TRUE(std::isnan(Mathf::Round(NaN)));
	EXPECT_EQ(Mathf::Round(Mathf::Infinity), Mathf::Infinity);
}

// Casting a float outside the int range is undefined behaviour in C++, so all four conversions
// must settle such input first: too large gives IntMax, too small IntMin, and NaN 0.
TEST(Mathf, FloatToIntConversionsSaturate)
{
	struct Case
	{
		float Input;
		int Truncated;
		int Rounded;
		int Floored;
		int Ceiled;
	};
	// IntMax has no exact float; near 2^31 the floats below are 128 apart, so the largest that
	// fits is 2^31 - 128 = 2147483520. IntMin is exactly -2^31 and converts without saturating.
	// The small negative rows tell the four modes apart: -1.9 truncates and ceils to -1 but rounds
	// and floors to -2.
	const Case cases[] = {
		{NaN, 0, 0, 0, 0},
		{Mathf::Infinity, IntMax, IntMax, IntMax, IntMax},
		{Mathf::NegativeInfinity, IntMin, IntMin, IntMin, IntMin},
		{3e9f, IntMax, IntMax, IntMax, IntMax},
		{-3e9f, IntMin, IntMin, IntMin, IntMin},
		{2147483648.0f, IntMax, IntMax, IntMax, IntMax},                 // 2^31: first float past the range
		{2147483520.0f, 2147483520, 2147483520, 2147483520, 2147483520}, // largest float inside
		{-2147483648.0f, IntMin, IntMin, IntMin, IntMin},
		{1.9f, 1, 2, 1, 2},
		{-1.9f, -1, -2, -2, -1},
		{-0.5f, 0, 0, -1, 0},
		{1.2f, 1, 1, 1, 2},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(Mathf::SaturateToInt(c.Input), c.Truncated) << c.Input;
		EXPECT_EQ(Mathf::RoundToInt(c.Input), c.Rounded) << c.Input;
		EXPECT_EQ(Mathf::FloorToInt(c.Input), c.Floored) << c.Input;
		EXPECT_EQ(Mathf::CeilToInt(c.Input), c.Ceiled) << c.Input;
	}
}

TEST(Mathf, RepeatWrapsIntoTheLength)
{
	struct Case
	{
		float T;
		float Length;
		float Expected;
	};
	// The result lies in 0 .. length with length itself excluded, so 3 in 3 gives 0. Negative
	// input wraps upward, unlike fmod: -0.5 in 3 is -0.5 + 3 = 2.5.
	const Case cases[] = {
		{3.5f, 3.0f, 0.5f},       {-0.5f, 3.0f, 2.5f},    {3.0f, 3.0f, 0.0f},
		{-3.0f, 3.0f, 0.0f},      {0.0f, 3.0f, 0.0f},     {370.0f, 360.0f, 10.0f},
		{-10.0f, 360.0f, 350.0f}, {720.0f, 360.0f, 0.0f}, {1.25f, 0.5f, 0.25f},
	};
	for (const Case& c : cases)
	{
		EXPECT_FLOAT_EQ(Mathf::Repeat(c.T, c.Length), c.Expected) << c.T << " in " << c.Length;
	}
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength)
{
	// With length 3 the pattern repeats every 6: 4 is one past the top and comes back to 2, and
	// 7.5 is 1.5 into the second cycle. Negative input mirrors positive input.
	const FloatCase cases[] = {
		{0.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, 3.0f},  {4.0f, 2.0f},
		{6.0f, 0.0f}, {7.5f, 1.5f}, {-1.0f, 1.0f}, {-4.0f, 2.0f},
	};
	for (const FloatCase& c : cases)
	{
		EXPECT_FLOAT_EQ(Mathf::PingPong(c.Input, 3.0f), c.Expected) << c.Input;
	}
}

TEST(Mathf, DeltaAngleIsTheShortestSignedTurn)
{
	struct Case
	{
		float Current;
		float Target;
		float Expected;
	};
	// The difference is wrapped into 0 .. 360 and lowered by 360 when above 180: 350 to 10 is
	// -340, wrapped to 20. Half a turn is reported as +180 whichever way it was asked for.
	const Case cases[] = {
		{0.0f, 90.0f, 90.0f},   {0.0f, 270.0f, -90.0f},  {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f},
		{0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f}, {1080.0f, 0.0f, 0.0f},
		{-45.0f, 45.0f, 90.0f}, {720.0f, 719.0f, -1.0f},
	};
	for (const Case& c : cases)
	{
		EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.Current, c.Target), c.Expected) << c.Current << " -> " << c.Target;
	}
	EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f); // the short way, not wrapped
	EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f); // t clamped
	EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
	EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f); // lands on the given target
}

TEST(Mathf, ClampsAndInterpolations)
{
	EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
	EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
	EXPECT_EQ(Mathf::Clamp(2.5f, 0.0f, 3.0f), 2.5f);
	EXPECT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
	EXPECT_EQ(Mathf::Clamp01(1.1f), 1.0f);
	EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
	EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
	EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
	// (3 - 2) / (4 - 2) = 0.5; a value beyond the range, as in the next check, is clamped to 1.
	EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
	EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
	EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f); // no division by zero
	EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
	// The curve is 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
	EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
	EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
	EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 0.25f), 1.25f);
	EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
	EXPECT_EQ(Mathf::MoveTowards(1.0f, -2.0f, 0.5f), 0.5f);
	EXPECT_EQ(Mathf::Abs(IntMin), IntMin); // wraps instead of overflowing
}

TEST(Mathf, SignOfZeroIsPositive)
{
	EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
	// Negative zero compares equal to zero, so a test of the sign bit would wrongly give -1 here.
	EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
	EXPECT_EQ(Mathf::Sign(2.0f), 1.0f);
	EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot)
{
	struct Case
	{
		float From;
		float To;
		float SmoothTime;
		float DeltaTime;
		float InitialVelocity;
	};
	// Every row starts at rest or already heading for its target; a start moving away would break
	// the no-backwards check. The zero smoothing time must still give finite steps.
	const Case cases[] = {
		{0.0f, 10.0f, 0.3f, 1.0f / 60.0f, 0.0f},
		{10.0f, -5.0f, 0.3f, 1.0f / 60.0f, 0.0f},
		{0.0f, 10.0f, 0.1f, 0.5f, 0.0f}, // steps much longer than the smoothing time
		{0.0f, 1.0f, 0.0f, 1.0f / 30.0f, 0.0f},
		{0.0f, 10.0f, 1.0f, 0.1f, 100.0f}, // arriving fast: the spring alone would pass the target
		{5.0f, 0.0f, 0.5f, 1.0f / 60.0f, -40.0f},
	};
	for (const Case& c : cases)
	{
		float position = c.From;
		float velocity = c.InitialVelocity;
		// Multiplying by the direction lets one pair of checks serve rising and falling targets:
		// for 10 to -5 it is -1, so a drop counts as progress.
		const float direction = Mathf::Sign(c.To - c.From);
		for (int step = 0; step < 600; ++step)
		{
			// The call updates velocity in place, and the next step needs that value; resetting it
			// would restart the motion on every step.
			const float next = Mathf::SmoothDamp(position, c.To, velocity, c.SmoothTime, Mathf::Infinity, c.DeltaTime);
			ASSERT_GE((next - position) * direction, 0.0f) << "moved backwards at step " << step;
			ASSERT_LE((next - c.To) * direction, 0.0f) << "overshot at step " << step;
			position = next;
		}
		EXPECT_NEAR(position, c.To, 1e-4f) << c.From << " -> " << c.To;
	}
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndZeroTime)
{
	float velocity = 0.0f;
	float position = 0.0f;
	for (int step = 0; step < 60; ++step)
	{
		// The lower bound below makes sure the limit slows the motion rather than stopping it.
		position = Mathf::SmoothDamp(position, 100.0f, velocity, 0.5f, 2.0f, 1.0f / 60.0f);
	}
	// One second at no more than 2 units per second.
	EXPECT_GT(position, 0.5f);
	EXPECT_LE(position, 2.0f);

	// With no time elapsed neither position nor velocity may change; deriving a speed from the
	// move would divide by zero.
	velocity = 3.0f;
	EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
	EXPECT_EQ(velocity, 3.0f);
}

} // namespace
} // namespace platform::math
