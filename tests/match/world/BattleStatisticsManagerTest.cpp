/*
 * Feeds damage orders and match events to one peer's statistics component and checks its counters,
 * the profile's statistics module and the analytics log. Damage orders enter through the vitality
 * manager; the scene controller's start and end events open and close the raid. Results are
 * registered before the end event is raised, since the final report draws on them. The fixture
 * keeps the first peer's hero as the counted unit and the second hero as its opponent.
 */
#include "match/world/BattleStatisticsManager.h"

#include "WorldTestRoom.h"
#include "match/net/protocol/CombatRecords.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/MatchResultsManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityManager.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Analytics.h"
#include "shared_logic/engine/definitions/CommonSettings.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shell/app_services/GameStatistics.h"
#include "shell/app_services/SessionFlags.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>

namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using ZarnokProtocol::DamageOrder;
using ZarnokProtocol::DamageSourceType;

/// Takes the result command without running it: this test's profile did not equip what the raid imported.
class DiscardingExecutor final : public SharedLogicCommand::ICommandExecutor
{
public:
	// Accepts any command and returns an empty value, so registering results goes through without
	// touching the profile.
	std::any ExecuteCommand(std::vector<uint8_t> /*commandData*/) override { return {}; }
};

// Reads the definitions from the source tree named by ZARNOK_SOURCE_DIR, or from the working
// directory when the variable is not set.
Zarnok::Definitions ShippedDefinitions()
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(std::filesystem::path(root != nullptr ? root : ".") /
	                                                            "data" / "Definitions");
}

/// The first peer's raid with its statistics: the hero started with a pistol and a knife.
class BattleStatisticsManagerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		WorldTest::Peer& peer = room.PeerAt(0);
		// An item's id is its position in this list: 0 the pistol, 1 the knife, 2 the gears, 3 a
		// second pistol.
		peer.Storage->items = {{"Weapon_Pistol_Glock_Loot_1", 1, 1.0f, {}, {}, 0, 12},
		                       {"Melee_Knife", 7, 1.0f, {}, {}, 0, 0},
		                       {"SellableLoot_Gears", 4, 1.0f, {}, {}, 0, 0},
		                       {"Weapon_Pistol_Glock_Loot_1", 1, 1.0f, {}, {}, 0, 12}};
		// The hero's equipment is items 0 and 1; -1 leaves a slot empty. It is set before the
		// heroes start, so the raid begins with these two as the starting gear.
		peer.Storage->playerEquipmentIds[peer.Client.LocalActorNumber()] = {0, 1, -1, -1};
		// 100 health and 50 armour. The damage totals in the tests below are differences from
		// these two numbers.
		ASSERT_TRUE(room.StartWithHeroes(100, 50, 40));
		peer.Activate();
		hero = peer.Controlled;
		for (Zarnok::Unit* unit : peer.Units->Units())
		{
			// Keeps the last unit that is not the hero. With two heroes in the room, that is the
			// opponent.
			other = unit != hero ? unit : other;
		}
		settings.RankPointsOnExtract = 1;
		scene = &hero->Object().AddComponent<Zarnok::GameplaySceneController>();
		results = &hero->Object().AddComponent<Zarnok::MatchResultsManager>();
		// The second function supplies the backpack content at the end of the raid: items 2 and 3,
		// neither of which was equipped at the start.
		Zarnok::MatchResultsManager::Dependencies resultServices{peer.Players, peer.Vitality, peer.Storage,
		                                                        &peer.Client, &settings, [] { return int64_t{1}; },
		                                                        [] { return std::vector<int32_t>{2, 3}; }};
		results->Initialize(std::move(resultServices));
		statistics = &hero->Object().AddComponent<Zarnok::BattleStatisticsManager>();
		// Comes after the results manager is initialized, because the statistics take a pointer to
		// it.
		statistics->Initialize({scene, peer.Vitality, peer.Players, peer.Storage, results, &peer.Client,
		                        &room.Definitions(), &session.Module<M::GameStatisticModule>(), &analytics});
	}

	// The command executor is set globally, so it is swapped for the one call and put back before
	// returning. Leaving it would keep a pointer to a local object that no longer exists.
	bool RegisterResults(bool extracted)
	{
		DiscardingExecutor discard;
		SharedLogicCommand::SetCommandExecutor(&discard);
		const bool registered = results->RegisterResults(extracted);
		SharedLogicCommand::SetCommandExecutor(&session.executor);
		return registered;
	}

	// Adds a unit to the first peer and marks it as a mob, so that killing it counts as a monster
	// and not as a player. One frame runs before the unit is used, and the peer is activated again
	// afterwards because the callers go on using its managers.
	Zarnok::Unit& SpawnMob(int32_t viewId)
	{
		WorldTest::Peer& peer = room.PeerAt(0);
		Zarnok::Unit& mob = peer.Units->Spawn(viewId, "Unit_Zombie", {3.0f, 0.0f, 0.0f},
		                                      platform::math::Quaternion::Identity());
		mob.SetUnitType(Zarnok::Unit::UnitAssignmentType::Mob, room.Definitions());
		room.RunFrame(0.02f);
		peer.Activate();
		return mob;
	}

	// Members are built in this order and destroyed in reverse. The session and analytics are
	// needed by the components living in the room, so they are declared before it and outlive it.
	ModulesTest::Session session{ModulesTest::ProfileOf({0x12, 0x34, 0x56, 0x78}), ShippedDefinitions()};
	platform::services::Analytics analyticsService{std::filesystem::temp_directory_path() / "zarnok-battle-stats.txt"};
	Zarnok::GameStatistics analytics{analyticsService, [this] { return &session.Module<M::GameStatisticModule>(); }};
	Zarnok::CommonSettings settings;
	WorldTest::WorldTestRoom room;
	Zarnok::Unit* hero = nullptr;
	Zarnok::Unit* other = nullptr;
	Zarnok::GameplaySceneController* scene = nullptr;
	Zarnok::MatchResultsManager* results = nullptr;
	Zarnok::BattleStatisticsManager* statistics = nullptr;
};

TEST_F(BattleStatisticsManagerTest, TheHerosHitsKillsAndExtractionAreCountedAndReported)
{
	ASSERT_NE(other, nullptr);
	WorldTest::Peer& peer = room.PeerAt(0);
	platform::core::LogCapture log;
	// The start event counts the match and logs the equipped weapons; nothing is reported before
	// it.
	scene->OnMatchStart.Raise();
	EXPECT_EQ(session.Module<M::GameStatisticModule>().TotalMatches(), 1);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Info, "RangedItem Weapon_Pistol_Glock_Loot_1"));

	Zarnok::Unit& mob = SpawnMob(104);
	// Dealt: 30 + 20 on the other hero; received: 10 from the mob; the mob killed by the hero counts.
	peer.Vitality->OnDamageOrder(DamageOrder{other->ViewId(), hero->ViewId(), 70, 30, false, DamageSourceType::RangeWeapon});
	// An order carries the target's remaining health and armour, not the damage. The statistics
	// take the drop from the previous values: 100 to 70 is 30, and 50 to 30 is 20.
	EXPECT_EQ(statistics->DamageDealt(), 30 + 20);
	// Health 100 to 90 with armour unchanged at 50, which makes 10 points received.
	peer.Vitality->OnDamageOrder(DamageOrder{hero->ViewId(), mob.ViewId(), 90, 50, false, DamageSourceType::MeleeWeapon});
	EXPECT_EQ(statistics->DamageReceived(), 10);
	// The mob hits the other hero, so the local hero is neither attacker nor target and both
	// totals must stay put.
	peer.Vitality->OnDamageOrder(DamageOrder{other->ViewId(), mob.ViewId(), 60, 30, false, DamageSourceType::MeleeWeapon});
	EXPECT_EQ(statistics->DamageDealt(), 50) << "another unit's hit";
	EXPECT_EQ(statistics->DamageReceived(), 10);
	// The remaining health of 0 makes this a kill, credited to the unit named as attacker.
	peer.Vitality->OnDamageOrder(DamageOrder{mob.ViewId(), hero->ViewId(), 0, 0, false, DamageSourceType::RangeWeapon});
	EXPECT_EQ(statistics->MonstersKilled(), 1);
	EXPECT_EQ(statistics->PlayersKilled(), 0);

	// Has to come before the end event, which sends the report.
	ASSERT_TRUE(RegisterResults(true));
	scene->OnMatchEnd.Raise(true);
	EXPECT_EQ(session.Module<M::GameStatisticModule>().State.TotalExtractions, 1);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Info, "GameStat RaidEvac"));
	EXPECT_FALSE(log.Contains(platform::core::LogLevel::Info, "GameStat PlayerDeath"));
	// Backpack: the gears (sellable) and a second pistol; the started pistol and knife are not loot.
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Info, "LootValue 120")) << "the gears' sell price";
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Info, "ItemsLooted 1"));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Info, "MobsKilled 1"));
}

TEST_F(BattleStatisticsManagerTest, TheHerosDeathNamesItsCause)
{
	WorldTest::Peer& peer = room.PeerAt(0);
	platform::core::LogCapture log;
	// The opponent still has its default player type here, so the cause is Player. The bot test
	// below changes the type and expects Bot from the same kind of order.
	peer.Vitality->OnDamageOrder(DamageOrder{hero->ViewId(), other->ViewId(), 0, 0, false, DamageSourceType::RangeWeapon});
	EXPECT_EQ(statistics->Cause(), Zarnok::DeathCause::Player);
	// The kill is counted on the unit that made it, while the statistics component reports the
	// local hero's own kills.
	EXPECT_EQ(other->playersKilled, 1);
	EXPECT_EQ(statistics->UserPlayersKilled(), 0) << "the hero killed nobody";
	ASSERT_TRUE(RegisterResults(false));
	scene->OnMatchEnd.Raise(false);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Info, "DeathSource Player"));
	EXPECT_EQ(session.Module<M::GameStatisticModule>().State.TotalExtractions, 0);
}

TEST_F(BattleStatisticsManagerTest, ARaidEndedByTheHerosDeathReportsTheBotThatKilledIt)
{
	WorldTest::Peer& peer = room.PeerAt(0);
	// Set before any damage, since the cause of death depends on the killer's type at the moment
	// the hero dies.
	other->SetUnitType(Zarnok::Unit::UnitAssignmentType::BotPlayer, room.Definitions());
	// As the scene controller ends it: inside the death event that reports the hero dead.
	bool ended = false;
	// This callback runs inside OnDamageOrder. The statistics must already know the killer when it
	// fires, or the report sent from here would name the wrong source.
	peer.Players->onLocalHeroDied.AddCallable(
		[this, &ended](const Zarnok::DamageInfoValidated&)
		{
			ended = RegisterResults(false);
			scene->OnMatchEnd.Raise(false);
		});
	platform::core::LogCapture log;
	// Takes 60 health and all 50 armour but leaves 40 health, so the death event must not fire
	// yet. The next order removes the last 40, for 150 in all.
	peer.Vitality->OnDamageOrder(DamageOrder{hero->ViewId(), other->ViewId(), 40, 0, false, DamageSourceType::RangeWeapon});
	EXPECT_FALSE(ended);
	EXPECT_FALSE(log.Contains(platform::core::LogLevel::Info, "GameStat PlayerDeath"));
	peer.Vitality->OnDamageOrder(DamageOrder{hero->ViewId(), other->ViewId(), 0, 0, false, DamageSourceType::RangeWeapon});
	ASSERT_TRUE(ended);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Info, "DeathSource Bot"));
	// Self is the wrong answer to be expected if the report went out before the killer was
	// recorded.
	EXPECT_FALSE(log.Contains(platform::core::LogLevel::Info, "DeathSource Self"));
	EXPECT_EQ(statistics->Cause(), Zarnok::DeathCause::Bot);
	EXPECT_EQ(statistics->DamageReceived(), 100 + 50) << "all its health and armour";
	EXPECT_EQ(statistics->BotPlayersKilled(), 0) << "the hero killed nobody";
}

TEST_F(BattleStatisticsManagerTest, OnlyAnExtractionMarksTheRunForTheRatePrompt)
{
	// The flag is static and outlives the fixture. It is cleared here and again at the end, so the
	// result does not depend on which tests ran before and the next ones start from false.
	Zarnok::SessionFlags::ExtractedThisSession = false;
	ASSERT_TRUE(RegisterResults(false));
	scene->OnMatchEnd.Raise(false);
	EXPECT_FALSE(Zarnok::SessionFlags::ExtractedThisSession) << "a death";

	// Raised directly, without registering another result: the flag follows the value carried by
	// the end event alone.
	scene->OnMatchEnd.Raise(true);
	EXPECT_TRUE(Zarnok::SessionFlags::ExtractedThisSession);
	scene->OnMatchEnd.Raise(false);
	EXPECT_TRUE(Zarnok::SessionFlags::ExtractedThisSession) << "never cleared in the run";
	Zarnok::SessionFlags::ExtractedThisSession = false;
}

} // namespace
