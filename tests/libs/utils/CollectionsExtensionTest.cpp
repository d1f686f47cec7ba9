/*
 * Pins down which random generator each collection helper draws from. Picking a random element
 * uses the global generator, while shuffling uses one generator of its own, shared between calls.
 * The tests seed or snapshot a generator, call the helper, then replay or compare the state, so an
 * extra or missing draw shows up as a difference. Both generators outlive a single test, hence
 * each test sets or records the state it relies on.
 */
#include "libs/utils/CollectionsExtension.h"

#include "platform/core/GlobalRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

namespace
{

using platform::core::GlobalRandom;
using TavrikLib::Utils::CollectionsExtension;

std::vector<int> Sequence(int count)
{
	std::vector<int> values(static_cast<std::size_t>(count));
	std::iota(values.begin(), values.end(), 0);
	return values;
}

TEST(CollectionsExtension, RandomElementFollowsTheSeededGlobalGenerator)
{
	const std::vector<int> values{10, 20, 30, 40, 50};
	GlobalRandom::InitState(77);
	std::vector<int> picks;
	std::set<int> seen;
	for (int i = 0; i < 50; ++i)
	{
		picks.push_back(CollectionsExtension::RandomElement(values));
		seen.insert(picks.back());
	}
	// Fifty draws from five values must reach each of them, including the first and last, which
	// guards both ends of the index range.
	EXPECT_EQ(seen, (std::set<int>{10, 20, 30, 40, 50}));

	GlobalRandom::InitState(77);
	for (int expected : picks)
	{
		// The index is the generator's own Range(0, count).
		const platform::core::RandomState before = GlobalRandom::Instance().State();
		// Draws the index ahead of time, then puts the state back so that RandomElement consumes
		// the same draw. RandomElement itself moves the generator on to the next pick.
		const int index = GlobalRandom::Range(0, 5);
		GlobalRandom::Instance().SetState(before);
		EXPECT_EQ(values[static_cast<std::size_t>(index)], expected);
		EXPECT_EQ(CollectionsExtension::RandomElement(values), expected);
	}
}

TEST(CollectionsExtension, RandomElementOfAnEmptyListFails)
{
	const std::vector<int> empty;
	EXPECT_THROW(CollectionsExtension::RandomElement(empty), platform::runtime::IndexOutOfRangeError);
}

TEST(CollectionsExtension, ShuffleIsAPermutationFromOneSharedGenerator)
{
	CollectionsExtension::ShuffleRandom().InitState(99);
	std::vector<int> first = Sequence(10);
	std::vector<int> second = Sequence(10);
	// The list is shuffled in place, and the same object comes back by reference, so calls can be
	// chained without a copy.
	EXPECT_EQ(&CollectionsExtension::Shuffle(first), &first);
	CollectionsExtension::Shuffle(second);

	// This form of is_permutation takes no end for the second range, so the comparison sequence
	// must be at least as long as the shuffled one.
	EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), Sequence(10).begin()));
	EXPECT_TRUE(std::is_permutation(second.begin(), second.end(), Sequence(10).begin()));
	EXPECT_NE(first, Sequence(10));
	// Back-to-back calls draw on, so they do not repeat a permutation.
	EXPECT_NE(first, second);

	CollectionsExtension::ShuffleRandom().InitState(99);
	std::vector<int> replay = Sequence(10);
	CollectionsExtension::Shuffle(replay);
	EXPECT_EQ(replay, first);
}

TEST(CollectionsExtension, ShuffleLeavesTinyListsAndTheGlobalGeneratorAlone)
{
	GlobalRandom::InitState(3);
	const platform::core::RandomState globalBefore = GlobalRandom::Instance().State();
	// Taken without seeding, since the point is just that lists of zero or one element use up no
	// draw.
	const platform::core::RandomState shuffleBefore = CollectionsExtension::ShuffleRandom().State();

	std::vector<int> empty;
	std::vector<int> one{7};
	CollectionsExtension::Shuffle(empty);
	CollectionsExtension::Shuffle(one);
	EXPECT_TRUE(empty.empty());
	EXPECT_EQ(one, std::vector<int>{7});
	EXPECT_EQ(CollectionsExtension::ShuffleRandom().State(), shuffleBefore);

	std::vector<int> many = Sequence(20);
	CollectionsExtension::Shuffle(many);
	EXPECT_EQ(GlobalRandom::Instance().State(), globalBefore);
}

} // namespace
