/*
 * Checks a two-value pair: looking up the partner of one member, and walking both members as an
 * iterator range.
 */
#include "libs/utils/ValuePair.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using OlvernLib::Extensions::ValuePair;

TEST(ValuePair, OtherReturnsTheMemberNotGiven)
{
	const ValuePair<int> pair(1, 2);
	EXPECT_EQ(pair.Other(1), 2);
	EXPECT_EQ(pair.Other(2), 1);
	try
	{
		pair.Other(3);
		FAIL() << "no exception";
	}
	catch (const std::invalid_argument& error)
	{
		EXPECT_STREQ(error.what(), "Argument doesn't match any of the ValuePair values.");
	}
	// With equal members a match on one still yields the other, so 5 gives 5 and nothing is
	// thrown.
	EXPECT_EQ(ValuePair<int>(5, 5).Other(5), 5);
}

TEST(ValuePair, IteratesAThenBEveryTime)
{
	const ValuePair<std::string> pair("left", "right");
	for (int round = 0; round < 2; ++round)
	{
		std::vector<std::string> seen(pair.begin(), pair.end());
		EXPECT_EQ(seen, (std::vector<std::string>{"left", "right"}));
	}
}

} // namespace
