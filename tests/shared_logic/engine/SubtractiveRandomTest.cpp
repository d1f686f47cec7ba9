/*
 * Pins the number sequences of the seeded generator and the picks of the weighted chooser to exact
 * values, so a change in the arithmetic shows up as a different number. Generators built from
 * equal seeds run side by side: one feeds the call under test and the other predicts it. The
 * chooser takes its randomness from the generator passed in, so its results depend on that
 * generator's position.
 */
#include "shared_logic/engine/SubtractiveRandom.h"

#include "shared_logic/engine/WeightedChoice.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using TavrikLib::SharedLogicBase::SubtractiveRandom;
using TavrikLib::SharedLogicBase::WeightedChoice;

// The generator is taken by value, so a caller's own generator does not advance and two calls with
// equal seeds can be compared directly.
std::vector<int32_t> Draws(SubtractiveRandom random, int count, int32_t minValue, int32_t maxValue)
{
	std::vector<int32_t> values;
	for (int i = 0; i < count; ++i)
	{
		values.push_back(random.NextInRange(minValue, maxValue));
	}
	return values;
}

TEST(SubtractiveRandom, ReproducesTheWorkedSequences)
{
	SubtractiveRandom zero(0);
	EXPECT_EQ(zero.Next(), 1559595546);
	EXPECT_EQ(zero.Next(), 1755192844);
	EXPECT_EQ(zero.Next(), 1649316166);

	EXPECT_EQ(Draws(SubtractiveRandom(0), 5, 0, 100), (std::vector<int32_t>{72, 81, 76, 55, 20}));
	EXPECT_EQ(Draws(SubtractiveRandom(42), 5, 0, 100), (std::vector<int32_t>{66, 14, 12, 52, 16}));

	// The scaled draw is truncated: 1559595546 / 2147483647 is about 0.726, giving 7 of 10, and
	// 1755192844 gives 0.817, hence 8.
	SubtractiveRandom below(0);
	EXPECT_EQ(below.NextBelow(10), 7);
	EXPECT_EQ(below.NextBelow(10), 8);
}

TEST(SubtractiveRandom, CommandsSeedFromTheLow32BitsOfTheirTimestamp)
{
	EXPECT_EQ(Draws(SubtractiveRandom::FromTimestamp(638400000000000000), 3, 0, 101),
	          (std::vector<int32_t>{8, 16, 91}));
	// The low 32 bits of the timestamp, read as a signed number, are -392429568.
	EXPECT_EQ(Draws(SubtractiveRandom::FromTimestamp(638400000000000000), 10, 0, 1000),
	          Draws(SubtractiveRandom(-392429568), 10, 0, 1000));
}

TEST(SubtractiveRandom, ASeedAndItsNegationGiveTheSameSequence)
{
	for (const int32_t seed : {1, 42, 161803398, 2147483647})
	{
		EXPECT_EQ(Draws(SubtractiveRandom(seed), 20, -50, 50), Draws(SubtractiveRandom(-seed), 20, -50, 50)) << seed;
	}
	// INT32_MIN has no negation; it seeds like INT32_MAX.
	EXPECT_EQ(Draws(SubtractiveRandom(INT32_MIN), 20, 0, 1000000), Draws(SubtractiveRandom(INT32_MAX), 20, 0, 1000000));
	EXPECT_NE(Draws(SubtractiveRandom(1), 20, 0, 1000000), Draws(SubtractiveRandom(2), 20, 0, 1000000));
}

TEST(SubtractiveRandom, RangesAndTheirErrors)
{
	SubtractiveRandom random(3);
	for (int i = 0; i < 1000; ++i)
	{
		const int32_t value = random.NextInRange(-5, 5);
		EXPECT_GE(value, -5);
		EXPECT_LT(value, 5);
		const double sample = random.Sample();
		EXPECT_GE(sample, 0.0);
		EXPECT_LT(sample, 1.0);
	}
	EXPECT_EQ(random.NextInRange(7, 7), 7);
	EXPECT_EQ(random.NextBelow(0), 0);
	EXPECT_THROW(random.NextInRange(2, 1), platform::runtime::ArgumentOutOfRangeError);
	EXPECT_THROW(random.NextBelow(-1), platform::runtime::ArgumentOutOfRangeError);
	// The width here is 4294967295, too large for int32_t. The next range is exactly INT32_MAX
	// wide and is still accepted.
	EXPECT_THROW(random.NextInRange(INT32_MIN, INT32_MAX), platform::runtime::ArgumentOutOfRangeError);
	EXPECT_NO_THROW(random.NextInRange(-1, INT32_MAX - 1));
}

TEST(SubtractiveRandom, BytesAreTheLowBitsOfConsecutiveDraws)
{
	SubtractiveRandom draws(0);
	SubtractiveRandom bytes(0);
	uint8_t buffer[4];
	bytes.NextBytes(buffer);
	for (const uint8_t byte : buffer)
	{
		EXPECT_EQ(byte, static_cast<uint8_t>(draws.Next()));
	}
}

TEST(WeightedChoice, ReproducesTheWorkedChoices)
{
	struct Weighted
	{
		int32_t Weight;
	};
	const std::vector<Weighted> items = {{5}, {0}, {3}};
	SubtractiveRandom random(7);
	SubtractiveRandom mirror(7);
	WeightedChoice choice;
	std::vector<size_t> chosen;
	std::vector<int32_t> drawn;
	for (int i = 0; i < 6; ++i)
	{
		// The weights total 8 and the upper bound is exclusive, so 9 lets the draw reach 8. The
		// mirror stays in step as long as a choice takes one draw.
		drawn.push_back(mirror.NextInRange(0, 9));
		chosen.push_back(choice.Choose(random, items, [](const Weighted& item) { return item.Weight; }));
	}
	EXPECT_EQ(drawn, (std::vector<int32_t>{3, 7, 5, 0, 3, 6}));
	// The pick is the first element whose running total (5, 5, 8) is at least the draw: 5 still
	// gives index 0, while 6 and 7 give index 2.
	EXPECT_EQ(chosen, (std::vector<size_t>{0, 2, 0, 0, 0, 2}));
}

TEST(WeightedChoice, ZeroWeightsAndEmptyLists)
{
	WeightedChoice choice;
	const auto weight = [](int32_t value) { return value; };
	// r = 0 always picks the first element, even with weight 0: total 0 means r is always 0.
	SubtractiveRandom random(11);
	for (int i = 0; i < 20; ++i)
	{
		EXPECT_EQ(choice.Choose(random, std::vector<int32_t>{0, 0, 0}, weight), 0u);
	}
	// A zero weight after the first element is never chosen.
	for (int i = 0; i < 200; ++i)
	{
		EXPECT_NE(choice.Choose(random, std::vector<int32_t>{1, 0, 1}, weight), 1u);
	}
	EXPECT_THROW(choice.Choose(random, std::vector<int32_t>{}, weight), platform::runtime::IndexOutOfRangeError);
}

} // namespace
