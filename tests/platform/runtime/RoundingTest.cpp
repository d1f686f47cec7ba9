/*
 * Checks decimal rounding in which a tie goes to the even neighbour, for double and float, and the
 * limits on the digit count.
 */
#include "platform/runtime/Rounding.h"

#include "platform/runtime/RuntimeErrors.h"

#include <gtest/gtest.h>

namespace
{
using namespace platform::runtime;

TEST(Rounding, HalvesGoToEven)
{
	struct Case
	{
		double value;
		int digits;
		double expected;
	};
	// Ties of both signs appear next to even and odd digits: 2.5 falls to 2 while 3.5 rises to 4.
	const Case cases[] = {
		{2.5, 0, 2.0},
		{3.5, 0, 4.0},
		{-2.5, 0, -2.0},
		{-3.5, 0, -4.0},
		{2.4999, 0, 2.0},
		// The tie is decided on the scaled value: 1.125 * 100 is 112.5 exactly, 2.675 * 100 rounds up to 267.5.
		{1.125, 2, 1.12},
		{1.135, 2, 1.14},
		{2.675, 2, 2.68},
		{0.5, 0, 0.0},
		{1.5, 0, 2.0},
		{123.456, 1, 123.5},
		{1e17 + 2.0, 0, 1e17 + 2.0},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(RoundHalfToEven(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
	}
	EXPECT_EQ(RoundHalfToEven(0.5f, 0), 0.0f);
	EXPECT_EQ(RoundHalfToEven(1.5f, 0), 2.0f);
	// 2.25 times 10 is exactly 22.5, so the tie goes to 22.
	EXPECT_EQ(RoundHalfToEven(2.25f, 1), 2.2f);
	// 16 and -1 lie just outside the accepted range of 0 to 15 digits.
	EXPECT_THROW(RoundHalfToEven(1.0, 16), ArgumentOutOfRangeError);
	EXPECT_THROW(RoundHalfToEven(1.0, -1), ArgumentOutOfRangeError);
}

} // namespace
