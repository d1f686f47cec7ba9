/*
 * Checks random helpers for chances, ranges with exclusions, vectors and weighted picks, all
 * drawing from one global generator. Tests control it in two ways: seeding it and counting the
 * outputs consumed, or forcing the next raw output to hit an exact boundary. The number of outputs
 * per call is part of what is tested, since an extra draw would shift each later value of a seeded
 * sequence.
 */
#include "libs/utils/RandomUtils.h"

#include "platform/core/GlobalRandom.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace
{

using OlvernLib::Utilities::IRandomizable;
using OlvernLib::Utilities::RandomUtils;
using platform::core::GlobalRandom;
using platform::core::Random;

/// Makes the global generator's next raw output v: with x = 0 the xorshift step yields w ^ (w >> 19), and
/// w = v ^ (v >> 19) inverts it.
void SetNextOutput(std::uint32_t v)
{
	// Substituting w gives v ^ (v >> 19) ^ (v >> 19) ^ (v >> 38); the last term is zero for 32
	// bits, leaving v. For v = 0x7FFFFF, w is 0x7FFFF0.
	GlobalRandom::Instance().SetState({0, 0, 0, v ^ (v >> 19)});
}

/// The raw output whose float draw gives value / 8388607 in [0, 1].
constexpr std::uint32_t ValueMax = 0x7FFFFF;

/// Outputs consumed since `seed` was set, found by stepping a fresh generator until the states agree.
int OutputsSince(int seed)
{
	// The reference generator is stepped, so the global one is left untouched. The result is -1 if
	// no match turns up within 1000 steps.
	Random reference(seed);
	for (int count = 0; count < 1000; ++count)
	{
		if (reference.State() == GlobalRandom::Instance().State())
		{
			return count;
		}
		reference.NextOutput();
	}
	return -1;
}

struct Item : IRandomizable
{
	explicit Item(float itemWeight) : weight(itemWeight) {}
	float Weight() const override { return weight; }
	float weight;
};

TEST(RandomUtilsTest, GoldenSequenceForSeed12345)
{
	GlobalRandom::InitState(12345);
	float dice = 0.0f;
	// The roll of about 0.58 is not below the chance of 0.5, hence false.
	EXPECT_FALSE(RandomUtils::Bool(0.5f, dice));
	EXPECT_FLOAT_EQ(dice, 0.58098221f);
	EXPECT_EQ(RandomUtils::Range(0, 5, 2), 0);
	EXPECT_EQ(RandomUtils::RangeInclusive(1, 6), 6);
	EXPECT_EQ(RandomUtils::Index(std::array<float, 3>{1, 2, 3}), 2);
	EXPECT_EQ(RandomUtils::Range(0, 10, std::array<int, 3>{1, 3, 5}), 4);
	const platform::math::Vector3 point = RandomUtils::Vector3(0, 1, 0, 2, 0, 4);
	EXPECT_FLOAT_EQ(point.x, 0.42506427f);
	EXPECT_FLOAT_EQ(point.y, 0.90199125f);
	EXPECT_FLOAT_EQ(point.z, 2.0635617f);
	std::vector<bool> coins;
	for (int i = 0; i < 8; ++i)
	{
		coins.push_back(RandomUtils::Bool(0.5f));
	}
	EXPECT_EQ(coins, (std::vector<bool>{true, true, false, false, true, true, false, false}));
	// Five single draws, three for the vector and eight coins make 16.
	EXPECT_EQ(OutputsSince(12345), 16);
}

TEST(RandomUtilsTest, BoolClampsTheChanceAndDrawsOnce)
{
	// The two limits need different care: the roll is capped at 0.99 so that a chance of 1
	// succeeds even on the highest draw, and a roll of 0 must still fail against a chance of 0.
	const std::pair<float, bool> cases[] = {{1.0f, true}, {1.5f, true}, {0.0f, false}, {-1.0f, false}};
	for (std::uint32_t output : {0u, ValueMax / 2, ValueMax})
	{
		for (const auto& [chance, expected] : cases)
		{
			SetNextOutput(output);
			// Starting at -1 shows that the call really writes the roll.
			float dice = -1.0f;
			EXPECT_EQ(RandomUtils::Bool(chance, dice), expected) << chance;
			EXPECT_GE(dice, 0.0f);
			EXPECT_LE(dice, 0.99f);
		}
	}
	GlobalRandom::InitState(7);
	RandomUtils::Bool(0.3f);
	EXPECT_EQ(OutputsSince(7), 1);
}

TEST(RandomUtilsTest, ExclusionRangesSkipExcludedValues)
{
	GlobalRandom::InitState(99);
	std::set<int> seen;
	for (int i = 0; i < 200; ++i)
	{
		seen.insert(RandomUtils::Range(0, 5, 2));
	}
	EXPECT_EQ(seen, (std::set<int>{0, 1, 3, 4}));
	// Candidate 2 of [0, 1, 4] is 4.
	SetNextOutput(2);
	// The exclusions are given out of order on purpose; the candidates are the same as for {2, 3}.
	EXPECT_EQ(RandomUtils::Range(0, 5, std::array<int, 2>{3, 2}), 4);
}

TEST(RandomUtilsTest, EmptyExclusionRangeDrawsThenFails)
{
	// Three ways to have no candidates: the sole value excluded, an empty range, and a list that
	// excludes everything. The unary plus turns each lambda into a function pointer, giving the
	// list a single type.
	for (auto draw : {+[] { RandomUtils::Range(0, 1, 0); }, +[] { RandomUtils::Range(3, 3, 9); },
	                  +[] {
						  RandomUtils::Range(0, 2, std::array<int, 2>{1, 0});
					  }})
	{
		GlobalRandom::InitState(5);
		EXPECT_THROW(draw(), std::out_of_range);
		// The output is consumed before the failure, so a caller that catches the exception finds
		// the generator one step on.
		EXPECT_EQ(OutputsSince(5), 1);
	}
}

TEST(RandomUtilsTest, RangeInclusiveIncludesBothEnds)
{
	GlobalRandom::InitState(3);
	EXPECT_EQ(RandomUtils::RangeInclusive(3, 3), 3);
	SetNextOutput(2);
	// The range holds three values, and offset 2 from -1 is 1.
	EXPECT_EQ(RandomUtils::RangeInclusive(-1, 1), 1);
}

TEST(RandomUtilsTest, VectorsStayInTheirBounds)
{
	GlobalRandom::InitState(11);
	// Bounds takes a centre and a size, so this box runs from 0 to 2, 4 and 6 on the three axes.
	const platform::math::Bounds box({1, 2, 3}, {2, 4, 6});
	for (int i = 0; i < 50; ++i)
	{
		const platform::math::Vector3 p = RandomUtils::Vector3(box);
		EXPECT_TRUE(p.x >= 0 && p.x <= 2 && p.y >= 0 && p.y <= 4 && p.z >= 0 && p.z <= 6);
		EXPECT_NEAR(RandomUtils::Vector3Normalized().Magnitude(), 1.0f, 1e-5f);
	}
	// Each of the 50 rounds uses three outputs for the point and three for the unit vector.
	EXPECT_EQ(OutputsSince(11), 300);
}

// The output is the raw number forced into the generator; an index of -1 means nothing was picked.
struct IndexCase
{
	std::vector<float> weights;
	std::uint32_t output;
	int index;
};

TEST(RandomUtilsTest, WeightedIndexUsesHalfOpenIntervals)
{
	// r is output / ValueMax * total and element i owns the interval from the sum before it up to,
	// but not including, the sum after it. An r equal to the total therefore belongs to no
	// element.
	const IndexCase cases[] = {
		{{1, 0, 1}, 0, 0},
		{{1, 0, 1}, ValueMax / 2 + 1, 2}, // r just above 1: the zero weight is skipped
		{{1, 0, 1}, ValueMax, -1},        // r equal to the total
		{{0, 0}, 0, -1},
		{{}, 0, -1},
		{{0, 3}, 0, 1},
	};
	for (const IndexCase& c : cases)
	{
		SetNextOutput(c.output);
		EXPECT_EQ(RandomUtils::Index(std::span<const float>(c.weights)), c.index) << c.output;
	}
	GlobalRandom::InitState(21);
	for (int i = 0; i < 200; ++i)
	{
		EXPECT_NE(RandomUtils::Index(std::array<float, 3>{1, 0, 1}), 1);
	}
}

TEST(RandomUtilsTest, WeightedElementOverObjectsAndPointers)
{
	// The total is 4, so the middle of the draw falls at 2, where the first item ends and the
	// third begins. The weightless item between them has an empty interval.
	std::vector<Item> items{Item(2), Item(0), Item(2)};
	SetNextOutput(ValueMax / 2); // r just below 2
	EXPECT_EQ(RandomUtils::Element(items), &items[0]);
	SetNextOutput(ValueMax / 2 + 1); // r just above 2
	EXPECT_EQ(RandomUtils::Element(items), &items[2]);
	SetNextOutput(ValueMax / 2 + 1);
	EXPECT_EQ(RandomUtils::Index(items), 2);

	std::vector<std::unique_ptr<Item>> owned;
	owned.push_back(std::make_unique<Item>(0));
	owned.push_back(std::make_unique<Item>(1));
	// These pointers borrow from owned, which must outlive them.
	std::vector<Item*> pointers{owned[0].get(), owned[1].get()};
	SetNextOutput(0);
	EXPECT_EQ(RandomUtils::Element(pointers), owned[1].get());
	SetNextOutput(0);
	EXPECT_EQ(RandomUtils::Index(owned), 1);

	std::vector<Item> empty;
	// Having nothing to pick gives null or -1, not an exception.
	EXPECT_EQ(RandomUtils::Element(empty), nullptr);
	EXPECT_EQ(RandomUtils::Index(empty), -1);
}

} // namespace
