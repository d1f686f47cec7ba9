/*
 * Checks how a daily quest definition turns into display text. The key is chosen from the type
 * and, for some types, from whether a target is set; the description then fills that text with the
 * point count and the target's localized name. The key test needs nothing but hand-built
 * definitions, while the description test reads texts and unit definitions from a ProfileWorld.
 */
#include "tests/fixtures/ui/ProfileWorld.h"
#include "ui/meta/daily/DailyQuestsUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace Zarnok::UI::testing
{
namespace
{

// An empty target makes a quest that names no particular map or unit; the key tests rely on that
// difference.
Zarnok::DailyQuestDef Quest(Zarnok::DailyQuestType type, std::string target, int32_t points = 4)
{
	Zarnok::DailyQuestDef quest;
	quest.Id = "Quest";
	quest.Type = type;
	quest.TargetId = std::move(target);
	quest.TargetPoints = points;
	return quest;
}

TEST(DailyQuestsUtils, EachTypeHasItsDescriptionKey)
{
	using T = Zarnok::DailyQuestType;
	// Extraction and MonsterHunt split on an empty target, while BountyHunt gives the same key for
	// "x" and "". The last row casts a value that no other row uses and expects an empty key
	// instead of a failure.
	const struct
	{
		T type;
		const char* target;
		const char* key;
	} cases[] = {
		{T::Extraction, "Map_Outskirts", "DailyQuests/Extraction_Specific"},
		{T::Extraction, "", "DailyQuests/Extraction_Any"},
		{T::MonsterHunt, "Unit_Zombie", "DailyQuests/MonsterHunt_Specific"},
		{T::MonsterHunt, "", "DailyQuests/MonsterHunt_Any"},
		{T::BountyHunt, "x", "DailyQuests/BountyHunt"},
		{T::BountyHunt, "", "DailyQuests/BountyHunt"},
		{T::Scrap, "", "DailyQuests/Scrap"},
		{T::Craft, "x", "DailyQuests/Craft"},
		{T::MeleeMastery, "", "DailyQuests/MeleeMastery"},
		{T::CompleteAll, "", "DailyQuests/CompleteAll"},
		{static_cast<T>(42), "", ""},
	};
	for (const auto& entry : cases)
	{
		EXPECT_EQ(DailyQuestsUtils::GetLocalizationKey(Quest(entry.type, entry.target)), entry.key)
			<< static_cast<int>(entry.type) << " '" << entry.target << "'";
	}
}

TEST(DailyQuestsUtils, DescriptionsFillTheTargetAndItsName)
{
	ProfileWorld world;
	using T = Zarnok::DailyQuestType;
	// The map designs are passed as null, so the Map_Outskirts case below gets an empty map name
	// and two spaces in a row.
	const auto text = [&world](const Zarnok::DailyQuestDef& quest)
	{ return DailyQuestsUtils::GetFormattedLocalizedDescriptionText(quest, *world.texts, nullptr, *world.definitions); };
	EXPECT_EQ(text(Quest(T::Extraction, "")), "Extract 4 times");
	EXPECT_EQ(text(Quest(T::BountyHunt, "")), "Kill 4 operators to earn <sprite name=\"soft\">");
	EXPECT_EQ(text(Quest(T::CompleteAll, "", 3)), "Complete all daily quests");
	EXPECT_EQ(text(Quest(T::Craft, "", 1)), "Craft 1 items");
	// The expected name comes from the same definitions and texts, so the check follows the data
	// and not a fixed wording.
	const std::string zombie =
		world.texts->Get((*world.definitions->UnitDefDict.Find("Unit_Zombie"))->NameLocKey);
	ASSERT_FALSE(zombie.empty());
	EXPECT_EQ(text(Quest(T::MonsterHunt, "Unit_Zombie", 10)), "Kill 10 of " + zombie);
	EXPECT_EQ(text(Quest(T::MonsterHunt, "Unit_Nobody", 10)), "Kill 10 of ") << "an unknown mob names nothing";
	EXPECT_EQ(text(Quest(T::Extraction, "Map_Outskirts", 2)), "Extract from  2 times") << "no map designs";
}

} // namespace
} // namespace Zarnok::UI::testing
