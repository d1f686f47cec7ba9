/*
 * Turns integers and doubles into significant digits plus a Scale, the position of the decimal
 * point counted from the first digit, and rounds that form. Nonzero results pass through
 * Normalize, which drops trailing zeros: 1200 is "12" with Scale 4.
 */
#include "platform/runtime/internal/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform::runtime::detail
{

namespace
{

void Normalize(DecimalDigits& number)
{
	while (!number.Digits.empty() && number.Digits.back() == '0')
	{
		number.Digits.pop_back();
	}
	if (number.Digits.empty())
	{
		// Clearing the sign keeps a negative value that rounds away from showing a minus.
		number.Scale = 0;
		number.Negative = false;
	}
}

} // namespace

DecimalDigits DigitsOfInteger(uint64_t magnitude, bool negative)
{
	DecimalDigits number;
	if (magnitude == 0)
	{
		return number;
	}
	number.Digits = std::to_string(magnitude);
	// Must be taken before Normalize strips zeros that count as whole digits.
	number.Scale = static_cast<int>(number.Digits.size());
	number.Negative = negative;
	Normalize(number);
	return number;
}

DecimalDigits DigitsOfDouble(double value, int precision)
{
	DecimalDigits number;
	if (value == 0)
	{
		return number;
	}
	// Twenty digits beyond the precision decide the rounding; a tie that deep is a true tie in practice.
	char buffer[80];
	const auto result =
		std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific, precision + 19);
	const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
	const std::size_t exponentAt = text.find('e');
	number.Digits += text[0];
	if (exponentAt > 2)
	{
		number.Digits.append(text.substr(2, exponentAt - 2));
	}
	// Scientific form has one digit before the point, hence the +1: 12.5 is 1.25e+01, giving Scale
	// 2.
	number.Scale = std::atoi(std::string(text.substr(exponentAt + 1)).c_str()) + 1;
	number.Negative = std::signbit(value);
	RoundDigits(number, precision);
	return number;
}

void RoundDigits(DecimalDigits& number, int keep)
{
	if (keep >= static_cast<int>(number.Digits.size()))
	{
		Normalize(number);
		return;
	}
	// Even the first digit lies below the rounding digit here; with keep at 0, 0.6 can still round
	// up to 1.
	if (keep < 0)
	{
		number.Digits.clear();
		Normalize(number);
		return;
	}
	const bool roundUp = number.Digits[static_cast<std::size_t>(keep)] >= '5';
	number.Digits.resize(static_cast<std::size_t>(keep));
	if (roundUp)
	{
		// Nines that carry become trailing zeros, so they are dropped: 1996 kept to 3 digits ends
		// as "2" with Scale 4.
		while (!number.Digits.empty() && number.Digits.back() == '9')
		{
			number.Digits.pop_back();
		}
		if (number.Digits.empty())
		{
			number.Digits.assign(1, '1'); // assign(1, c) sidesteps a false -Wrestrict in g++ 12
			// All kept digits were nines, so the number gains a place: 999 kept to 2 digits
			// becomes 1000.
			++number.Scale;
		}
		else
		{
			++number.Digits.back();
		}
	}
	Normalize(number);
}

} // namespace platform::runtime::detail
