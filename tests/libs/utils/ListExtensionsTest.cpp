/*
 * Covers helpers for lists and sequences: index checks, neighbours by element or index, shuffling,
 * random picks, searches by predicate or id, and queues. Searches for an element return whether
 * they found one and write it to an optional, which is emptied on a miss. The shuffle and the
 * random pick draw from the shared GlobalRandom, so it is seeded before they are tested.
 */
#include "libs/utils/ListExtensions.h"

#include "libs/utils/SequenceExtensions.h"
#include "platform/core/GlobalRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using OlvernLib::Extensions::ArrayExtensions;
using OlvernLib::Extensions::IEnumerableExtensions;
using OlvernLib::Extensions::IListExtensions;
using platform::core::GlobalRandom;

TEST(ListExtensionsTest, IndexHelpers)
{
	const std::array<int, 3> three{7, 8, 9};
	const std::vector<int> empty;
	EXPECT_TRUE(ArrayExtensions::IndexIsValid(three, 2));
	EXPECT_FALSE(ArrayExtensions::IndexIsValid(three, 3));
	EXPECT_FALSE(ArrayExtensions::IndexIsValid(three, -1));
	EXPECT_FALSE(ArrayExtensions::IndexIsValid(empty, 0));
	EXPECT_EQ(ArrayExtensions::GetIndexesArray(three), (std::vector<int>{0, 1, 2}));
	EXPECT_TRUE(IListExtensions::GetIndexesList(empty).empty());
	// The first match wins: 8 at index 1, though 9 also exceeds 7.
	EXPECT_EQ(IListExtensions::IndexOf(three, [](int v) { return v > 7; }), 1);
	EXPECT_EQ(IListExtensions::IndexOf(three, [](int v) { return v > 9; }), -1);
}

// A row for either direction; neighbour 0 stands for an empty result.
struct NeighbourCase
{
	char current;
	bool loop;
	bool found;
	char neighbour;
};

TEST(ListExtensionsTest, NextAndPreviousElements)
{
	const std::vector<char> list{'A', 'B', 'C'};
	const NeighbourCase nextCases[] = {{'C', true, true, 'A'}, {'C', false, false, 0}, {'A', false, true, 'B'}};
	for (const NeighbourCase& c : nextCases)
	{
		// Filled beforehand, so the row without a neighbour shows that the output is cleared.
		std::optional<char> next = 'x';
		EXPECT_EQ(IListExtensions::TryGetNext(list, c.current, next, c.loop), c.found) << c.current;
		EXPECT_EQ(next.value_or(0), c.neighbour) << c.current;
	}
	const NeighbourCase prevCases[] = {{'A', true, true, 'C'}, {'A', false, false, 0}, {'B', false, true, 'A'}};
	for (const NeighbourCase& c : prevCases)
	{
		std::optional<char> prev = 'x';
		EXPECT_EQ(IListExtensions::TryGetPrev(list, c.current, prev, c.loop), c.found) << c.current;
		EXPECT_EQ(prev.value_or(0), c.neighbour) << c.current;
	}
	std::optional<char> only;
	// With looping, a single element is its own neighbour.
	EXPECT_TRUE(IListExtensions::TryGetPrev(std::vector<char>{'A'}, 'A', only, true));
	EXPECT_EQ(only, 'A');
	try
	{
		IListExtensions::TryGetNext(list, 'Z', only, true);
		FAIL() << "a missing element must throw";
	}
	catch (const std::out_of_range& error)
	{
		EXPECT_STREQ(error.what(), "Element is not present in the collection!");
	}
}

TEST(ListExtensionsTest, NextAndPreviousIndexes)
{
	const std::vector<int> list{1, 2, 3};
	int index = 99;
	EXPECT_FALSE(IListExtensions::TryGetNextIndex(list, 3, false, index));
	// The stepped index is written even when the result is false, so index is 4 here and must not
	// be used without checking the return value.
	EXPECT_EQ(index, 4);
	// The count itself, 3, is accepted as a start, one past the last element, and wraps to 0. A
	// start of 4 throws even with looping.
	EXPECT_TRUE(IListExtensions::TryGetNextIndex(list, 3, true, index));
	EXPECT_EQ(index, 0);
	EXPECT_TRUE(IListExtensions::TryGetNextIndex(list, 1, false, index));
	EXPECT_EQ(index, 2);
	EXPECT_FALSE(IListExtensions::TryGetPrevIndex(list, 0, false, index));
	EXPECT_EQ(index, -1);
	EXPECT_TRUE(IListExtensions::TryGetPrevIndex(list, 0, true, index));
	EXPECT_EQ(index, 2);
	try
	{
		IListExtensions::TryGetNextIndex(list, 4, true, index);
		FAIL() << "index 4 must throw";
	}
	catch (const std::out_of_range& error)
	{
		EXPECT_STREQ(error.what(), "Index '4' is out of range '0''3'");
	}
	EXPECT_THROW(IListExtensions::TryGetPrevIndex(list, -1, true, index), std::out_of_range);
}

TEST(ListExtensionsTest, ShuffleFollowsTheSeededDraws)
{
	// Golden order for seed 12345 (draws k of [0, 4), [0, 3), [0, 2), each swapped with the shrinking end).
	GlobalRandom::InitState(12345);
	const std::vector<int> source{0, 1, 2, 3};
	const std::vector<int> shuffled = IListExtensions::ShuffledCopy(source);
	// Draw 0 swaps the ends to give {3, 1, 2, 0}. Draws 2 and 1 then pick the current end, so
	// nothing else moves.
	EXPECT_EQ(shuffled, (std::vector<int>{3, 1, 2, 0}));
	EXPECT_EQ(source, (std::vector<int>{0, 1, 2, 3}));
	EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), source.begin()));

	std::vector<int> single{5};
	IListExtensions::Shuffle(single);
	EXPECT_EQ(single, std::vector<int>{5});
	GlobalRandom::InitState(1);
	std::vector<int> picks{4, 5, 6};
	const int picked = IListExtensions::Random(picks);
	// Just the range is checked, so this does not depend on which element the seed selects.
	EXPECT_TRUE(picked >= 4 && picked <= 6);
	std::vector<int> none;
	EXPECT_THROW(IListExtensions::Random(none), std::out_of_range);
}

// Supplies an integer id so that a search can match elements by number.
struct Numbered : OlvernLib::Extensions::IIntegerIdProvider
{
	explicit Numbered(int value) : number(value) {}
	int Id() const override { return number; }
	int number;
};

// Supplies a text id; the constructor argument is moved into text.
struct Named : OlvernLib::Extensions::IStringIdProvider
{
	explicit Named(std::string value) : text(std::move(value)) {}
	std::string Id() const override { return text; }
	std::string text;
};

TEST(SequenceExtensionsTest, FirstMatchesAndQueue)
{
	const std::vector<int> values{3, 8, 10};
	std::optional<int> found;
	EXPECT_TRUE(IEnumerableExtensions::TryGet(
		values, [](int v) { return v % 2 == 0; }, found));
	EXPECT_EQ(found, 8);
	EXPECT_FALSE(IEnumerableExtensions::TryGet(
		values, [](int v) { return v > 10; }, found));
	EXPECT_FALSE(found.has_value());
	const Numbered one(1);
	const Numbered two(2);
	const Numbered otherTwo(2);
	const std::vector<const Numbered*> numbered{&one, &two, &otherTwo};
	std::optional<const Numbered*> record;
	EXPECT_TRUE(IEnumerableExtensions::TryGet(numbered, 2, record));
	// Two elements have id 2 and the earlier one is returned, told apart here by address.
	EXPECT_EQ(record, &two);
	EXPECT_FALSE(IEnumerableExtensions::TryGet(numbered, 3, record));
	const Named alpha("alpha");
	const Named beta("beta");
	const std::vector<const Named*> named{&alpha, &beta};
	std::optional<const Named*> byName;
	EXPECT_TRUE(IEnumerableExtensions::TryGet(named, std::string("beta"), byName));
	EXPECT_EQ(byName, &beta);
	// Text ids are matched with regard to case.
	EXPECT_FALSE(IEnumerableExtensions::TryGet(named, std::string("Beta"), byName));
	auto queue = IEnumerableExtensions::ToQueue(values);
	EXPECT_EQ(queue.front(), 3);
	EXPECT_EQ(queue.back(), 10);
}

} // namespace
