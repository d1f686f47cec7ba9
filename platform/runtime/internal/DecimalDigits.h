#pragma once

#include <cstdint>
#include <string>

namespace platform::runtime::detail
{

/// A number as decimal digits: value = 0.Digits x 10^Scale, with the sign apart. Digits hold no leading or
/// trailing zeros; zero has no digits (and is never negative).
struct DecimalDigits
{
	std::string Digits;
	int Scale = 0;
	bool Negative = false;

	bool IsZero() const { return Digits.empty(); }
};

/// The exact digits of an integer magnitude.
DecimalDigits DigitsOfInteger(uint64_t magnitude, bool negative);

/// The digits of a finite `value` rounded to `precision` significant digits, halves away from zero.
/// [Limit: 1 <= precision <= 40]
DecimalDigits DigitsOfDouble(double value, int precision);

/// Keeps the first `keep` digits, rounding halves away from zero (the digit string decides, not the binary value).
/// A `keep` of 0 or less leaves zero unless the rounding carries into a new leading digit.
void RoundDigits(DecimalDigits& number, int keep);

} // namespace platform::runtime::detail
