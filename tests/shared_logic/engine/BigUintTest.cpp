/*
 * Checks the wide unsigned integer's arithmetic through its decimal text. Expected values come
 * from written constants, from strings built of zeros or nines, and from a second conversion that
 * divides by ten one digit at a time. Edge values, powers of ten and five, and a seeded random
 * sweep cover numbers up to the full 512 bits.
 */
#include "shared_logic/engine/internal/BigUint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace
{

using TavrikLib::SharedLogicBase::Internal::BigUint;
using TavrikLib::SharedLogicBase::Internal::UInt128;

/// The digits one division by ten at a time: slow, but plainly right.
std::string DigitByDigit(BigUint value)
{
	std::string digits;
	do
	{
		// DivideBy10 changes the value in place and returns the remainder, so digits arrive lowest
		// first and are reversed at the end. The loop body runs before the test for zero, which
		// gives "0" for zero instead of an empty text.
		digits.push_back(static_cast<char>('0' + value.DivideBy10()));
	} while (!value.IsZero());
	std::reverse(digits.begin(), digits.end());
	return digits;
}

BigUint PowerOfTen(int power)
{
	BigUint value(1);
	value.MultiplyPow10(power);
	return value;
}

constexpr UInt128 AllOnes128 = ~UInt128{0};

TEST(BigUintTest, DecimalTextOfEdgeValues)
{
	struct Case
	{
		BigUint Value;
		std::string Text;
	};
	// The fourth power of 2^128 - 1 lies just below 2^512 and so fills the whole width.
	const BigUint largest = BigUint::Multiply(BigUint::Multiply(BigUint(AllOnes128), BigUint(AllOnes128)),
	                                          BigUint::Multiply(BigUint(AllOnes128), BigUint(AllOnes128)));
	const Case cases[] = {
		{BigUint(), "0"},
		{BigUint(7), "7"},
		{BigUint(UInt128{0xffffffffu}), "4294967295"},
		{BigUint(UInt128{1} << 32), "4294967296"},
		{BigUint(UInt128{999999999}), "999999999"},
		{BigUint(UInt128{1000000001}), "1000000001"},
		{BigUint(UInt128{~uint64_t{0}}), "18446744073709551615"},
		{BigUint(UInt128{1} << 64), "18446744073709551616"},
		{BigUint((UInt128{1} << 96) - 1), "79228162514264337593543950335"},
		{BigUint(AllOnes128), "340282366920938463463374607431768211455"},
		// A group of nine zeros inside the number, and one ending it.
		{BigUint::Add(PowerOfTen(27), BigUint(5)), "1000000000000000000000000005"},
		{BigUint::Multiply(BigUint(123456789), PowerOfTen(45)), "123456789" + std::string(45, '0')},
		{largest, DigitByDigit(largest)},
	};
	for (const Case& item : cases)
	{
		EXPECT_EQ(item.Value.ToDecimalString(), item.Text);
	}
	EXPECT_EQ(largest.ToDecimalString().size(), 155u);
	EXPECT_EQ(largest.ToDecimalString().substr(0, 6), "134078");
}

TEST(BigUintTest, PowersOfTenAndTheNinesBelowThem)
{
	for (int power = 0; power <= 150; ++power)
	{
		const BigUint ten = PowerOfTen(power);
		std::string one(static_cast<std::size_t>(power) + 1, '0');
		one.front() = '1';
		EXPECT_EQ(ten.ToDecimalString(), one) << power;
		if (power > 0)
		{
			// Subtracting 1 borrows through every limb below the leading digit.
			EXPECT_EQ(BigUint::Subtract(ten, BigUint(1)).ToDecimalString(),
			          std::string(static_cast<std::size_t>(power), '9'))
				<< power;
		}
	}
}

TEST(BigUintTest, PowersOfFiveTimesPowersOfTwoAreTheTens)
{
	for (int power = 0; power <= 150; ++power)
	{
		BigUint value(1);
		value.MultiplyPow5(power);
		// 5^n doubled n times is 10^n, which ties MultiplyPow5 to MultiplyPow10.
		for (int two = 0; two < power; ++two)
		{
			value.MultiplyAdd(2, 0);
		}
		EXPECT_EQ(BigUint::Compare(value, PowerOfTen(power)), 0) << power;
	}
	// 5^13 is the largest power of five that fits into 32 bits; 5^14 does not. Starting from 3
	// shows that the existing value is multiplied, not replaced.
	BigUint thirteen(1);
	thirteen.MultiplyPow5(13);
	EXPECT_EQ(thirteen.ToDecimalString(), "1220703125");
	BigUint fourteen(3);
	fourteen.MultiplyPow5(14);
	EXPECT_EQ(fourteen.ToDecimalString(), "18310546875");
}

TEST(BigUintTest, SeededSweepMatchesOneDigitAtATime)
{
	// The seed is fixed, so the round number in a failure is enough to repeat it.
	std::mt19937_64 random(20261227);
	for (int round = 0; round < 3000; ++round)
	{
		// Random widths up to the full 512 bits, limbs of zeros and of all ones included.
		BigUint value(static_cast<UInt128>(random()) << 64 | random());
		// At most 11 steps of 32 bits on top of 128 give 480 bits, and 10^8 adds fewer than 27
		// more. The value stays within 512 bits; more steps would need a new count.
		const int steps = static_cast<int>(random() % 12);
		for (int step = 0; step < steps; ++step)
		{
			const uint64_t pick = random();
			const auto factor = static_cast<uint32_t>(pick % 3 == 0 ? 0xffffffffu : pick >> 32);
			// A factor of zero would wipe out the value built so far, so it is raised to 1.
			value.MultiplyAdd(std::max(factor, 1u), static_cast<uint32_t>(random()));
		}
		if (round % 5 == 0)
		{
			value.MultiplyPow10(static_cast<int>(random() % 9));
		}
		ASSERT_EQ(value.ToDecimalString(), DigitByDigit(value)) << "round " << round;
	}
}

} // namespace
