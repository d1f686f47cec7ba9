/*
 * Turns integers, floats and doubles into text under a standard format (one letter and up to two
 * digits) or a custom pattern. The public functions reduce their argument to a magnitude and sign,
 * or to a double with its type's precision, and pass it to FormatInteger or FormatFloating. Those
 * parse the format, obtain a DecimalDigits and pick a layout helper, with FormatShared serving the
 * letters both kinds have in common. In DecimalDigits, Scale counts the digits before the decimal
 * point, so digits "15" with Scale -5 mean 0.0000015. Helpers that round take their own copy,
 * leaving the caller's digits untouched.
 */
#include "platform/runtime/NumberFormat.h"

#include "platform/runtime/internal/CustomNumberFormat.h"
#include "platform/runtime/internal/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform::runtime
{

namespace
{

using detail::DecimalDigits;

// FormatFloating also compares its precision with this constant to tell floats from doubles, so it
// must differ from DoublePrecision.
constexpr int FloatPrecision = 7;
constexpr int DoublePrecision = 15;

// A standard format: one letter and at most two digits of precision (-1 when absent).
struct StandardFormat
{
	char Letter = 'G';
	int Precision = -1;
};

// An empty result means "not a standard format" rather than an error: callers then treat the text
// as a custom pattern, as with "#0", "FF" or "F123".
std::optional<StandardFormat> ParseStandard(std::string_view format)
{
	if (format.empty())
	{
		return StandardFormat{};
	}
	const char letter = format[0];
	const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
	if (!isLetter || format.size() > 3)
	{
		return std::nullopt;
	}
	// Starting at 0 only when digits follow keeps "F" (-1, use the default) distinct from "F0" (no
	// decimals). "N12" goes 0, 1, 12.
	int precision = format.size() > 1 ? 0 : -1;
	for (char c : format.substr(1))
	{
		if (c < '0' || c > '9')
		{
			return std::nullopt;
		}
		precision = precision * 10 + (c - '0');
	}
	return StandardFormat{letter, precision};
}

char Upper(char c)
{
	return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Sign(const DecimalDigits& number)
{
	return number.Negative ? "-" : "";
}

// `minDigits` is only a lower bound: with 2, exponent -6 gives "E-06" and 100 gives "E+100".
std::string ExponentText(int exponent, int minDigits, char letter)
{
	std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
	if (static_cast<int>(digits.size()) < minDigits)
	{
		digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
	}
	return std::string(1, letter) + (exponent < 0 ? "-" : "+") + digits;
}

// Shortest general form of already-rounded digits: fixed unless the exponent is below -4 or reaches `threshold`.
std::string General(const DecimalDigits& number, int threshold, char exponentLetter)
{
	// Returns before the sign is added, so a negative zero prints as "0"; it also keeps digits[0]
	// from being read for zero.
	if (number.IsZero())
	{
		return "0";
	}
	const std::string& digits = number.Digits;
	const int exponent = number.Scale - 1;
	if (exponent >= threshold || exponent < -4)
	{
		std::string mantissa(1, digits[0]);
		if (digits.size() > 1)
		{
			mantissa += '.';
			mantissa.append(digits, 1);
		}
		return Sign(number) + mantissa + ExponentText(exponent, 2, exponentLetter);
	}
	std::string text = Sign(number);
	// Digits "12" with Scale -3 have exponent -4, still fixed form: "0." then "000" then "12"
	// gives 0.00012.
	if (number.Scale <= 0)
	{
		text += "0.";
		text.append(static_cast<std::size_t>(-number.Scale), '0');
		text += digits;
		return text;
	}
	const auto whole = static_cast<std::size_t>(number.Scale);
	text.append(digits, 0, whole);
	// Zeros between the last stored digit and the decimal point must be put back: digits "12" with
	// Scale 4 print as 1200.
	if (digits.size() < whole)
	{
		text.append(whole - digits.size(), '0');
	}
	else if (digits.size() > whole)
	{
		text += '.';
		text.append(digits, whole);
	}
	return text;
}

// Fixed-point text with exactly `decimals` decimals; `grouping` adds "," between groups of three.
std::string Fixed(DecimalDigits number, int decimals, bool grouping)
{
	// Converts decimals to significant digits: 1234.567 has Scale 4, so two decimals keep 6
	// digits. The count can be zero or negative for small values. Scale is read again below, after
	// rounding, because a carry such as 9.99 to 10.0 adds an integer digit.
	detail::RoundDigits(number, number.Scale + decimals);
	std::string integer;
	if (number.Scale > 0)
	{
		const auto whole = static_cast<std::size_t>(number.Scale);
		integer = number.Digits.substr(0, whole);
		integer.append(whole - integer.size(), '0');
	}
	else
	{
		integer = "0";
	}
	std::string text = Sign(number);
	for (std::size_t index = 0; index < integer.size(); ++index)
	{
		text += integer[index];
		// Digits still to come decide the comma, so groups count from the right: in 1234567 it
		// follows the 1 (6 left) and the 4 (3 left).
		const std::size_t remaining = integer.size() - 1 - index;
		if (grouping && remaining > 0 && remaining % 3 == 0)
		{
			text += ',';
		}
	}
	if (decimals > 0)
	{
		text += '.';
		for (int index = 0; index < decimals; ++index)
		{
			// Positions outside the stored digits print as '0'. For 0.05 (digits "5", Scale -1)
			// the first decimal is at -1 and gives '0', the second at 0 and gives '5'.
			const int pos = number.Scale + index;
			const bool inside = pos >= 0 && pos < static_cast<int>(number.Digits.size());
			text += inside ? number.Digits[static_cast<std::size_t>(pos)] : '0';
		}
	}
	return text;
}

std::string Percent(DecimalDigits number, int decimals)
{
	if (!number.IsZero())
	{
		// Moving the decimal point multiplies by 100 with no binary rounding error. Zero is
		// skipped because Fixed writes one integer digit per unit of a positive Scale.
		number.Scale += 2;
	}
	return Fixed(number, decimals, true) + " %";
}

std::string Exponential(DecimalDigits number, int decimals, char letter)
{
	// One digit stands before the point, hence `decimals` + 1 significant digits.
	detail::RoundDigits(number, decimals + 1);
	std::string text = Sign(number);
	text += number.IsZero() ? '0' : number.Digits[0];
	if (decimals > 0)
	{
		text += '.';
		for (int index = 1; index <= decimals; ++index)
		{
			text +=
				index < static_cast<int>(number.Digits.size()) ? number.Digits[static_cast<std::size_t>(index)] : '0';
		}
	}
	return text + ExponentText(number.IsZero() ? 0 : number.Scale - 1, 3, letter == 'e' ? 'e' : 'E');
}

// The formats integers and floating values share. `digits` carries the type's precision.
std::optional<std::string> FormatShared(const DecimalDigits& digits, const StandardFormat& format)
{
	// Letters not listed, such as 'R' for integers or 'D' and 'X' for floating values, end in
	// std::nullopt.
	switch (Upper(format.Letter))
	{
		case 'F':
			return Fixed(digits, format.Precision < 0 ? 2 : format.Precision, false);
		case 'N':
			return Fixed(digits, format.Precision < 0 ? 2 : format.Precision, true);
		case 'P':
			return Percent(digits, format.Precision < 0 ? 2 : format.Precision);
		case 'E':
			return Exponential(digits, format.Precision < 0 ? 6 : format.Precision, format.Letter);
		default:
			return std::nullopt;
	}
}

std::string Hex(uint64_t bits, int minDigits, bool upper)
{
	char buffer[20];
	const auto result = std::to_chars(buffer, buffer + sizeof(buffer), bits, 16);
	std::string text(buffer, result.ptr);
	if (upper)
	{
		for (char& c : text)
		{
			c = Upper(c);
		}
	}
	// An absent precision arrives as -1 and never pads; PlainDecimal relies on the same test.
	if (static_cast<int>(text.size()) < minDigits)
	{
		text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
	}
	return text;
}

// Decimal digits of at least `minDigits` digits, "-" in front when negative.
std::string PlainDecimal(uint64_t magnitude, bool negative, int minDigits)
{
	const std::string digits = std::to_string(magnitude);
	std::string text;
	if (negative)
	{
		text += '-';
	}
	if (static_cast<int>(digits.size()) < minDigits)
	{
		text.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
	}
	text += digits;
	return text;
}

std::optional<std::string> FormatInteger(uint64_t magnitude, bool negative, std::string_view format)
{
	const DecimalDigits digits = detail::DigitsOfInteger(magnitude, negative);
	const std::optional<StandardFormat> standard = ParseStandard(format);
	if (!standard)
	{
		return detail::FormatCustomNumber(digits, format);
	}
	switch (Upper(standard->Letter))
	{
		case 'G':
			// "G2" of 12345 rounds to digits "12" and, as exponent 4 reaches the threshold 2,
			// prints "1.2E+04". "G" and "G0" print all digits.
			if (standard->Precision > 0)
			{
				DecimalDigits rounded = digits;
				detail::RoundDigits(rounded, standard->Precision);
				return General(rounded, standard->Precision, standard->Letter == 'g' ? 'e' : 'E');
			}
			return PlainDecimal(magnitude, negative, 0);
		case 'D':
			return PlainDecimal(magnitude, negative, standard->Precision);
		case 'X':
		{
			// Unsigned subtraction wraps, restoring the two's complement bits: magnitude 1 with a
			// minus sign becomes sixteen F digits.
			const uint64_t bits = negative ? 0 - magnitude : magnitude;
			return Hex(bits, standard->Precision, standard->Letter == 'X');
		}
		default:
			return FormatShared(digits, *standard);
	}
}

std::optional<std::string> FormatFloating(double value, int precision, int roundTripPrecision, std::string_view format)
{
	// NaN and the infinities are answered before the format is parsed, so they give the same text
	// under every format, even an unsupported letter.
	if (std::isnan(value))
	{
		return "NaN";
	}
	if (std::isinf(value))
	{
		return value > 0 ? "Infinity" : "-Infinity";
	}
	const std::optional<StandardFormat> standard = ParseStandard(format);
	if (!standard)
	{
		return detail::FormatCustomNumber(detail::DigitsOfDouble(value, precision), format);
	}
	const char exponentLetter = standard->Letter == 'g' || standard->Letter == 'r' ? 'e' : 'E';
	switch (Upper(standard->Letter))
	{
		case 'G':
		{
			// The digit count also serves as General's exponent threshold; requests above 40 are
			// cut to 40.
			const int digits = standard->Precision <= 0 ? precision : std::min(standard->Precision, 40);
			return General(detail::DigitsOfDouble(value, digits), digits, exponentLetter);
		}
		case 'R':
		{
			// Tries the shorter precision first and falls back to `roundTripPrecision` if the text
			// does not read back equal. As a double, 0.1 passes at 15 digits, while one third
			// needs 17.
			DecimalDigits digits = detail::DigitsOfDouble(value, precision);
			std::string text = General(digits, precision, 'E');
			// Read back at the type's width: a float that parses back to the same float round-trips.
			const double parsed = std::strtod(text.c_str(), nullptr);
			const bool exact =
				precision == FloatPrecision ? static_cast<float>(parsed) == static_cast<float>(value) : parsed == value;
			if (exact)
			{
				return General(digits, precision, exponentLetter);
			}
			return General(detail::DigitsOfDouble(value, roundTripPrecision), roundTripPrecision, exponentLetter);
		}
		default:
			return FormatShared(detail::DigitsOfDouble(value, precision), *standard);
	}
}

} // namespace

std::optional<std::string> FormatInt64(int64_t value, std::string_view format)
{
	// Negating after the conversion to unsigned avoids signed overflow for the lowest int64_t,
	// whose magnitude 2^63 does not fit in int64_t.
	const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
	return FormatInteger(magnitude, value < 0, format);
}

std::optional<std::string> FormatUInt64(uint64_t value, std::string_view format)
{
	return FormatInteger(value, false, format);
}

std::optional<std::string> FormatDouble(double value, std::string_view format)
{
	return FormatFloating(value, DoublePrecision, 17, format);
}

std::optional<std::string> FormatFloat(float value, std::string_view format)
{
	return FormatFloating(static_cast<double>(value), FloatPrecision, 9, format);
}

std::string FloatToString(float value)
{
	// Dereferencing is valid because an empty format parses as 'G', which yields text for every
	// value; DoubleToString depends on this too.
	return *FormatFloat(value, "");
}

std::string DoubleToString(double value)
{
	return *FormatDouble(value, "");
}

} // namespace platform::runtime
