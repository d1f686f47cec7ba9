/*
 * Checks that RewardCount reads a whole decimal int32 with an optional sign and outer blanks, and
 * gives 1 for other text.
 */
#include "shared_logic/modules/RewardCount.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{

using TavrikLib::SharedLogic::Modules::RewardCount;

TEST(RewardCount, ReadsDecimalCountsWithBlanksAndSignElseOne)
{
	// 2147483648 is one past the int32 maximum, so it counts as unreadable.
	const std::pair<std::string, int32_t> cases[] = {
		{"5", 5},          {" 5", 5},   {"+5", 5},   {" +5 ", 5}, {"-2", -2}, {"0", 0},
		{"", 1},           {"5x", 1},   {"+ 5", 1},  {"++5", 1},  {"1 2", 1}, {"2147483647", 2147483647},
		{"2147483648", 1}, {"0x10", 1}, {"five", 1},
	};
	for (const auto& [text, count] : cases)
	{
		EXPECT_EQ(RewardCount(text), count) << '"' << text << '"';
	}
}

} // namespace
