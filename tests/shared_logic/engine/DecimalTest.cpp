/*
 * Pins down the exact arithmetic of Decimal, a signed 96-bit integer scaled by a power of ten from
 * 0 to 28. Results are mostly compared as text, because equality ignores trailing zeros and would
 * hide a wrong scale. Two limits explain most expected values: at most 28 decimal places, and a
 * largest integer of 79228162514264337593543950335. Digits beyond them are rounded with ties going
 * to even, while a whole part that is too large throws. The generator draws combine division,
 * multiplication and truncation, so a change in rounding can shift their integer results.
 */
#include "shared_logic/engine/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace TavrikLib::SharedLogicBase
{

// GoogleTest finds this printer by argument-dependent lookup, so it has to live in the namespace
// of Decimal for failures to show the number.
void PrintTo(const Decimal& value, std::ostream* out)
{
	*out << value.ToString();
}

} // namespace TavrikLib::SharedLogicBase

namespace
{

using TavrikLib::SharedLogicBase::Decimal;
using TavrikLib::SharedLogicBase::DecimalDivideByZeroError;
using TavrikLib::SharedLogicBase::DecimalOverflowError;

Decimal D(std::string_view text)
{
	// A literal that does not parse fails the test without stopping it; the default value merely
	// lets the expression finish.
	const std::optional<Decimal> value = Decimal::TryParse(text);
	EXPECT_TRUE(value.has_value()) << text;
	return value.value_or(Decimal());
}

Decimal I(int32_t value)
{
	return Decimal::FromInt32(value);
}

/// The profile generator's draw: the new seed divided by its modulus.
Decimal Draw(int32_t seed)
{
	return I(seed) / I(233280);
}

TEST(Decimal, QuotientsCarryAsManyPlacesAsFitAndStopWhenExact)
{
	struct Case
	{
		Decimal dividend;
		Decimal divisor;
		const char* quotient;
	};
	// The whole part uses up digits: 2/3 keeps 28 places, but 200/3 keeps 27, as one more would
	// exceed 96 bits. At the smallest step ties show up: 1, 3 and 5 units halved are 0.5, 1.5 and
	// 2.5, which become 0, 2 and 2. An exact quotient keeps the dividend's scale where it can, so
	// 1.00 / 1 stays "1.00".
	const Case cases[] = {
		{I(49297), I(233280), "0.2113211591220850480109739369"},
		{I(77760), I(233280), "0.3333333333333333333333333333"},
		{I(116640), I(233280), "0.5"},
		{I(2), I(3), "0.6666666666666666666666666667"},
		{I(200), I(3), "66.666666666666666666666666667"},
		{I(10), I(2), "5"},
		{I(1), I(8), "0.125"},
		{D("1.00"), I(1), "1.00"},
		{I(1), D("0.5"), "2"},
		{I(-7), I(2), "-3.5"},
		{D("0.0000000000000000000000000001"), I(2), "0.0000000000000000000000000000"},
		{D("0.0000000000000000000000000003"), I(2), "0.0000000000000000000000000002"},
		{D("0.0000000000000000000000000005"), I(2), "0.0000000000000000000000000002"},
		{D("79228162514264337593543950335"), I(10), "7922816251426433759354395033.5"},
		{I(0), I(5), "0"},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ((testCase.dividend / testCase.divisor).ToString(), testCase.quotient)
			<< testCase.dividend.ToString() << " / " << testCase.divisor.ToString();
	}
	EXPECT_THROW(I(1) / I(0), DecimalDivideByZeroError);
	EXPECT_THROW(D("79228162514264337593543950335") / D("0.1"), DecimalOverflowError);
}

TEST(Decimal, ProductsRoundOnlyWhenTheyDoNotFit)
{
	// 0.333..3 (28 places) * 3 fits; * 255 has 30 digits and loses two places before truncation gives 84.
	EXPECT_EQ((Draw(77760) * I(3)).ToString(), "0.9999999999999999999999999999");
	// Dropping one place would leave about 8.5e28, still above the 96-bit limit of about 7.9e28,
	// so a second place goes. The next product needs about 3.4e28 after one drop, which fits, and
	// so keeps 27 places.
	EXPECT_EQ((Draw(77760) * I(255)).ToString(), "84.99999999999999999999999999");
	EXPECT_EQ((Draw(31104) * I(255)).ToString(), "33.999999999999999999999999992");
	EXPECT_EQ((D("0.5") * I(2)).ToString(), "1.0");
	EXPECT_EQ((D("1.5") * D("-1.5")).ToString(), "-2.25");
	// Exact ties at the cut go to the even digit.
	EXPECT_EQ((D("0.00000000000000000000000001") * D("0.25")).ToString(), "0.0000000000000000000000000025");
	// In units of the 28th place the three products are 2.5, 3.5 and 2.51, giving 2, 4 and 3. The
	// last is past the half, so evenness plays no part.
	EXPECT_EQ((D("0.00000000000000000000000001") * D("0.025")).ToString(), "0.0000000000000000000000000002");
	EXPECT_EQ((D("0.00000000000000000000000001") * D("0.035")).ToString(), "0.0000000000000000000000000004");
	EXPECT_EQ((D("0.00000000000000000000000001") * D("0.0251")).ToString(), "0.0000000000000000000000000003");
	EXPECT_THROW(D("79228162514264337593543950335") * I(2), DecimalOverflowError);
}

TEST(Decimal, TheProfileGeneratorsWorkedDrawsTruncate)
{
	struct Case
	{
		int32_t seed;
		int32_t max;
		int32_t result;
	};
	const Case cases[] = {
		{77760, 3, 0},                      // not 1: the product is 0.99..9
		{77760, 6, 1},    {77760, 255, 84}, // not 85
		{31104, 255, 33},                   // double precision would give 34
		{116640, 10, 5},  {49297, 100, 21}, {49297, -100, -21},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ((Draw(testCase.seed) * I(testCase.max)).ToInt32(), testCase.result)
			<< testCase.seed << " * " << testCase.max;
	}
	// Shows why draws must not go through double: the product lands on 34 there, whereas the
	// decimal product stays just below it and truncates to 33.
	const double inDouble = static_cast<double>(31104) / 233280 * 255;
	EXPECT_EQ(static_cast<int32_t>(inDouble), 34);
}

TEST(Decimal, SumsAreExactAndComparisonsIgnoreTrailingZeros)
{
	EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");
	// The larger scale of the two operands survives even when the result is zero.
	EXPECT_EQ((D("1.5") - D("1.50")).ToString(), "0.00");
	EXPECT_EQ((D("-1") + D("0.25")).ToString(), "-0.75");
	EXPECT_EQ((I(5) - D("7.5")).ToString(), "-2.5");
	EXPECT_EQ(D("1.0"), I(1));
	EXPECT_LT(D("-0.1"), I(0));
	EXPECT_LT(D("0.2113211591220850480109739369"), D("0.2113211591220850480109739370"));
	EXPECT_GT(I(10), D("9.999999999999999999999999999"));
	// 29 significant digits do not fit below 10: the text rounds up to 10.
	EXPECT_EQ(I(10), D("9.9999999999999999999999999999"));
	// A negated zero must equal plain zero, whatever its sign or scale.
	EXPECT_EQ(-D("0.00"), I(0));
	EXPECT_FALSE((D("1") - D("1")).IsNegative());
	EXPECT_EQ((I(-3)).Abs(), I(3));
	EXPECT_THROW(D("79228162514264337593543950335") + I(1), DecimalOverflowError);
	// A sum that needs one more digit than fits loses its last place, an exact half going to the even digit.
	EXPECT_EQ((D("7922816251426433759354395033.5") + I(1)).ToString(), "7922816251426433759354395034");
	// Adding 1 gives ...034.5 and adding 2 gives ...035.5, both too long by one digit, so the ties
	// go to 034 and 036. Adding 0.6 gives ...034.1, which simply rounds down.
	EXPECT_EQ((D("7922816251426433759354395033.5") + I(2)).ToString(), "7922816251426433759354395036");
	EXPECT_EQ((D("7922816251426433759354395033.5") + D("0.6")).ToString(), "7922816251426433759354395034");
}

TEST(Decimal, FloatsKeepSevenSignificantDigits)
{
	struct Case
	{
		float value;
		const char* text;
	};
	// Two limits apply in turn: seven significant digits, then 28 decimal places. That is why
	// 3.4e-28 keeps a single digit and 1e-30 becomes zero. 7.9e28 is just under the largest value,
	// while 8e28 below is over it.
	const Case cases[] = {
		{0.1f, "0.1"},
		{0.5f, "0.5"},
		{1.0f, "1"},
		{-2.5f, "-2.5"},
		{100.0f, "100"},
		{16777215.0f, "16777220"}, // 1677721|5 exactly: a tie, to the even digit
		{16777213.0f, "16777210"}, // 1677721|3
		{123456789.0f, "123456800"},
		{0.33333334f, "0.3333333"},
		{1.5e10f, "15000000000"},
		{3.4e-28f, "0.0000000000000000000000000003"},
		{1e-30f, "0"},
		{7.9e28f, "79000000000000000000000000000"},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ(Decimal::FromFloat(testCase.value).ToString(), testCase.text) << testCase.value;
	}
	EXPECT_THROW(Decimal::FromFloat(std::numeric_limits<float>::infinity()), DecimalOverflowError);
	// NaN is reported with the same error type as infinity and values out of range.
	EXPECT_THROW(Decimal::FromFloat(std::nanf("")), DecimalOverflowError);
	EXPECT_THROW(Decimal::FromFloat(8e28f), DecimalOverflowError);
}

TEST(Decimal, IntegerConversionsAndRounding)
{
	// The fraction is dropped before the range check, so values less than one beyond either int32
	// limit still convert.
	EXPECT_EQ(D("2147483647.9").ToInt32(), 2147483647);
	EXPECT_EQ(D("-2147483648.9").ToInt32(), INT32_MIN);
	EXPECT_EQ(D("-0.9").ToInt32(), 0);
	EXPECT_THROW(D("2147483648").ToInt32(), DecimalOverflowError);
	EXPECT_THROW(D("-2147483649").ToInt32(), DecimalOverflowError);

	struct Case
	{
		const char* value;
		const char* roundToEven;
		const char* ceiling;
		const char* floor;
		const char* truncate;
	};
	// The negative rows separate the modes: for -2.5, Floor moves away from zero to -3 while
	// Ceiling and Truncate give -2. A lone 1 in the 28th place lifts 2.5 above a tie, so it rounds
	// to 3. Results of zero from -0.4 print without a minus sign.
	const Case cases[] = {
		{"2.5", "2", "3", "2", "2"},
		{"3.5", "4", "4", "3", "3"},
		{"-2.5", "-2", "-2", "-3", "-2"},
		{"-3.5", "-4", "-3", "-4", "-3"},
		{"2.5000000000000000000000000001", "3", "3", "2", "2"},
		{"-0.4", "0", "0", "-1", "0"},
		{"7", "7", "7", "7", "7"},
	};
	for (const Case& testCase : cases)
	{
		const Decimal value = D(testCase.value);
		EXPECT_EQ(value.RoundToEven().ToString(), testCase.roundToEven) << testCase.value;
		EXPECT_EQ(value.Ceiling().ToString(), testCase.ceiling) << testCase.value;
		EXPECT_EQ(value.Floor().ToString(), testCase.floor) << testCase.value;
		EXPECT_EQ(value.Truncate().ToString(), testCase.truncate) << testCase.value;
	}
}

TEST(Decimal, ParsingAndParts)
{
	EXPECT_EQ(D("+12.50").ToString(), "12.50");
	EXPECT_EQ(D("-0.0001").Scale(), 4);
	EXPECT_EQ(D(".5").ToString(), "0.5");
	// More places than fit are rounded.
	EXPECT_EQ(D("0.33333333333333333333333333335").ToString(), "0.3333333333333333333333333334");
	// Excess decimal places are rounded, but a whole number one above the 96-bit maximum is
	// refused. Leading spaces and exponents are refused too.
	for (const char* bad : {"", "-", "1.2.3", "1e5", "abc", " 1", "79228162514264337593543950336"})
	{
		EXPECT_FALSE(Decimal::TryParse(bad).has_value()) << bad;
	}
	EXPECT_EQ(Decimal::FromParts(0xffffffffu, 0xffffffffu, 0xffffffffu, true, 0).ToString(),
	          "-79228162514264337593543950335");
	// The first argument holds the lowest 32 bits, and 28 is the highest scale accepted; 29 throws
	// instead of being rounded.
	EXPECT_EQ(Decimal::FromParts(5, 0, 0, false, 28).ToString(), "0.0000000000000000000000000005");
	EXPECT_THROW(Decimal::FromParts(1, 0, 0, false, 29), std::invalid_argument);
	// The magnitude of INT64_MIN does not fit in int64_t, so a plain negation would overflow
	// during conversion.
	EXPECT_EQ(Decimal::FromInt64(INT64_MIN).ToString(), "-9223372036854775808");
}

} // namespace
