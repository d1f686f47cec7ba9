/*
 * Checks the float, double, decimal and integer helpers of the math class at the inputs where
 * implementations usually differ: ties, infinities, NaN, signed zero, range limits and empty
 * lists. Expected values are exact, because a result one float step away would already be a
 * different result. The last test ties the helper that builds a 64-bit number to the byte output
 * of the seeded generator.
 */
#include "shared_logic/engine/TavrikMathf.h"

#include "shared_logic/engine/SubtractiveRandom.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

using TavrikLib::SharedLogicBase::Decimal;
using TavrikLib::SharedLogicBase::DecimalOverflowError;
using TavrikLib::SharedLogicBase::SubtractiveRandom;
using M = TavrikLib::SharedLogicBase::TavrikMathf;

constexpr float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::nanf("");

// Comparing bits tells 0.0 from -0.0, which the == operator treats as equal.
uint32_t Bits(float value)
{
	return std::bit_cast<uint32_t>(value);
}

TEST(TavrikMathf, ConstantsHaveTheirExactBits)
{
	// This is one float step above 0x40490FDB, the float nearest to pi, so replacing it with a
	// standard constant would change results.
	EXPECT_EQ(Bits(M::PI), 0x40490FDCu);
	EXPECT_EQ(Bits(M::Deg2Rad), 0x3C8EFA34u);
	EXPECT_EQ(Bits(M::Rad2Deg), 0x42652EE1u);
	EXPECT_EQ(Bits(M::Epsilon), 0x00000001u);
	EXPECT_EQ(Bits(M::Infinity), 0x7F800000u);
	EXPECT_EQ(Bits(M::NegativeInfinity), 0xFF800000u);
}

TEST(TavrikMathf, RoundingTiesGoToEven)
{
	struct Case
	{
		float value;
		float rounded;
	};
	// 2.4999998 lies just below a tie and must not be pulled up to 3. 8388609 is 2^23 + 1, where
	// floats have no fraction left; adding 0.5 and flooring would turn it into 8388610.
	const Case cases[] = {
		{2.5f, 2.0f}, {3.5f, 4.0f},  {-2.5f, -2.0f}, {-3.5f, -4.0f}, {2.4999998f, 2.0f},       {0.5f, 0.0f},
		{1.5f, 2.0f}, {-0.5f, 0.0f}, {2.6f, 3.0f},   {-2.6f, -3.0f}, {8388609.0f, 8388609.0f},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ(M::Round(testCase.value), testCase.rounded) << testCase.value;
		EXPECT_EQ(M::RoundToInt(testCase.value), static_cast<int32_t>(testCase.rounded)) << testCase.value;
	}
}

TEST(TavrikMathf, FloatToIntConversionsSaturate)
{
	// Both infinities give INT32_MIN, even the positive one, whereas a finite value that is too
	// large stops at the nearest limit and NaN becomes 0.
	EXPECT_EQ(M::RoundToInt(Inf), INT32_MIN);
	EXPECT_EQ(M::RoundToInt(-Inf), INT32_MIN);
	EXPECT_EQ(M::RoundToInt(NaN), 0);
	EXPECT_EQ(M::RoundToInt(3e9f), INT32_MAX);
	EXPECT_EQ(M::RoundToInt(-3e9f), INT32_MIN);
	EXPECT_EQ(M::CeilToInt(3e9f), INT32_MAX);
	EXPECT_EQ(M::CeilToInt(Inf), INT32_MIN);
	EXPECT_EQ(M::FloorToInt(-Inf), INT32_MIN);
	EXPECT_EQ(M::CeilToInt(-1.5f), -1);
	EXPECT_EQ(M::FloorToInt(-1.5f), -2);
	EXPECT_EQ(M::FloorToInt(NaN), 0);
	EXPECT_EQ(M::ToInt32Saturating(2147483647.0), INT32_MAX);
	EXPECT_EQ(M::ToInt32Saturating(-2147483648.0), INT32_MIN);
}

TEST(TavrikMathf, DecimalRoundingRaisesOverflow)
{
	EXPECT_EQ(M::RoundToEven(*Decimal::TryParse("2.5")), 2);
	EXPECT_EQ(M::RoundToInt(*Decimal::TryParse("-3.5")), -4);
	EXPECT_EQ(M::CeilToInt(*Decimal::TryParse("-3.5")), -3);
	// The ceiling is 2147483647, the last value that fits. One unit more in the input raises an
	// error, where the float versions would saturate.
	EXPECT_EQ(M::CeilToInt(*Decimal::TryParse("2147483646.1")), 2147483647);
	EXPECT_THROW(M::CeilToInt(*Decimal::TryParse("2147483647.1")), DecimalOverflowError);
	EXPECT_THROW(M::RoundToEven(*Decimal::TryParse("-2147483648.6")), DecimalOverflowError);
}

TEST(TavrikMathf, IntegerHelpers)
{
	// INT32_MIN has no positive counterpart in 32 bits, so it comes back unchanged.
	EXPECT_EQ(M::Abs(INT32_MIN), INT32_MIN);
	EXPECT_EQ(M::Abs(-7), 7);
	EXPECT_EQ(M::Clamp(5, 0, 3), 3);
	EXPECT_EQ(M::Clamp(-5, 0, 3), 0);
	EXPECT_EQ(M::Clamp(2, 0, 3), 2);
	EXPECT_EQ(M::Min(std::vector<int32_t>{}), 0);
	EXPECT_EQ(M::Max(std::vector<int32_t>{}), 0);
	EXPECT_EQ(M::Min(std::vector<int32_t>{4, -2, 9}), -2);
	EXPECT_EQ(M::Max(std::vector<int32_t>{4, -2, 9}), 9);
	EXPECT_EQ(M::Min(std::vector<float>{}), 0.0f);
	EXPECT_EQ(M::Max(std::vector<float>{1.0f, 3.0f, 2.0f}), 3.0f);
	// A NaN element is never "strictly smaller", so it is passed over after the first element.
	EXPECT_EQ(M::Min(std::vector<float>{1.0f, NaN, 0.5f}), 0.5f);
}

TEST(TavrikMathf, SignClampAndMinMaxOnSpecialValues)
{
	// Negative zero counts as not below zero and gets 1. NaN fails that comparison and gets -1.
	EXPECT_EQ(M::Sign(-0.0f), 1.0f);
	EXPECT_EQ(M::Sign(NaN), -1.0f);
	EXPECT_EQ(M::Sign(-3.0f), -1.0f);
	EXPECT_EQ(Bits(M::Abs(-0.0f)), 0u);
	EXPECT_TRUE(std::isnan(M::Clamp01(NaN)));
	EXPECT_EQ(M::Clamp01(-1.0f), 0.0f);
	EXPECT_EQ(M::Clamp01(2.0f), 1.0f);
	EXPECT_TRUE(std::isnan(M::Min(1.0f, NaN))); // "a when a < b, else b"
	// The second argument is returned unless the first is strictly greater, so a NaN in first
	// place is dropped.
	EXPECT_EQ(M::Max(NaN, 1.0f), 1.0f);
}

TEST(TavrikMathf, RepeatAndAnglesAreNotClamped)
{
	// Adding 360 to so small a negative number rounds to 360 itself, so the result can equal the
	// length. DeltaAngle then subtracts a full turn and arrives at 0.
	EXPECT_EQ(M::Repeat(-0.0000001f, 360.0f), 360.0f);
	EXPECT_EQ(M::DeltaAngle(0.0f, -0.0000001f), 0.0f);
	EXPECT_EQ(M::DeltaAngle(10.0f, 350.0f), -20.0f);
	EXPECT_EQ(M::MoveTowardsAngle(10.0f, 370.0f, 5.0f), 10.0f);
	// The shortest turn from 10 to 372 is 2 degrees, within the step of 5, so the result is 10 + 2
	// and not 372.
	EXPECT_EQ(M::MoveTowardsAngle(10.0f, 372.0f, 5.0f), 12.0f);
	EXPECT_EQ(M::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
	EXPECT_EQ(M::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
	EXPECT_EQ(M::MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
	EXPECT_EQ(M::PingPong(7.0f, 5.0f), 3.0f);
	// The shortest turn is +20 degrees and half of it is added to 350. The sum is not wrapped back
	// to 0.
	EXPECT_EQ(M::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

TEST(TavrikMathf, InterpolationPrecision)
{
	EXPECT_EQ(M::InverseLerp(3.0f, 3.0f, 100.0f), 0.0f);
	// Reversed ends work the same way: (2.5 - 10) / (0 - 10) = 0.75.
	EXPECT_EQ(M::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
	EXPECT_EQ(M::InverseLerp(0.0f, 10.0f, 2.5f), 0.25f);
	EXPECT_EQ(M::InverseLerp(0.0f, 10.0f, -1.0f), 0.0f);
	EXPECT_EQ(M::InverseLerp(10.0f, 0.0f, -1.0f), 1.0f);
	EXPECT_EQ(M::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
	EXPECT_EQ(M::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
	EXPECT_TRUE(std::isnan(M::Lerp(0.0f, 10.0f, NaN)));
	EXPECT_EQ(M::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
	EXPECT_EQ(M::SmoothStep(2.0f, 4.0f, 1.5f), 4.0f);
	// A magnitude above the maximum of 4 passes through unchanged. Below it the curve applies to
	// the magnitude and the sign is restored: (2 / 4)^2 * 4 = 1, hence -1.
	EXPECT_EQ(M::Gamma(-8.0f, 4.0f, 2.0f), -8.0f);
	EXPECT_EQ(M::Gamma(-2.0f, 4.0f, 2.0f), -1.0f);
}

TEST(TavrikMathf, ApproximatelyUsesARelativeAndASubnormalTolerance)
{
	EXPECT_TRUE(M::Approximately(0.0f, M::Epsilon));
	EXPECT_TRUE(M::Approximately(1.0f, 1.000001f));
	EXPECT_FALSE(M::Approximately(1.0f, 1.000002f));
	// Near zero the tolerance is eight of the smallest subnormal steps and the comparison is
	// strict: a distance of 8 steps fails and 7 passes.
	EXPECT_FALSE(M::Approximately(0.0f, std::bit_cast<float>(0x00000008u)));
	EXPECT_TRUE(M::Approximately(0.0f, std::bit_cast<float>(0x00000007u)));
}

TEST(TavrikMathf, PowerAndLogarithmSpecialCases)
{
	const double inf = std::numeric_limits<double>::infinity();
	EXPECT_TRUE(std::isnan(M::Pow(-8.0f, 1.0f / 3.0f)));
	EXPECT_EQ(M::Pow(1.0f, Inf), 1.0f);
	// The standard library's pow returns 1 here, so this case needs its own handling.
	EXPECT_TRUE(std::isnan(M::Pow(-1.0f, Inf)));
	EXPECT_EQ(M::PowDouble(0.5, -inf), inf);
	EXPECT_EQ(M::PowDouble(0.5, inf), 0.0);
	EXPECT_EQ(M::PowDouble(2.0, -inf), 0.0);
	EXPECT_EQ(M::PowDouble(-inf, 3.0), -inf);
	EXPECT_EQ(M::PowDouble(-inf, 2.0), inf);
	EXPECT_EQ(M::PowDouble(-inf, 0.0), 1.0);
	// The standard pow gives negative zero for this case and the next; here the zero must be
	// positive.
	EXPECT_FALSE(std::signbit(M::PowDouble(-inf, -3.0)));
	EXPECT_FALSE(std::signbit(M::PowDouble(-0.0, 3.0)));
	EXPECT_EQ(M::Pow(2.0f, 10.0f), 1024.0f);
	EXPECT_EQ(M::Pow(-2.0f, 3.0f), -8.0f);
	EXPECT_TRUE(std::isnan(M::LogDouble(8.0, 1.0)));
	EXPECT_TRUE(std::isnan(M::LogDouble(8.0, 0.0)));
	// A value of 1 is exempt from the rule that base 0 gives NaN.
	EXPECT_FALSE(std::isnan(M::LogDouble(1.0, 0.0)));
	EXPECT_EQ(M::Log(8.0f, 2.0f), 3.0f);
}

TEST(TavrikMathf, RandomToLongReadsEightByteDrawsLittleEndian)
{
	SubtractiveRandom bytesSource(0);
	uint8_t bytes[8];
	bytesSource.NextBytes(bytes);
	uint64_t expected = 0;
	// Going from the last byte down leaves bytes[0] in the lowest position. The mask afterwards
	// clears the sign bit, so the number cannot be negative.
	for (int i = 7; i >= 0; --i)
	{
		expected = (expected << 8) | bytes[i];
	}
	expected &= 0x7FFFFFFFFFFFFFFFull;
	SubtractiveRandom random(0);
	EXPECT_EQ(M::RandomToLong(random), static_cast<int64_t>(expected));
	// Seed 0 draws 1559595546 first: its low byte 0x1a is the lowest byte of the result.
	EXPECT_EQ(bytes[0], static_cast<uint8_t>(1559595546 & 0xff));
	EXPECT_GE(M::RandomToLong(random), 0);
}

} // namespace
