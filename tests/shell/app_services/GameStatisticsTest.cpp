/*
 * Checks the senders that turn game facts into analytics events: names, parameter order, text
 * values and the log form. SetUp changes the statistics module through the static command facade,
 * which reaches the session inside game; the senders then read session number, purchases and
 * played time from that same module. TakeEvents returns just the events since its last call, so
 * sends can be checked one by one. The last test leaves the fixture aside to give the senders no
 * module at all.
 */
#include "shell/app_services/GameStatistics.h"

#include "libs/utils/D.h"
#include "platform/core/LogCapture.h"
#include "tests/shell/app_services/AppServicesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace AppServicesTest;
namespace C = SharedLogicCommand;

class GameStatisticsTest : public ::testing::Test
{
protected:
	// game is a member, so it is already built when these commands run; they need its session
	// behind the facade. The counts 3, 2 and 125 return in the expected events below.
	void SetUp() override
	{
		// Session 3, 2 purchases, 125 s played.
		C::GameStatisticModule::AddNewSession();
		C::GameStatisticModule::AddNewSession();
		C::GameStatisticModule::AddNewSession();
		C::GameStatisticModule::AddTotalPurchases();
		C::GameStatisticModule::AddTotalPurchases();
		C::GameStatisticModule::AddPlayedTime(125);
	}

	AnalyticsSession game;
};

TEST_F(GameStatisticsTest, EverySenderSendsItsParametersInOrder)
{
	Zarnok::GameStatistics& send = game.statistics;
	struct Case
	{
		// Held as a function, so the sender runs in the loop and not while the table is built.
		std::function<void()> Send;
		AnalyticsRecord Expected;
	};
	// Flags travel as text: true and false become "In_battle" and "In_menu", "True" and "False",
	// or "Died" and "Extracted". Floats are widened to double, which is why 0.1f is expected as
	// static_cast<double>(0.1f), a value slightly off 0.1, while 312.5 and 1250.25 are exact.
	// Empty item names and zero amounts are sent too, not left out.
	const std::vector<Case> cases = {
		{[&] { send.RookieStatus(7, true); },
	     EventRecord("RookieStatus", {Integer("Minute", 7), Integer("SessionNumber", 3), Text("Status", "In_battle")})},
		{[&] { send.RookieStatus(0, false); },
	     EventRecord("RookieStatus", {Integer("Minute", 0), Integer("SessionNumber", 3), Text("Status", "In_menu")})},
		{[&] { send.OnInAppPurchase("sku.gems"); },
	     EventRecord("InAppPurchase", {Integer("SessionNumber", 3), Text("ProductId", "sku.gems"),
	                                   Integer("PurchaseNumber", 2), Integer("TotalPlaytime", 125)})},
		{[&] { send.CurrencyGained("Soft", 40, "SoldLoot"); },
	     EventRecord("CurrencyGained", {Integer("SessionNumber", 3), Text("CurrencyType", "Soft"),
	                                    Integer("Amount", 40), Text("Source", "SoldLoot")})},
		{[&] { send.CurrencySpent("Hard", 5, "AidKit"); },
	     EventRecord("CurrencySpent", {Integer("SessionNumber", 3), Text("CurrencyType", "Hard"), Integer("Amount", 5),
	                                   Text("Target", "AidKit")})},
		{[&] { send.TutorialStep(Zarnok::TutorialStoryFlags::BackstabLearned, 42); },
	     EventRecord("TutorialStep", {Text("StepN", "BackstabLearned"), Integer("TimeSpent", 42)})},
		{[&] { send.RaidStart(4, "Map_Forest", 6, "Rifle", "Knife", "Vest", "Bag"); },
	     EventRecord("RaidStart", {Integer("MatchNumber", 4), Text("MapID", "Map_Forest"), Integer("PlayersInMatch", 6),
	                               Text("RangedItem", "Rifle"), Text("MeleeItem", "Knife"), Text("ArmorItem", "Vest"),
	                               Text("BackItem", "Bag")})},
		{[&] { send.RaidEvac(4, "Map_Forest", 312.5f, 5, "Rifle", "Knife", "Vest", "Bag", 1250.25f, 9); },
	     EventRecord("RaidEvac", {Integer("MatchNumber", 4), Text("MapID", "Map_Forest"), Real("MatchTime", 312.5),
	                              Integer("PlayersInMatch", 5), Text("RangedItem", "Rifle"), Text("MeleeItem", "Knife"),
	                              Text("ArmorItem", "Vest"), Text("BackItem", "Bag"), Real("LootValue", 1250.25),
	                              Integer("ItemsLooted", 9)})},
		{[&] { send.PlayerDeath(5, "Map_Swamp", 0.1f, "Zombie", 0.0f, 0); },
	     EventRecord("PlayerDeath", {Integer("MatchNumber", 5), Text("MapID", "Map_Swamp"),
	                                 Real("MatchTime", static_cast<double>(0.1f)), Text("DeathSource", "Zombie"),
	                                 Real("LootValue", 0.0), Integer("ItemsLooted", 0)})},
		{[&] { send.DroneLoot(6, true, 2, "Gem", "", false); },
	     EventRecord("DroneLoot", {Integer("MatchNumber", 6), Text("UseDrone", "True"), Integer("DroneCharges", 2),
	                               Text("LootItem01", "Gem"), Text("LootItem02", ""), Text("Recharge", "False")})},
		{[&] { send.KillCount(7, "Map_Forest", 6, false, 11, 2, 1); },
	     EventRecord("KillCount", {Integer("MatchNumber", 7), Text("MapID", "Map_Forest"), Integer("PlayersInMatch", 6),
	                               Text("PlayerDeath", "Extracted"), Integer("MobsKilled", 11),
	                               Integer("BotsKilled", 2), Integer("PlayersKilled", 1)})},
		{[&] { send.KillCount(8, "Map_Forest", 3, true, 0, 0, 0); },
	     EventRecord("KillCount", {Integer("MatchNumber", 8), Text("MapID", "Map_Forest"), Integer("PlayersInMatch", 3),
	                               Text("PlayerDeath", "Died"), Integer("MobsKilled", 0), Integer("BotsKilled", 0),
	                               Integer("PlayersKilled", 0)})},
	};
	for (std::size_t index = 0; index < cases.size(); ++index)
	{
		cases[index].Send();
		// Taking the events after each send keeps the cases apart: one left over would break the
		// count for the next.
		const std::vector<AnalyticsRecord> events = game.TakeEvents();
		// Stops here on an empty list, because events[0] would then be read out of range.
		ASSERT_EQ(events.size(), 1u) << "case " << index;
		EXPECT_EQ(events[0], cases[index].Expected) << "case " << index << ": " << cases[index].Expected.Name;
	}
}

TEST_F(GameStatisticsTest, SessionNumberIsReadAtTheTimeOfTheCall)
{
	game.statistics.CurrencyGained("Soft", 1, "SoldItem");
	// A session added between two calls raises the number from 3 to 4, so a sender that cached it
	// would fail here.
	C::GameStatisticModule::AddNewSession();
	game.statistics.CurrencyGained("Soft", 1, "SoldItem");
	const std::vector<AnalyticsRecord> events = game.TakeEvents();
	ASSERT_EQ(events.size(), 2u);
	EXPECT_EQ(events[0].Parameters[0], Integer("SessionNumber", 3));
	EXPECT_EQ(events[1].Parameters[0], Integer("SessionNumber", 4));
}

TEST_F(GameStatisticsTest, LogFormBreaksTheLastLineOnlyForMetaEvents)
{
	platform::core::LogCapture capture;
	game.statistics.RookieStatus(3, false);
	// 61.75 and 12.5 are exact in binary, so their text has no rounding digits.
	game.statistics.PlayerDeath(2, "Map_Swamp", 61.75f, "Bot", 12.5f, 3);
	game.statistics.SetLog(false);
	game.statistics.DroneLoot(1, false, 0, "", "", true);

	std::vector<std::string> texts;
	for (const platform::core::LogMessage& message : capture.Messages())
	{
		// Other log lines may be captured too; the prefix picks out the senders' own.
		if (message.Message.starts_with("GameStat "))
		{
			texts.push_back(message.Message);
		}
	}
	ASSERT_EQ(texts.size(), 2u) << "the third event is sent while Log is off";
	// RookieStatus ends with a line break after its last parameter, PlayerDeath does not.
	EXPECT_EQ(texts[0], "GameStat RookieStatus\nMinute 3\nSessionNumber 3\nStatus In_menu\n");
	EXPECT_EQ(texts[1], "GameStat PlayerDeath\nMatchNumber 2\nMapID Map_Swamp\nMatchTime 61.75\nDeathSource Bot\n"
	                    "LootValue 12.5\nItemsLooted 3");
	// SetLog(false) silences the log but not the sending: two texts, three events.
	EXPECT_EQ(game.TakeEvents().size(), 3u);
}

TEST(GameStatistics, MissingStatisticModuleIsAnAssertion)
{
	platform::services::Analytics analytics({});
	// The function yields a null module; CurrencySpent needs it for the session number, so the
	// assertion is thrown before anything is recorded.
	Zarnok::GameStatistics statistics(analytics, [] { return nullptr; });
	EXPECT_THROW(statistics.CurrencySpent("Soft", 1, "Craft"), D::AssertionFailedException);
	EXPECT_TRUE(analytics.Events().empty());
}

} // namespace
