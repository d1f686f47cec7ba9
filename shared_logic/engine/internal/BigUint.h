#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace TavrikLib::SharedLogicBase::Internal
{

__extension__ typedef unsigned __int128 UInt128;

/// A fixed-width unsigned integer of 512 bits for the exact intermediate results of decimal arithmetic (products
/// of two 96-bit coefficients scaled by up to 10^57, and the exact values of single-precision floats).
/// Operations that would exceed the width are programming errors and never happen with decimal operands.
class BigUint
{
public:
	static constexpr int Limbs = 16;

	BigUint() = default;
	explicit BigUint(UInt128 value);

	bool IsZero() const;
	bool IsOdd() const { return (limbs[0] & 1u) != 0; }
	/// True when the value is below 2^96.
	bool Fits96() const;
	/// The low 128 bits.
	UInt128 Low128() const;

	/// this = this * factor + addend.
	void MultiplyAdd(uint32_t factor, uint32_t addend);
	/// this = this * 10^power.
	void MultiplyPow10(int power);
	/// this = this * 5^power.
	void MultiplyPow5(int power);
	/// this = this / 10; returns the remainder digit.
	uint32_t DivideBy10();
	/// this = this / divisor (divisor > 0); returns the remainder.
	uint32_t DivideByWord(uint32_t divisor);
	/// this = this / divisor (divisor > 0, below 2^126); returns true when the remainder is not zero.
	bool DivideBy(UInt128 divisor);

	static BigUint Multiply(const BigUint& a, const BigUint& b);
	static BigUint Add(const BigUint& a, const BigUint& b);
	/// a - b for a >= b.
	static BigUint Subtract(const BigUint& a, const BigUint& b);
	/// -1, 0 or 1.
	static int Compare(const BigUint& a, const BigUint& b);

	/// Decimal digits without leading zeros ("0" for zero).
	std::string ToDecimalString() const;

private:
	/// this = this * base^power, where powers holds base^0, base^1, ... up to the largest below 2^32.
	void MultiplyPowers(std::span<const uint32_t> powers, int power);
	std::array<uint32_t, Limbs> limbs{};
};

} // namespace TavrikLib::SharedLogicBase::Internal
