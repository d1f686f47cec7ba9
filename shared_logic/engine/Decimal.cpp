/*
 * Implements decimal arithmetic by widening coefficients to BigUint, combining them exactly and
 * passing the result to DecimalAccess::Normalize. That function rounds sums, products, quotients
 * and parsed text back to 96 bits. Float conversion and integer rounding cut at other places, so
 * they apply their own rounding rules. Scales are aligned before adding or comparing, because
 * coefficients of different scales are not comparable.
 */
#include "shared_logic/engine/Decimal.h"

#include "shared_logic/engine/internal/BigUint.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace TavrikLib::SharedLogicBase
{

using Internal::BigUint;
using Internal::UInt128;

namespace
{

constexpr int MaxScale = 28;
constexpr const char* DecimalOverflowText = "Value was either too large or too small for a Decimal.";
constexpr const char* Int32OverflowText = "Value was either too large or too small for an Int32.";

// Exact up to 10^38, the largest power of ten in 128 bits; callers pass a scale, so at most 28.
UInt128 Pow10(int power)
{
	UInt128 value = 1;
	for (int i = 0; i < power; ++i)
	{
		value *= 10;
	}
	return value;
}

} // namespace

/// Construction from parts and the single rounding step shared by every operation.
struct DecimalAccess
{
	static UInt128 Coefficient(const Decimal& value) { return (static_cast<UInt128>(value.high) << 64) | value.low; }

	// toScale must not be below the value's own scale: digits are only added, as when 1.5 (15,
	// scale 1) becomes 1500 at scale 3.
	static BigUint Aligned(const Decimal& value, int toScale)
	{
		BigUint result(Coefficient(value));
		result.MultiplyPow10(toScale - value.scale);
		return result;
	}

	/// `coefficient` must be below 2^96 and `scale` within 0..28.
	static Decimal Make(UInt128 coefficient, int scale, bool negative)
	{
		Decimal result;
		result.low = static_cast<uint64_t>(coefficient);
		result.high = static_cast<uint32_t>(coefficient >> 64);
		result.scale = static_cast<uint8_t>(scale);
		// A result that rounds to zero loses its sign here, so -0.4 truncated gives 0.
		result.negative = negative && coefficient != 0;
		return result;
	}

	/// The exact value `value` / 10^scale (plus a non-zero amount below its last digit when `sticky`), rounded once to
	/// nearest, ties to even, at the largest scale <= 28 whose coefficient fits 96 bits. `exact` tells whether nothing
	/// was lost. Throws DecimalOverflowError when even scale 0 does not fit.
	static Decimal Normalize(BigUint value, int scale, bool sticky, bool negative, bool* exact = nullptr)
	{
		int dropped = 0;
		uint32_t lastDigit = 0;     // the highest dropped digit
		bool lowerNonZero = sticky; // anything non-zero below it
		const auto dropDigit = [&]
		{
			// Digits leave lowest first, so the previous one moves into the flag before it is
			// replaced. Dropping 25 leaves lastDigit 2 with the flag set.
			lowerNonZero = lowerNonZero || lastDigit != 0;
			lastDigit = value.DivideBy10();
			++dropped;
		};
		while (scale - dropped > MaxScale)
		{
			dropDigit();
		}
		while (true)
		{
			// Rounding works on a copy, so if the result does not fit, the next digit comes off
			// the unrounded value. Rounding in steps would take 1.46 through 1.5 to 2 instead of
			// 1.
			BigUint rounded = value;
			// A 5 with nothing below it is a tie and goes up only from an odd value: 2.5 gives 2,
			// 3.5 gives 4, but 2.51 gives 3.
			const bool roundUp = lastDigit > 5 || (lastDigit == 5 && (lowerNonZero || value.IsOdd()));
			if (roundUp)
			{
				rounded.MultiplyAdd(1, 1);
			}
			// Tested after rounding, because the carry can push a coefficient of 2^96 - 1 out of
			// range.
			if (rounded.Fits96())
			{
				if (exact != nullptr)
				{
					*exact = lastDigit == 0 && !lowerNonZero;
				}
				return Make(rounded.Low128(), scale - dropped, negative);
			}
			// No decimal places are left, so the next digit dropped would belong to the integer
			// part.
			if (scale - dropped == 0)
			{
				throw DecimalOverflowError(DecimalOverflowText);
			}
			dropDigit();
		}
	}

	static Decimal StripTrailingZeros(Decimal value, int minimumScale)
	{
		UInt128 coefficient = Coefficient(value);
		int scale = value.scale;
		while (scale > minimumScale && coefficient % 10 == 0)
		{
			coefficient /= 10;
			--scale;
		}
		return Make(coefficient, scale, value.negative);
	}
};

Decimal Decimal::FromInt64(int64_t value)
{
	// Negating as unsigned gives 2^63 for the smallest int64, which has no positive int64
	// counterpart.
	const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
	return DecimalAccess::Make(magnitude, 0, value < 0);
}

Decimal Decimal::FromFloat(float value)
{
	if (!std::isfinite(value))
	{
		throw DecimalOverflowError(DecimalOverflowText);
	}
	const uint32_t bits = std::bit_cast<uint32_t>(value);
	const bool isNegative = (bits >> 31) != 0;
	const uint32_t exponentBits = (bits >> 23) & 0xffu;
	// The value is mantissa * 2^exponent. Normal floats have an implied top bit, subnormals do
	// not: 1.0f has mantissa 2^23 and exponent 127 - 150 = -23.
	const uint32_t mantissa = exponentBits == 0 ? bits & 0x7fffffu : (bits & 0x7fffffu) | 0x800000u;
	int exponent = exponentBits == 0 ? -149 : static_cast<int>(exponentBits) - 150;
	if (mantissa == 0)
	{
		return Decimal();
	}

	// The exact value as digits / 10^scale: m * 2^e, or m * 5^-e / 10^-e for negative e.
	BigUint exactDigits(mantissa);
	int exactScale = 0;
	if (exponent >= 0)
	{
		for (; exponent > 0; exponent -= std::min(exponent, 31))
		{
			// Shifts by at most 31 at a time so that the factor stays within 32 bits.
			exactDigits.MultiplyAdd(1u << std::min(exponent, 31), 0);
		}
	}
	else
	{
		exactScale = -exponent;
		exactDigits.MultiplyPow5(exactScale);
	}

	const std::string digits = exactDigits.ToDecimalString();
	const int digitCount = static_cast<int>(digits.size());
	// Meets both limits at once: 7 significant digits and 28 places. For 16777215 one digit goes;
	// the tie raises odd 1677721 to 1677722, and the scale of -1 below restores 16777220.
	const int drop = std::max({digitCount - 7, exactScale - MaxScale, 0});
	const int keptCount = std::max(digitCount - drop, 0);
	uint64_t kept = 0;
	for (int i = 0; i < keptCount; ++i)
	{
		kept = kept * 10 + static_cast<uint64_t>(digits[i] - '0');
	}
	// If more digits are dropped than exist, the highest dropped one is an implied zero, so kept
	// stays 0.
	if (drop > 0 && drop <= digitCount)
	{
		const char first = digits[keptCount];
		const bool restNonZero = digits.find_first_not_of('0', keptCount + 1) != std::string::npos;
		if (first > '5' || (first == '5' && (restNonZero || (kept & 1u) != 0)))
		{
			++kept;
		}
	}

	BigUint coefficient(kept);
	int scale = exactScale - drop;
	// Digits were dropped left of the point, so zeros take their places. Only this branch can
	// exceed 96 bits, since kept itself is at most 10^7.
	if (scale < 0)
	{
		coefficient.MultiplyPow10(-scale);
		scale = 0;
		if (!coefficient.Fits96())
		{
			throw DecimalOverflowError(DecimalOverflowText);
		}
	}
	return DecimalAccess::StripTrailingZeros(DecimalAccess::Make(coefficient.Low128(), scale, isNegative), 0);
}

Decimal Decimal::FromParts(uint32_t low, uint32_t middle, uint32_t high, bool negative, int scale)
{
	if (scale < 0 || scale > MaxScale)
	{
		throw std::invalid_argument("Decimal scale must be between 0 and 28");
	}
	const UInt128 coefficient = (static_cast<UInt128>(high) << 64) | (static_cast<UInt128>(middle) << 32) | low;
	return DecimalAccess::Make(coefficient, scale, negative);
}

std::optional<Decimal> Decimal::TryParse(std::string_view text)
{
	// Enough for every text whose value is in range, with room for leading zeros.
	constexpr size_t MaxDigits = 120;
	bool isNegative = false;
	if (!text.empty() && (text.front() == '-' || text.front() == '+'))
	{
		isNegative = text.front() == '-';
		text.remove_prefix(1);
	}
	BigUint digits;
	size_t digitCount = 0;
	int fractionDigits = 0;
	bool seenPoint = false;
	for (const char character : text)
	{
		if (character == '.' && !seenPoint)
		{
			seenPoint = true;
			continue;
		}
		// A second point fails here as a non-digit. Leading zeros count towards the limit too.
		if (character < '0' || character > '9' || ++digitCount > MaxDigits)
		{
			return std::nullopt;
		}
		digits.MultiplyAdd(10, static_cast<uint32_t>(character - '0'));
		fractionDigits += seenPoint ? 1 : 0;
	}
	// Refuses an empty text, a lone sign and a lone point, while "5." and ".5" pass.
	if (digitCount == 0)
	{
		return std::nullopt;
	}
	try
	{
		return DecimalAccess::Normalize(digits, fractionDigits, false, isNegative);
	}
	catch (const DecimalOverflowError&)
	{
		return std::nullopt;
	}
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
	const int scale = std::max(a.scale, b.scale);
	const BigUint x = DecimalAccess::Aligned(a, scale);
	const BigUint y = DecimalAccess::Aligned(b, scale);
	if (a.negative == b.negative)
	{
		return DecimalAccess::Normalize(BigUint::Add(x, y), scale, false, a.negative);
	}
	// BigUint holds magnitudes only, so the smaller is taken from the larger and the result has
	// the larger one's sign.
	if (BigUint::Compare(x, y) >= 0)
	{
		return DecimalAccess::Normalize(BigUint::Subtract(x, y), scale, false, a.negative);
	}
	return DecimalAccess::Normalize(BigUint::Subtract(y, x), scale, false, b.negative);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
	return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
	const BigUint product =
		BigUint::Multiply(BigUint(DecimalAccess::Coefficient(a)), BigUint(DecimalAccess::Coefficient(b)));
	// The combined scale can reach 56; Normalize brings it back to 28 or less.
	return DecimalAccess::Normalize(product, a.scale + b.scale, false, a.negative != b.negative);
}

Decimal operator/(const Decimal& a, const Decimal& b)
{
	if (b.IsZero())
	{
		throw DecimalDivideByZeroError();
	}
	const int minimumScale = std::max(a.scale - b.scale, 0);
	const bool isNegative = a.negative != b.negative;
	if (a.IsZero())
	{
		return DecimalAccess::Make(0, minimumScale, false);
	}
	// The quotient at one place more than the widest scale, so that the rounding step sees the next digit.
	BigUint quotient(DecimalAccess::Coefficient(a));
	// The power is at least 1, as a.scale is at most 28. It puts the quotient at scale 29: 1 / 2
	// becomes 10^29 / 2 = 5 * 10^28.
	quotient.MultiplyPow10(MaxScale + 1 + b.scale - a.scale);
	const bool remainderNonZero = quotient.DivideBy(DecimalAccess::Coefficient(b));
	bool exact = false;
	const Decimal result = DecimalAccess::Normalize(quotient, MaxScale + 1, remainderNonZero, isNegative, &exact);
	// Only an exact quotient sheds zeros, so 1 / 2 shrinks to 0.5; in a rounded one they are
	// significant places.
	return exact ? DecimalAccess::StripTrailingZeros(result, minimumScale) : result;
}

Decimal Decimal::operator-() const
{
	Decimal result = *this;
	result.negative = !negative && !IsZero();
	return result;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
	if (a.IsZero() && b.IsZero())
	{
		return std::strong_ordering::equal;
	}
	if (a.negative != b.negative)
	{
		return a.negative ? std::strong_ordering::less : std::strong_ordering::greater;
	}
	const int scale = std::max(a.scale, b.scale);
	const int magnitude = BigUint::Compare(DecimalAccess::Aligned(a, scale), DecimalAccess::Aligned(b, scale));
	// Among negative values the larger magnitude is the smaller number: -2 is less than -1.
	const int signedOrder = a.negative ? -magnitude : magnitude;
	return signedOrder < 0   ? std::strong_ordering::less
	       : signedOrder > 0 ? std::strong_ordering::greater
	                         : std::strong_ordering::equal;
}

Decimal Decimal::Abs() const
{
	Decimal result = *this;
	result.negative = false;
	return result;
}

Decimal Decimal::ToInteger(IntegerRounding rounding) const
{
	const UInt128 coefficient = DecimalAccess::Coefficient(*this);
	const UInt128 divisor = Pow10(scale);
	UInt128 quotient = coefficient / divisor;
	const UInt128 remainder = coefficient % divisor;
	bool increment = false;
	switch (rounding)
	{
		case IntegerRounding::TowardZero:
			break;
		case IntegerRounding::HalfEven:
			// Doubling the remainder avoids halving the divisor: 2.5 gives quotient 2, remainder 5
			// and divisor 10, a tie that stays at even 2.
			increment = 2 * remainder > divisor || (2 * remainder == divisor && (quotient & 1) != 0);
			break;
		case IntegerRounding::Up:
			// The quotient is a magnitude, so rounding upwards raises it only for positive values:
			// 1.2 gives 2, -1.2 gives -1.
			increment = remainder != 0 && !negative;
			break;
		case IntegerRounding::Down:
			increment = remainder != 0 && negative;
			break;
	}
	// The increment cannot leave 96 bits: a remainder needs a scale of at least 1, so the quotient
	// was already divided by 10 or more.
	quotient += increment ? 1 : 0;
	return DecimalAccess::Make(quotient, 0, negative);
}

Decimal Decimal::Truncate() const
{
	return ToInteger(IntegerRounding::TowardZero);
}

Decimal Decimal::RoundToEven() const
{
	return ToInteger(IntegerRounding::HalfEven);
}

Decimal Decimal::Ceiling() const
{
	return ToInteger(IntegerRounding::Up);
}

Decimal Decimal::Floor() const
{
	return ToInteger(IntegerRounding::Down);
}

int32_t Decimal::ToInt32() const
{
	const UInt128 magnitude = DecimalAccess::Coefficient(*this) / Pow10(scale);
	// The negative side reaches one further, to 2^31; the unsigned negation below yields INT32_MIN
	// without signed overflow.
	if (negative && magnitude <= UInt128{1} << 31)
	{
		return static_cast<int32_t>(0 - static_cast<uint32_t>(magnitude));
	}
	if (!negative && magnitude <= INT32_MAX)
	{
		return static_cast<int32_t>(magnitude);
	}
	throw DecimalOverflowError(Int32OverflowText);
}

std::string Decimal::ToString() const
{
	std::string digits = BigUint(DecimalAccess::Coefficient(*this)).ToDecimalString();
	if (scale > 0)
	{
		if (digits.size() <= static_cast<size_t>(scale))
		{
			// Pads so that a digit stands before the point: 0.05 has digits "5" and scale 2,
			// giving "005" and then "0.05".
			digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
		}
		digits.insert(digits.size() - scale, 1, '.');
	}
	return negative ? "-" + digits : digits;
}

} // namespace TavrikLib::SharedLogicBase
