/*
 * Exercises a map that finds values by key but iterates in the order of insertion. Most checks
 * compare the output of Dump, which joins the entries as they are iterated, so one string covers
 * keys, values and order together. The tests go from adding and reassigning to removal, and then
 * to failed calls, which must leave the contents as they were.
 */
#include "platform/runtime/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace platform::runtime;

using Map = OrderedMap<std::string, int>;

std::string Dump(const Map& map)
{
	std::string text;
	for (const auto& [key, value] : map)
	{
		text += key + "=" + std::to_string(value) + " ";
	}
	return text;
}

TEST(OrderedMap, IteratesInInsertionOrderAndReassignKeepsPlace)
{
	Map map;
	map.Add("zeta", 1);
	map.Add("alpha", 2);
	map.Set("mid", 3);
	EXPECT_EQ(Dump(map), "zeta=1 alpha=2 mid=3 ");

	// Set on a present key overwrites the value in place, and At returns a reference that can be
	// assigned through.
	map.Set("zeta", 10);
	map.At("alpha") = 20;
	EXPECT_EQ(Dump(map), "zeta=10 alpha=20 mid=3 ");
	EXPECT_EQ(map.EntryAt(0).Key(), "zeta");
	EXPECT_EQ(map.EntryAt(2).Value(), 3);

	// The value binding refers to the stored entry, so each value grows by its key length: 10 + 4,
	// 20 + 5 and 3 + 3.
	for (auto& [key, value] : map)
	{
		value += static_cast<int>(key.size());
	}
	EXPECT_EQ(Dump(map), "zeta=14 alpha=25 mid=6 ");
}

TEST(OrderedMap, RemovalKeepsOrderAndLookupsOfLaterKeys)
{
	Map map;
	for (int index = 0; index < 6; ++index)
	{
		map.Add(std::string(1, 'k').append(std::to_string(index)), index);
	}
	EXPECT_TRUE(map.Remove("k1"));
	EXPECT_TRUE(map.Remove("k4"));
	EXPECT_FALSE(map.Remove("k4"));
	EXPECT_EQ(Dump(map), "k0=0 k2=2 k3=3 k5=5 ");
	// Positions of the entries after a removed one moved; lookups must still reach the right values.
	EXPECT_EQ(map.At("k5"), 5);
	EXPECT_EQ(*map.Find("k3"), 3);
	EXPECT_EQ(map.Find("k1"), nullptr);

	// A removed key added again goes to the end, not to its old place.
	map.Add("k1", 11);
	map.Set("k2", 22);
	EXPECT_EQ(Dump(map), "k0=0 k2=22 k3=3 k5=5 k1=11 ");
	EXPECT_EQ(map.Count(), 5u);

	map.Clear();
	EXPECT_TRUE(map.IsEmpty());
	EXPECT_FALSE(map.Contains("k0"));
}

TEST(OrderedMap, ErrorsCarryFixedTextsAndLeaveTheMapUnchanged)
{
	Map map;
	map.Add("a", 1);
	try
	{
		map.Add("a", 2);
		// FAIL returns from the test, so an accepted duplicate cannot slip past the handler.
		FAIL() << "duplicate accepted";
	}
	catch (const DuplicateKeyError& error)
	{
		EXPECT_STREQ(error.what(), "An item with the same key has already been added.");
	}
	EXPECT_FALSE(map.TryAdd("a", 3));
	EXPECT_EQ(Dump(map), "a=1 ");

	try
	{
		map.At("b");
		FAIL() << "missing key found";
	}
	catch (const KeyNotFoundError& error)
	{
		EXPECT_STREQ(error.what(), "The given key was not present in the dictionary.");
	}
	const Map& constMap = map;
	EXPECT_THROW(constMap.At("b"), KeyNotFoundError);
	// With one entry, index 1 is the first position out of range.
	EXPECT_THROW(map.EntryAt(1), IndexOutOfRangeError);
	EXPECT_EQ(constMap.EntryAt(0).Key(), "a");
}

} // namespace
