/*
 * Pins the exact text of numbers in three styles: default text, custom patterns built from
 * placeholders, and standard formats made of a letter with an optional precision. Each test walks
 * a table of inputs and expected strings. The pattern and standard calls yield an optional string,
 * so an empty result fails the comparison with its expected text instead of being dereferenced.
 */
#include "platform/runtime/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace
{
using namespace platform::runtime;

TEST(NumberFormat, DefaultFloatTextHasSevenSignificantDigits)
{
	// Plain notation ends where the digits run out: 1234567 stays plain, while 12345678 is rounded
	// to seven digits and gets an exponent. On the small side 0.0001 is still plain and 0.00001 is
	// not. Exponents have at least two digits, and negative zero loses its sign.
	const std::pair<float, const char*> cases[] = {
		{0.1f, "0.1"},
		{1.0f / 3.0f, "0.3333333"},
		{1e7f, "1E+07"},
		{1.5e-6f, "1.5E-06"},
		{1234567.0f, "1234567"},
		{12345678.0f, "1.234568E+07"},
		{0.0001f, "0.0001"},
		{0.00001f, "1E-05"},
		{-2.5f, "-2.5"},
		{100.0f, "100"},
		{3.14159274f, "3.141593"},
		{0.3f, "0.3"},
		{0.0f, "0"},
		{-0.0f, "0"},
		{16777216.0f, "1.677722E+07"},
		{std::numeric_limits<float>::max(), "3.402823E+38"},
		{std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
		{std::numeric_limits<float>::quiet_NaN(), "NaN"},
		{std::numeric_limits<float>::infinity(), "Infinity"},
		{-std::numeric_limits<float>::infinity(), "-Infinity"},
	};
	for (const auto& [value, expected] : cases)
	{
		EXPECT_EQ(FloatToString(value), expected) << expected;
	}
}

TEST(NumberFormat, DefaultDoubleTextHasFifteenSignificantDigits)
{
	// The switch to an exponent moves with the precision: the 15-digit 123456789012345 stays plain
	// and 1e15 does not. The sum 0.1 + 0.2 is stored as about 0.30000000000000004, which becomes
	// 0.3 at 15 digits.
	const std::pair<double, const char*> cases[] = {
		{0.1, "0.1"},
		{1.0 / 3.0, "0.333333333333333"},
		{0.1 + 0.2, "0.3"},
		{1e15, "1E+15"},
		{123456789012345.0, "123456789012345"},
		{1e-5, "1E-05"},
		{-1234.5, "-1234.5"},
		{std::numeric_limits<double>::max(), "1.79769313486232E+308"},
	};
	for (const auto& [value, expected] : cases)
	{
		EXPECT_EQ(DoubleToString(value), expected) << expected;
	}
}

TEST(NumberFormat, CustomFormatsRoundTwiceWithHalvesAwayFromZero)
{
	struct Case
	{
		double value;
		bool isFloat;
		const char* format;
		const char* expected;
	};
	// The value is first rounded to 7 digits for float or 15 for double, then to the places of the
	// pattern. A percent sign multiplies by 100 before rounding, so 0.256 becomes 25.6 and then
	// 26%. Each trailing comma divides by 1000, so 1500000 with two of them is 1.5 and prints 2.
	// Semicolons separate the positive, negative and zero sections, and the negative section
	// supplies its own minus as a literal.
	const Case cases[] = {
		{2.5, true, "#0", "3"},
		{3.5, true, "#0", "4"},
		{-2.5, true, "#0", "-3"},
		{0.4, true, "#0", "0"},
		{-0.4, true, "#0", "0"},     // rounds to zero: no sign
		{1.25, true, "#0.0", "1.3"}, // an exact binary tie still rounds up
		{0.05, true, "0.0", "0.1"},
		{0.15, true, "0.0", "0.2"},
		{0.15, false, "0.0", "0.2"}, // 0.1499999999999999944 is 0.15 at 15 digits
		{12.345, false, "#0.00", "12.35"},
		{3.0, true, "#0.#", "3"},
		{3.25, true, "#0.#", "3.3"},
		{3.04, true, "#0.#", "3"},
		{-0.04, false, "#0.#", "0"},
		{2.0, false, "#0.000", "2.000"},
		{0.6666666, true, "#0.00", "0.67"},
		{1234567.891, false, "#,##0.00", "1,234,567.89"},
		{0.256, false, "0%", "26%"},
		{1500000, false, "#,##0,,", "2"},
		{12.5, false, ".00", "12.50"},
		{0.5, false, "#.##", ".5"},
		{0.0, false, "#", ""},
		{-5, false, "+#0;-#0", "-5"},
		{5, false, "+#0;-#0", "+5"},
		{0, false, "+#0;-#0;zero", "zero"},
		{-0.4, false, "+#0;-#0", "+0"}, // a negative that rounds to zero leaves the negative section
		{99.95, false, "#0.0", "100.0"},
		{1e20, false, "#0", "100000000000000000000"},
	};
	for (const Case& c : cases)
	{
		// The table stores doubles, so the cast decides which first rounding applies; 0.15 is
		// listed once for each path.
		const std::optional<std::string> text =
			c.isFloat ? FormatFloat(static_cast<float>(c.value), c.format) : FormatDouble(c.value, c.format);
		EXPECT_EQ(text, c.expected) << c.value << (c.isFloat ? "f" : "") << " with " << c.format;
	}
}

TEST(NumberFormat, CustomFormatsOfIntegersAndLiterals)
{
	struct Case
	{
		int64_t value;
		const char* format;
		const char* expected;
	};
	// Digits fill the placeholders from the right, and surplus digits go before the first one, so
	// 123456 in 00-00 gives 1234-56. Quotes or a backslash turn # into plain text. The pattern 2
	// has no placeholder, so the value 7 does not appear at all.
	const Case cases[] = {
		{5, "#00", "05"},
		{123, "#00", "123"},
		{7, "00", "07"},
		{5, "#0.0", "5.0"},
		{-12, "#0.#", "-12"},
		{42, "Score: #0 pts", "Score: 42 pts"},
		{42, "'#'#0", "#42"},
		{42, "\\##0", "#42"},
		{42, "\"[\"0\"]\"", "[42]"},
		{1234, "00-00", "12-34"},
		{123456, "00-00", "1234-56"},
		{1234567, "#,#", "1,234,567"},
		{7, "2", "2"},
		{0, "#0", "0"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(FormatInt64(c.value, c.format), c.expected) << c.value << " with " << c.format;
	}
}

TEST(NumberFormat, StandardFormats)
{
	struct Case
	{
		std::optional<std::string> actual;
		const char* expected;
	};
	// The number after the letter means decimals for N, F, P and E, minimum digits for D and X,
	// and significant digits for G. For 1.005 the stored double lies just below the tie, yet F2
	// gives 1.01 because 15-digit rounding restores 1.005 first. R instead keeps enough digits to
	// read the same value back. Hex shows the 64-bit two's complement, hence sixteen F digits for
	// -1.
	const Case cases[] = {
		{FormatInt64(1234567, "N0"), "1,234,567"},
		{FormatInt64(-1234567, "N"), "-1,234,567.00"},
		{FormatDouble(1234.5, "N"), "1,234.50"},
		{FormatDouble(-1234.567, "N2"), "-1,234.57"},
		{FormatDouble(999.999, "N2"), "1,000.00"},
		{FormatInt64(7, "D2"), "07"},
		{FormatInt64(-7, "D3"), "-007"},
		{FormatInt64(123, "D1"), "123"},
		{FormatInt64(5, "D"), "5"},
		{FormatInt64(255, "X"), "FF"},
		{FormatInt64(255, "x4"), "00ff"},
		{FormatInt64(-1, "X"), "FFFFFFFFFFFFFFFF"},
		{FormatInt64(10, "x2"), "0a"},
		{FormatDouble(2.5, "F0"), "3"},
		{FormatDouble(1.005, "F2"), "1.01"},
		{FormatFloat(1.5f, "F"), "1.50"},
		{FormatInt64(3, "F1"), "3.0"},
		{FormatDouble(0.5, "P0"), "50 %"},
		{FormatDouble(0.1234, "P1"), "12.3 %"},
		{FormatDouble(1234.5678, "E2"), "1.23E+003"},
		{FormatDouble(0, "E"), "0.000000E+000"},
		{FormatDouble(0.00012, "e1"), "1.2e-004"},
		{FormatInt64(12345, "G2"), "1.2E+04"},
		{FormatInt64(12345, "G"), "12345"},
		{FormatDouble(3.14159, "G3"), "3.14"},
		{FormatFloat(0.1f, "R"), "0.1"},
		{FormatDouble(0.1, "R"), "0.1"},
		{FormatDouble(0.1 + 0.2, "R"), "0.30000000000000004"},
		{FormatFloat(16777215.0f, "R"), "16777215"},
		{FormatInt64(INT64_MIN, ""), "-9223372036854775808"},
		{FormatUInt64(UINT64_MAX, "N0"), "18,446,744,073,709,551,615"},
		{FormatDouble(std::numeric_limits<double>::quiet_NaN(), "F2"), "NaN"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.actual, c.expected);
	}
}

TEST(NumberFormat, UnsupportedStandardLettersFail)
{
	// A lone letter that the type does not support is a failure, not literal text. R is refused
	// for integers, and D and X are refused for floating-point values.
	EXPECT_EQ(FormatInt64(5, "Q"), std::nullopt);
	EXPECT_EQ(FormatInt64(5, "R"), std::nullopt);
	EXPECT_EQ(FormatDouble(1.5, "D2"), std::nullopt);
	EXPECT_EQ(FormatFloat(1.5f, "X"), std::nullopt);
	EXPECT_EQ(FormatUInt64(1, "Z9"), std::nullopt);
}

} // namespace
