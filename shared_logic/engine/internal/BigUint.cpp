/*
 * Implements unsigned arithmetic on sixteen 32-bit limbs, least significant limb first.
 * Multiplication and addition go limb by limb through a 64-bit intermediate whose upper half is
 * the carry, and throw std::logic_error when a carry is left after the top limb. Division works in
 * place from the highest used limb down and hands back the remainder, or whether there was one.
 * The decimal text is built from the same word division.
 */
#include "shared_logic/engine/internal/BigUint.h"

#include <algorithm>
#include <stdexcept>

namespace TavrikLib::SharedLogicBase::Internal
{

BigUint::BigUint(UInt128 value)
{
	for (int i = 0; i < 4; ++i)
	{
		limbs[i] = static_cast<uint32_t>(value >> (32 * i));
	}
}

bool BigUint::IsZero() const
{
	return std::all_of(limbs.begin(), limbs.end(), [](uint32_t limb) { return limb == 0; });
}

bool BigUint::Fits96() const
{
	// Limbs 0 to 2 hold the low 96 bits, so everything from limb 3 up must be zero.
	return std::all_of(limbs.begin() + 3, limbs.end(), [](uint32_t limb) { return limb == 0; });
}

UInt128 BigUint::Low128() const
{
	UInt128 value = 0;
	// Limbs 4 and above are ignored, so a larger value comes back reduced modulo 2^128.
	for (int i = 3; i >= 0; --i)
	{
		value = (value << 32) | limbs[i];
	}
	return value;
}

void BigUint::MultiplyAdd(uint32_t factor, uint32_t addend)
{
	uint64_t carry = addend;
	for (uint32_t& limb : limbs)
	{
		// The largest case, (2^32 - 1)^2 + (2^32 - 1), still fits in 64 bits.
		const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
		limb = static_cast<uint32_t>(product);
		carry = product >> 32;
	}
	if (carry != 0)
	{
		// By now the limbs already hold the truncated product.
		throw std::logic_error("BigUint overflow");
	}
}

void BigUint::MultiplyPowers(std::span<const uint32_t> powers, int power)
{
	const int largest = static_cast<int>(powers.size()) - 1;
	// Multiplies in the largest steps the table allows. With the powers of ten up to 10^9, a power
	// of 20 becomes 10^9, 10^9 and 10^2; a power of zero or less changes nothing.
	for (; power > 0; power -= std::min(power, largest))
	{
		MultiplyAdd(powers[static_cast<std::size_t>(std::min(power, largest))], 0);
	}
}

void BigUint::MultiplyPow10(int power)
{
	static constexpr uint32_t Powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
	MultiplyPowers(Powers, power);
}

void BigUint::MultiplyPow5(int power)
{
	// 5^13 is the largest power of five below 2^32.
	static constexpr uint32_t Powers[] = {1,     5,      25,      125,     625,      3125,      15625,
	                                      78125, 390625, 1953125, 9765625, 48828125, 244140625, 1220703125};
	MultiplyPowers(Powers, power);
}

uint32_t BigUint::DivideByWord(uint32_t divisor)
{
	int top = Limbs - 1;
	while (top > 0 && limbs[top] == 0)
	{
		--top;
	}
	uint64_t remainder = 0;
	for (int i = top; i >= 0; --i)
	{
		// The remainder is below the divisor, so the quotient of this step fits in one limb.
		const uint64_t current = (remainder << 32) | limbs[i];
		limbs[i] = static_cast<uint32_t>(current / divisor);
		remainder = current % divisor;
	}
	return static_cast<uint32_t>(remainder);
}

uint32_t BigUint::DivideBy10()
{
	return DivideByWord(10);
}

bool BigUint::DivideBy(UInt128 divisor)
{
	// Binary long division; the remainder stays below the divisor, so one spare bit of UInt128 is enough.
	UInt128 remainder = 0;
	int top = Limbs - 1;
	while (top > 0 && limbs[top] == 0)
	{
		--top;
	}
	// Each quotient bit replaces the dividend bit just consumed, so no second number is needed.
	// For 7 / 2 the bits 111 become 011, which is 3, and a remainder of 1 gives true.
	for (int i = top * 32 + 31; i >= 0; --i)
	{
		uint32_t& limb = limbs[i / 32];
		const uint32_t mask = 1u << (i % 32);
		remainder = (remainder << 1) | ((limb & mask) != 0 ? 1u : 0u);
		limb &= ~mask;
		if (remainder >= divisor)
		{
			remainder -= divisor;
			limb |= mask;
		}
	}
	return remainder != 0;
}

BigUint BigUint::Multiply(const BigUint& a, const BigUint& b)
{
	BigUint result;
	for (int i = 0; i < Limbs; ++i)
	{
		if (a.limbs[i] == 0)
		{
			continue;
		}
		uint64_t carry = 0;
		for (int j = 0; i + j < Limbs; ++j)
		{
			// Product, earlier partial sum and carry together reach at most 2^64 - 1.
			const uint64_t product = static_cast<uint64_t>(a.limbs[i]) * b.limbs[j] + result.limbs[i + j] + carry;
			result.limbs[i + j] = static_cast<uint32_t>(product);
			carry = product >> 32;
		}
		if (carry != 0)
		{
			throw std::logic_error("BigUint overflow");
		}
	}
	return result;
}

BigUint BigUint::Add(const BigUint& a, const BigUint& b)
{
	BigUint result;
	uint64_t carry = 0;
	for (int i = 0; i < Limbs; ++i)
	{
		const uint64_t sum = static_cast<uint64_t>(a.limbs[i]) + b.limbs[i] + carry;
		result.limbs[i] = static_cast<uint32_t>(sum);
		carry = sum >> 32;
	}
	if (carry != 0)
	{
		throw std::logic_error("BigUint overflow");
	}
	return result;
}

BigUint BigUint::Subtract(const BigUint& a, const BigUint& b)
{
	BigUint result;
	int64_t borrow = 0;
	for (int i = 0; i < Limbs; ++i)
	{
		int64_t difference = static_cast<int64_t>(a.limbs[i]) - b.limbs[i] - borrow;
		borrow = difference < 0 ? 1 : 0;
		// A negative limb borrows 2^32 from the next one: 0 - 1 is stored as 4294967295 with
		// borrow 1.
		difference += borrow << 32;
		result.limbs[i] = static_cast<uint32_t>(difference);
	}
	return result;
}

int BigUint::Compare(const BigUint& a, const BigUint& b)
{
	for (int i = Limbs - 1; i >= 0; --i)
	{
		if (a.limbs[i] != b.limbs[i])
		{
			return a.limbs[i] < b.limbs[i] ? -1 : 1;
		}
	}
	return 0;
}

std::string BigUint::ToDecimalString() const
{
	if (std::all_of(limbs.begin() + 2, limbs.end(), [](uint32_t limb) { return limb == 0; }))
	{
		return std::to_string((static_cast<uint64_t>(limbs[1]) << 32) | limbs[0]);
	}
	// Nine digits per division by 10^9, over the limbs still in use: 512 bits are at most 18 such groups.
	constexpr uint32_t GroupBase = 1000000000u;
	constexpr int GroupDigits = 9;
	BigUint rest = *this;
	std::array<uint32_t, 18> groups{};
	int groupCount = 0;
	do
	{
		groups[groupCount++] = rest.DivideByWord(GroupBase);
	} while (!rest.IsZero());
	// The top group is printed without padding and the lower ones with leading zeros:
	// 20000000000000000005 is held as 20, 0 and 5, and the last two become 000000000 and
	// 000000005.
	std::string digits = std::to_string(groups[groupCount - 1]);
	for (int group = groupCount - 2; group >= 0; --group)
	{
		char padded[GroupDigits];
		uint32_t value = groups[group];
		for (int i = GroupDigits - 1; i >= 0; --i)
		{
			padded[i] = static_cast<char>('0' + value % 10);
			value /= 10;
		}
		digits.append(padded, GroupDigits);
	}
	return digits;
}

} // namespace TavrikLib::SharedLogicBase::Internal
