/*
 * Checks a weighted random pick and a find-or-default search over plain containers. The pick is
 * tested at both ends of its draw by forcing the global generator's state, then statistically over
 * a seeded run. That generator is shared by the whole process, so each test that needs a
 * particular draw sets the state or seed just before the pick.
 */
#include "libs/utils/QueryLikeHelpers.h"

#include "platform/core/GlobalRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{

using platform::core::GlobalRandom;
using platform::core::RandomState;

struct Row
{
	std::string id;
	float weight = 0.0f;
};

float WeightOf(const Row& row)
{
	return row.weight;
}

// xorshift128 with x = 0 outputs w ^ (w >> 19): these states make the next Value() exactly 0 or exactly 1.
constexpr RandomState NextValueZero{0, 0, 0, 0};
// Here w >> 19 is 15, so the output is 0x7FFFF0 ^ 0xF = 0x7FFFFF, the largest 23-bit number, which
// maps to 1.
constexpr RandomState NextValueOne{0, 0, 0, 0x7FFFF0};

TEST(QueryLikeHelpers, WeightedPickAtTheEndsOfTheDraw)
{
	const std::vector<Row> rows{{"zero", 0.0f}, {"two", 2.0f}, {"one", 1.0f}};

	// The forced states are verified first, because the expectations below rest on them. A draw
	// advances the generator, so the state is set again before each pick.
	GlobalRandom::Instance().SetState(NextValueZero);
	ASSERT_FLOAT_EQ(GlobalRandom::Value(), 0.0f);
	GlobalRandom::Instance().SetState(NextValueOne);
	ASSERT_FLOAT_EQ(GlobalRandom::Value(), 1.0f);

	// r = 0: the first element whose running sum exceeds 0, so a zero-weight head is skipped.
	GlobalRandom::Instance().SetState(NextValueZero);
	EXPECT_EQ(QueryLikeHelpers::SelectWeightedRandomElement(rows, WeightOf).id, "two");
	// r = total: no running sum exceeds it; the last element.
	GlobalRandom::Instance().SetState(NextValueOne);
	EXPECT_EQ(QueryLikeHelpers::SelectWeightedRandomElement(rows, WeightOf).id, "one");

	// With a total of 0, r is 0 whatever is drawn and no running sum exceeds it, so the pick falls
	// through to the last element. The seed does not matter.
	const std::vector<Row> zeros{{"first", 0.0f}, {"second", 0.0f}};
	GlobalRandom::InitState(5);
	EXPECT_EQ(QueryLikeHelpers::SelectWeightedRandomElement(zeros, WeightOf).id, "second");

	const std::vector<Row> single{{"only", 1.0f}};
	for (const RandomState& state : {NextValueZero, NextValueOne})
	{
		GlobalRandom::Instance().SetState(state);
		EXPECT_EQ(QueryLikeHelpers::SelectWeightedRandomElement(single, WeightOf).id, "only");
	}
}

TEST(QueryLikeHelpers, WeightedPickDrawsOnceAndFollowsTheWeights)
{
	// The weights add up to 8, so 8000 picks should give about 1000, 3000, 0 and 4000.
	const std::vector<Row> rows{{"a", 1.0f}, {"b", 3.0f}, {"c", 0.0f}, {"d", 4.0f}};
	GlobalRandom::InitState(1234);
	std::array<int, 4> counts{};
	std::vector<std::string> firstRun;
	for (int i = 0; i < 8000; ++i)
	{
		const RandomState before = GlobalRandom::Instance().State();
		const Row& picked = LinqLikeHelpers::SelectWeightedRandomElement(rows, WeightOf);
		const RandomState after = GlobalRandom::Instance().State();
		// Rewinding and stepping once must land on the state the pick left behind. It also leaves
		// the generator exactly there, so the check does not disturb the sequence.
		GlobalRandom::Instance().SetState(before);
		GlobalRandom::Instance().NextOutput();
		ASSERT_EQ(GlobalRandom::Instance().State(), after) << "one draw per pick";
		// The index comes from the address, which works because the pick returns a reference into
		// rows and not to a copy.
		++counts[static_cast<std::size_t>(&picked - rows.data())];
		if (i < 20)
		{
			firstRun.push_back(picked.id);
		}
	}
	EXPECT_EQ(counts[2], 0);
	EXPECT_NEAR(counts[0], 1000, 150);
	EXPECT_NEAR(counts[1], 3000, 250);
	EXPECT_NEAR(counts[3], 4000, 250);

	// The same seed must reproduce the first twenty picks.
	GlobalRandom::InitState(1234);
	for (const std::string& expected : firstRun)
	{
		EXPECT_EQ(QueryLikeHelpers::SelectWeightedRandomElement(rows, WeightOf).id, expected);
	}
}

TEST(QueryLikeHelpers, WeightedPickOfNothingFails)
{
	EXPECT_THROW(QueryLikeHelpers::SelectWeightedRandomElement(std::vector<Row>{}, WeightOf),
	             platform::runtime::RuntimeError);
}

TEST(QueryLikeHelpers, FindIfOrDefault)
{
	const std::vector<int> values{3, 8, 10, 12};
	EXPECT_EQ(QueryLikeHelpers::FindIfOrDefault(values, [](int v) { return v % 2 == 0; }), 8);
	// Without a match the result is a default value, so for ints a miss looks the same as finding
	// 0.
	EXPECT_EQ(QueryLikeHelpers::FindIfOrDefault(values, [](int v) { return v > 100; }), 0);

	Row first{"first", 1.0f};
	Row second{"second", 2.0f};
	const std::array<Row*, 2> pointers{&first, &second};
	// For a container of pointers the element itself is returned, and the default is null.
	EXPECT_EQ(QueryLikeHelpers::FindIfOrDefault(pointers, [](Row* row) { return row->weight > 1.5f; }), &second);
	EXPECT_EQ(QueryLikeHelpers::FindIfOrDefault(pointers, [](Row* row) { return row->weight > 5.0f; }), nullptr);

	// The size is reread at every step: an element appended by the predicate is still visited.
	std::vector<int> growing{1};
	// Visiting 1 appends 2, visiting 2 appends 3, and visiting 3 appends nothing, which ends the
	// search. The predicate takes its int by value, so a reallocation during push_back cannot
	// invalidate it.
	EXPECT_EQ(QueryLikeHelpers::FindIfOrDefault(growing,
	                                            [&](int v)
	                                            {
													if (growing.size() < 3)
													{
														growing.push_back(v + 1);
													}
													return false;
												}),
	          0);
	EXPECT_EQ(growing, (std::vector<int>{1, 2, 3}));
}

} // namespace
