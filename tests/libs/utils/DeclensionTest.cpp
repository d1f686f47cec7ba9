/*
 * Checks which of three word forms goes with a number: "one" for 1, 21 and 101, "few" for 2 to 4
 * and 24, and "many" for the rest, negatives included.
 */
#include "libs/utils/Declension.h"

#include <gtest/gtest.h>

namespace
{

using TavrikLib::Utils::Declension;

TEST(Declension, FollowsTheRussianCountingRule)
{
	struct Case
	{
		int number;
		std::string_view expected;
	};
	// The last two digits decide before the last one: 111 ends in 11 and gives "many", while 101
	// gives "one".
	const Case cases[] = {
		{1, "one"},   {21, "one"},   {101, "one"}, {2, "few"},    {3, "few"},    {4, "few"},    {24, "few"},
		{0, "many"},  {5, "many"},   {11, "many"}, {12, "many"},  {14, "many"},  {19, "many"},  {111, "many"},
		{-1, "many"}, {-21, "many"}, {20, "many"}, {112, "many"}, {1001, "one"}, {-11, "many"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(Declension::GetDeclension(c.number, "one", "few", "many"), c.expected) << c.number;
	}
}

} // namespace
