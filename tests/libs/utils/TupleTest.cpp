/*
 * Checks that a pair of values compares, hashes and prints from both of its items.
 */
#include "libs/utils/Tuple.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace
{

using TavrikLib::Utils::Tuple;

TEST(Tuple, EqualityTakesBothItems)
{
	const Tuple<int, std::string> first(1, "a");
	EXPECT_TRUE(first == (Tuple<int, std::string>(1, "a")));
	EXPECT_FALSE(first == (Tuple<int, std::string>(1, "b")));
	EXPECT_FALSE(first == (Tuple<int, std::string>(2, "a")));
	// Equal tuples must hash alike, or unordered containers could not find them.
	EXPECT_EQ(first.GetHashCode(), (Tuple<int, std::string>(1, "a")).GetHashCode());
}

TEST(Tuple, HashMixesTheFirstItemShiftedByThree)
{
	const Tuple<int, int> tuple(5, 9);
	// The shift makes the order of the items count. Where std::hash returns the int itself, this
	// is 9 ^ 40 = 33.
	EXPECT_EQ(tuple.GetHashCode(), std::hash<int>()(9) ^ (std::hash<int>()(5) << 3));
	const Tuple<const char*, int> nullFirst(nullptr, 9);
	// A null first item adds zero, which leaves only the hash of the second.
	EXPECT_EQ(nullFirst.GetHashCode(), std::hash<int>()(9));
	// Swapped items hash differently.
	EXPECT_NE((Tuple<int, int>(1, 2)).GetHashCode(), (Tuple<int, int>(2, 1)).GetHashCode());
}

TEST(Tuple, TextIsTheCompositeFormatOfBothItems)
{
	EXPECT_EQ((Tuple<int, std::string>(1, "a")).ToString(), "1,a");
	EXPECT_EQ((Tuple<float, int>(0.5f, -2)).ToString(), "0.5,-2");
	// D3 pads 4 to 004.
	EXPECT_EQ((Tuple<int, int>(3, 4)).ToString("({0}; {1:D3})"), "(3; 004)");
	EXPECT_EQ((Tuple<int, int>(3, 4)).ToString("{1} then {0}"), "4 then 3");
}

} // namespace
