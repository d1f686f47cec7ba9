/*
 * Checks the key paths and price texts assembled from parts, including how an enumeration value is
 * turned into a path segment.
 */
#include "libs/utils/LocalizationKeys.h"

#include <gtest/gtest.h>

namespace
{

enum class Difficulty
{
	Easy,
	Hard,
};
// Supplies the value names the builders write; a value not listed here comes out as its number.
ZARNOK_DESCRIBE_ENUM(Difficulty, Easy, Hard);

TEST(LocalizationKeys, BuildersWriteTheKeyPaths)
{
	EXPECT_EQ(LocalizationKeys::Shop::GetProductName("medkit_small"), "Products/medkit_small");
	EXPECT_EQ(LocalizationKeys::Shop::GetSoftPrice(0), "<sprite name=soft> 0");
	EXPECT_EQ(LocalizationKeys::Shop::GetSoftPrice(1250), "<sprite name=soft> 1250");
	EXPECT_EQ(LocalizationKeys::Shop::GetHardPrice(-3), "<sprite name=hard> -3");
	EXPECT_EQ(LocalizationKeys::Maps::GetMapNamePath("Forest"), "Map/Forest_Name");
	EXPECT_EQ(LocalizationKeys::Maps::GetMapDescriptionPath("Forest"), "Map/Forest_Description");
}

TEST(LocalizationKeys, EnumerationBuildersUseTheNameOrTheNumber)
{
	EXPECT_EQ(LocalizationKeys::Matchmaking::GetDifficulty(Difficulty::Hard), "Difficulty/Hard");
	EXPECT_EQ(LocalizationKeys::Matchmaking::GetBounty(Difficulty::Easy), "Bounty/Easy");
	EXPECT_EQ(LocalizationKeys::Stats::GetStatPath(Difficulty::Easy), "Stats/Easy");
	EXPECT_EQ(LocalizationKeys::Items::GetItemTypePlural(Difficulty::Hard), "ItemType/Hard/Plural");
	// The cast is legal because an enum class has int as its underlying type. 7 has no name, so
	// the path ends in the number.
	EXPECT_EQ(LocalizationKeys::Stats::GetStatPath(static_cast<Difficulty>(7)), "Stats/7");
	EXPECT_EQ(LocalizationKeys::Items::GetItemTypePlural(static_cast<Difficulty>(-2)), "ItemType/-2/Plural");
}

} // namespace
