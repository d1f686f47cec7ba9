#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace TavrikLib::SharedLogicBase
{

/// A decimal result that does not fit (the decimal range, or the 32-bit range on conversion).
class DecimalOverflowError : public std::overflow_error
{
public:
	using std::overflow_error::overflow_error;
};

/// Division of a decimal by zero.
class DecimalDivideByZeroError : public std::domain_error
{
public:
	DecimalDivideByZeroError() : std::domain_error("Attempted to divide by zero.") {}
};

/// Exact decimal number: a sign, an unsigned 96-bit coefficient and a scale from 0 to 28; the value is the
/// coefficient divided by 10^scale. Client and backend must agree on every digit, so every operation rounds exactly
/// once, to nearest with ties to even:
/// - sums and differences are exact while they fit; a product keeps its full scale (up to 28) when its coefficient
///   fits, otherwise the fewest low decimal places that make it fit are dropped;
/// - a quotient is carried to as many decimal places as fit (at most 28) and keeps only the places it needs when
///   it ends earlier (never fewer than dividend scale - divisor scale): 1 / 2 = 0.5, 1 / 3 = 0.333...3 (28 places);
/// - conversion from float keeps 7 significant digits; conversion to int truncates toward zero.
/// Trailing zeros are kept as the operations produce them (0.5 * 2 = 1.0) and never change comparisons.
/// Zero carries no sign. A result outside +/-79228162514264337593543950335 throws DecimalOverflowError.
class Decimal
{
public:
	/// Zero.
	constexpr Decimal() = default;

	/// Exact conversion.
	static Decimal FromInt32(int32_t value) { return FromInt64(value); }
	/// Exact conversion.
	static Decimal FromInt64(int64_t value);
	/// The float's exact binary value rounded to 7 significant digits (and to at most 28 decimal places), ties to
	/// even, trailing zeros dropped: 0.1f -> 0.1, 16777215f -> 16777220. NaN, infinities and magnitudes of 2^96
	/// and more throw DecimalOverflowError; magnitudes below 5e-29 give 0.
	static Decimal FromFloat(float value);
	/// A coefficient given as three 32-bit words (low first), a sign and a scale (0..28, else
	/// std::invalid_argument).
	static Decimal FromParts(uint32_t low, uint32_t middle, uint32_t high, bool negative, int scale);
	/// Invariant text "[+|-]digits[.digits]"; more significant digits than fit are rounded to nearest, ties to
	/// even. Empty optional for any other text or a value out of range.
	static std::optional<Decimal> TryParse(std::string_view text);

	/// Scale (number of decimal places), 0..28.
	int Scale() const { return scale; }
	bool IsNegative() const { return negative; }
	bool IsZero() const { return low == 0 && high == 0; }

	friend Decimal operator+(const Decimal& a, const Decimal& b);
	friend Decimal operator-(const Decimal& a, const Decimal& b);
	friend Decimal operator*(const Decimal& a, const Decimal& b);
	/// Throws DecimalDivideByZeroError for a zero divisor.
	friend Decimal operator/(const Decimal& a, const Decimal& b);
	Decimal operator-() const;
	/// Value comparison: 1.0 == 1.
	friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
	friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

	/// The absolute value.
	Decimal Abs() const;
	/// Rounded toward zero to an integer (scale 0).
	Decimal Truncate() const;
	/// Rounded to the nearest integer, ties to even (scale 0).
	Decimal RoundToEven() const;
	/// The smallest integer not below the value (scale 0).
	Decimal Ceiling() const;
	/// The largest integer not above the value (scale 0).
	Decimal Floor() const;
	/// Truncated toward zero; throws DecimalOverflowError outside the int32 range.
	int32_t ToInt32() const;

	/// Invariant text with all `Scale()` decimal places: "0.5", "-12.50", "0".
	std::string ToString() const;

private:
	enum class IntegerRounding
	{
		TowardZero,
		HalfEven,
		Up,
		Down,
	};

	Decimal ToInteger(IntegerRounding rounding) const;

	uint64_t low = 0;  // coefficient bits 0..63
	uint32_t high = 0; // coefficient bits 64..95
	uint8_t scale = 0;
	bool negative = false;

	friend struct DecimalAccess;
};

} // namespace TavrikLib::SharedLogicBase
