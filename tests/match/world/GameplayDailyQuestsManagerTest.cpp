/*
 * Checks how daily quest progress is scored from what happens in a raid. SetUp fills the profile
 * with six quests, starts a two-hero room and attaches the quest manager to peer 0's hero. The
 * tests feed damage orders into that peer's vitality manager, then Announce delivers the sale and
 * the result, after which Progress shows the points. Zombie kills and melee damage are gathered
 * during the raid and become quest points once the result is announced.
 */
#include "match/world/GameplayDailyQuestsManager.h"

#include "WorldTestRoom.h"
#include "match/net/protocol/CombatRecords.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityManager.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using ZarnokProtocol::DamageOrder;
using ZarnokProtocol::DamageSourceType;

Zarnok::Definitions ShippedDefinitions()
{
	// Without the variable the definitions are looked up relative to the working directory, so the
	// tests must then be started from the folder that contains data.
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(std::filesystem::path(root != nullptr ? root : ".") /
	                                                            "data" / "Definitions");
}

class GameplayDailyQuestsManagerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Set before the manager is initialised, because a quest that is already complete when the
		// raid begins is left out of the scoring. Quest_ExtractAny is that case, with 2 points and
		// its completed flag set.
		session.Module<M::DailyQuestsModule>().State.QuestsStates =
			std::vector<M::DailyQuestState>{{"Quest_ExtractOutskirts", 0, false, false},
			                                 {"Quest_ExtractAny", 2, true, false},
			                                 {"Quest_HuntZombies", 0, false, false},
			                                 {"Quest_HuntMutants", 0, false, false},
			                                 {"Quest_MeleeMastery", 0, false, false},
			                                 {"Quest_BountyHunt", 0, false, false}};
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.StartWithHeroes(100, 50, 40));
		WorldTest::Peer& peer = room.PeerAt(0);
		peer.Activate();
		hero = peer.Controlled;
		for (Zarnok::Unit* unit : peer.Units->Units())
		{
			// Keeps the previous value when the unit is the hero itself, so with two heroes in the
			// room this ends up as the other peer's hero.
			other = unit != hero ? unit : other;
		}
		quests = &peer.Controlled->Object().AddComponent<Zarnok::GameplayDailyQuestsManager>();
		Zarnok::GameplayDailyQuestsManager::Dependencies dependencies;
		dependencies.DailyQuests = &session.Module<M::DailyQuestsModule>();
		dependencies.MatchResults = &session.Module<M::MatchResultsModule>();
		dependencies.Defs = &room.Definitions();
		dependencies.Players = peer.Players;
		dependencies.Vitality = peer.Vitality;
		// The map is fixed to the one Quest_ExtractOutskirts asks for, so an extraction here can
		// score that quest.
		dependencies.MapId = [] { return std::string("Map_Outskirts"); };
		quests->Initialize(std::move(dependencies));
	}

	std::map<std::string, int32_t> Progress()
	{
		std::map<std::string, int32_t> progress;
		for (const M::DailyQuestState& quest : *session.Module<M::DailyQuestsModule>().State.QuestsStates)
		{
			progress[*quest.id] = quest.progressPoints;
		}
		return progress;
	}

	/// The meta game's notices, as it delivers them after processing the result or a sale.
	void Announce(bool extracted, int32_t soldFor)
	{
		auto& results = session.Module<M::MatchResultsModule>();
		if (soldFor > 0)
		{
			results.onItemsSold.Schedule(soldFor);
		}
		results.onResultRegistred.Schedule(extracted);
		session.core.OnExecuteScheduled().Raise();
	}

	ModulesTest::Session session{ModulesTest::ProfileOf({0x12, 0x34, 0x56, 0x78}), ShippedDefinitions()};
	WorldTest::WorldTestRoom room;
	Zarnok::GameplayDailyQuestsManager* quests = nullptr;
	Zarnok::Unit* hero = nullptr;
	Zarnok::Unit* other = nullptr;
};

TEST_F(GameplayDailyQuestsManagerTest, AnExtractionScoresTheRaidsQuestsFromValidatedFacts)
{
	ASSERT_NE(other, nullptr);
	WorldTest::Peer& peer = room.PeerAt(0);
	// Melee from the hero counts in hundreds, 149 points giving 1; a ranged hit and another unit's melee do not.
	peer.Vitality->OnDamageOrder(DamageOrder{other->ViewId(), hero->ViewId(), 1, 0, false, DamageSourceType::MeleeWeapon});
	// This hit takes 60 + 40 = 100 from the hero. Were it counted as well, the total would be 249
	// and the count below 2.
	peer.Vitality->OnDamageOrder(DamageOrder{hero->ViewId(), other->ViewId(), 40, 10, false, DamageSourceType::MeleeWeapon});
	peer.Vitality->OnDamageOrder(DamageOrder{other->ViewId(), hero->ViewId(), 1, 0, false, DamageSourceType::RangeWeapon});
	EXPECT_EQ(quests->MeleeDamageCount(), 1);
	// Two zombies die, whoever killed them.
	for (const int32_t viewId : {104, 105})
	{
		peer.Activate();
		Zarnok::Unit& mob = peer.Units->Spawn(viewId, "Unit_Zombie", {3.0f, 0.0f, 0.0f},
		                                      platform::math::Quaternion::Identity());
		mob.SetUnitType(Zarnok::Unit::UnitAssignmentType::Mob, room.Definitions());
		// A frame passes between the spawn and the death, so the mob has been through an update
		// before it is killed.
		room.RunFrame(0.02f);
			// The order names no attacker and leaves nothing, so the death must count without a
			// killer to credit.
			peer.Vitality->OnDamageOrder(DamageOrder{viewId, -1, 0, 0, false, DamageSourceType::None});
	}

	Announce(true, 120);
	const std::map<std::string, int32_t> progress = Progress();
	EXPECT_EQ(progress.at("Quest_ExtractOutskirts"), 1) << "extracted on its map";
	EXPECT_EQ(progress.at("Quest_ExtractAny"), 2) << "complete when the raid began: not scored";
	EXPECT_EQ(progress.at("Quest_HuntZombies"), 2);
	EXPECT_EQ(progress.at("Quest_HuntMutants"), 0) << "no mutant died";
	EXPECT_EQ(progress.at("Quest_MeleeMastery"), 1);
	EXPECT_EQ(progress.at("Quest_BountyHunt"), 3) << "the sale's price, capped at the target";
}

TEST_F(GameplayDailyQuestsManagerTest, ADeathScoresNoExtractionAndAQuietRaidScoresNothing)
{
	Announce(false, 0);
	const std::map<std::string, int32_t> progress = Progress();
	for (const auto& [id, points] : progress)
	{
		// The quest completed beforehand keeps its 2 points; the others stay at 0, without an
		// extraction, a sale or a kill.
		EXPECT_EQ(points, id == "Quest_ExtractAny" ? 2 : 0) << id;
	}
	quests->Deinitialize();
	// The second call checks that repeating the shutdown does no harm.
	quests->Deinitialize();
	// This would score both the extraction and the sale if the manager were still listening.
	Announce(true, 50);
	EXPECT_EQ(Progress().at("Quest_ExtractOutskirts"), 0) << "unsubscribed";
}

} // namespace
