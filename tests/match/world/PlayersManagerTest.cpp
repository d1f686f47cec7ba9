/*
 * Checks how players and bots appear in a raid. Two tests cover the draws of bot actor numbers and
 * nicknames; the others run a room of two peers, where peer 0 is the master. For the bots, each
 * client first generates the same equipment, then the master announces them through the server and
 * both clients build them, with worn armour written back into the storage items. The remaining
 * tests cover the local hero's death, spawn events with bad indices and respawn requests.
 */
#include "match/world/PlayersManager.h"

#include "WorldTestRoom.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/LogCapture.h"
#include "platform/room/RoomTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{

using Zarnok::PlayersManager;
using Zarnok::Unit;

std::vector<platform::room::Player> PlayersWithActors(const std::vector<int32_t>& actors)
{
	std::vector<platform::room::Player> players;
	for (const int32_t actor : actors)
	{
		players.push_back({actor, std::to_string(actor), "", false, false, {}});
	}
	return players;
}

// Bot numbers start just above the highest actor and gaps are not reused: actors 1 and 3 leave 7 -
// 2 = 5 bots, numbered 4 to 8. The list need not be sorted: 4, 2 and 9 give four bots from 10.
TEST(PlayersManagerBots, SevenBotPlacesLessOneForEachPlayerAreAnnounced)
{
	struct Case
	{
		std::vector<int32_t> Actors;
		std::vector<int32_t> Bots;
	};
	for (const Case& testCase :
	     {Case{{1}, {2, 3, 4, 5, 6, 7}}, Case{{1, 3}, {4, 5, 6, 7, 8}}, Case{{1, 2, 3, 4, 5, 6}, {7}},
	      Case{{1, 2, 3, 4, 5, 6, 7}, {}}, Case{{4, 2, 9}, {10, 11, 12, 13}}})
	{
		EXPECT_EQ(PlayersManager::BotActorNumbers(PlayersWithActors(testCase.Actors)), testCase.Bots);
	}
}

// The second draw asks for six indices out of four names. Drawing without replacement runs out
// after four, so places 4 and 5 repeat places 0 and 1 instead of searching on without end.
TEST(PlayersManagerBots, NicknamesAreDrawnWithoutReplacementAndTheDrawEnds)
{
	platform::core::GlobalRandom::InitState(7);
	const std::vector<int32_t> five = PlayersManager::DrawNicknameIndices(5, 6);
	EXPECT_EQ(std::set<int32_t>(five.begin(), five.end()).size(), 5u);
	EXPECT_TRUE(std::ranges::all_of(five, [](int32_t index) { return index >= 0 && index < 6; }));

	// Fewer names than bots: every name is used, then the order repeats.
	const std::vector<int32_t> six = PlayersManager::DrawNicknameIndices(6, 4);
	ASSERT_EQ(six.size(), 6u);
	EXPECT_EQ(std::set<int32_t>(six.begin(), six.begin() + 4).size(), 4u);
	EXPECT_EQ(six[4], six[0]);
	EXPECT_EQ(six[5], six[1]);
}

class PlayersManagerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
	}

	WorldTest::WorldTestRoom room;
};

TEST_F(PlayersManagerTest, TheMastersBotsAreBuiltAlikeOnEveryClientFromTheirEquipment)
{
	WorldTest::Peer& master = room.PeerAt(0);
	WorldTest::Peer& other = room.PeerAt(1);
	// Every client equips the bot places with the same seeded draws.
	for (WorldTest::Peer* peer : {&master, &other})
	{
		peer->Activate();
		// Each peer starts its draws from the same generator state, so that the two storage tables
		// agree, which the armour comparison below needs.
		platform::core::GlobalRandom::InitState(77);
		peer->Players->GenerateBotsEquipment("Map_Outskirts", *peer->Storage);
	}
	master.Activate();
	ASSERT_TRUE(master.Manager.Channel().SendToServer(
		ZarnokProtocol::LevelInfoEvent{8, PlayersManager::MaxParticipants, true}));
	// Five bots are announced, yet only four spawn: with the two players they make the six units
	// waited for below.
	ASSERT_EQ(master.Players->SendBotInfosToServer("Map_Outskirts"), 5) << "seven places less two players";
	ASSERT_TRUE(room.Pump([&] { return master.Units->Units().size() == 6 && other.Units->Units().size() == 6; }));
	// A condition that stays false just lets more frames pass, so a late fifth bot would show in
	// the count.
	room.Pump([] { return false; }, 0.02f, 10);
	EXPECT_EQ(master.Units->Units().size(), 6u) << "the authority gives bots the free places of a full raid only";

	std::set<std::string> nicknames;
	for (size_t index = 2; index < 6; ++index)
	{
		const Unit& onMaster = *master.Units->Units()[index];
		// The copies are matched by view id, which both clients share for the same unit.
		const Unit* onOther = other.Units->TryGetUnit(onMaster.ViewId());
		ASSERT_NE(onOther, nullptr);
		EXPECT_EQ(onMaster.UnitType(), Unit::UnitAssignmentType::BotPlayer);
		EXPECT_EQ(onMaster.factionTag, Unit::FactionTags::Stalkers);
		EXPECT_EQ(onOther->NickName, onMaster.NickName);
		EXPECT_FALSE(onMaster.NickName.empty());
		nicknames.insert(onMaster.NickName);
		// The bots spawn lowest actor first: actors 3 to 6, each with the armour of its own equipment.
		const auto actor = static_cast<int32_t>(index) + 1;
		// The armour is followed from slot 2 to the item index, the item's id and its definition.
		// An empty slot holds -1, which the cast turns into a huge index that at() rejects, so
		// each bot must have armour.
		const auto& armorItem =
			master.Storage->items.at(static_cast<size_t>(master.Storage->playerEquipmentIds.at(actor)[2]));
		EXPECT_EQ(onMaster.Vitality()->CurrentArmor(), room.Definitions().BodyArmorDefDict.At(*armorItem.id)->Armor)
			<< "the body armour in the bot's equipment, " << *armorItem.id;
		EXPECT_EQ(onOther->Vitality()->CurrentArmor(), onMaster.Vitality()->CurrentArmor());
		EXPECT_TRUE(onMaster.IsMine()) << "the master runs the bots";
		EXPECT_FALSE(onOther->IsMine());
	}
	EXPECT_EQ(nicknames.size(), 4u);
	// Only people are players; their nick names are the room's.
	EXPECT_EQ(master.Players->TryGetUnit(other.Client.LocalActorNumber())->NickName, "peer2");
	EXPECT_EQ(other.Players->TryGetUnit(master.Client.LocalActorNumber())->NickName, "peer1");
	EXPECT_EQ(other.Players->TryGetUnit(3), nullptr);

	// A hit on a bot wears its armour down, and every client writes what is left into the bot's armour item.
	Unit& bot = *master.Units->Units()[2];
	Zarnok::CastDamageInfo hit;
	hit.Target = bot.Vitality();
	hit.DamageAmount = 50;
	ASSERT_TRUE(master.Vitality->TryCastDamage(hit));
	// Read after the cast but before any pumping: the wait below relies on the armour changing
	// only once the room has passed messages.
	const int32_t before = bot.Vitality()->CurrentArmor();
	ASSERT_TRUE(room.Pump([&] { return bot.Vitality()->CurrentArmor() != before; }));
	room.Pump([] { return false; }, 0.02f, 5);
	for (WorldTest::Peer* peer : {&master, &other})
	{
		const Unit* copy = peer->Units->TryGetUnit(bot.ViewId());
		ASSERT_NE(copy, nullptr);
		const int32_t armorIndex = peer->Storage->playerEquipmentIds.at(3)[2];
		// Some armour must be left, or the comparison below could pass with 0 on both sides
		// without any write.
		EXPECT_GT(copy->Vitality()->CurrentArmor(), 0);
		EXPECT_EQ(peer->Storage->items.at(static_cast<size_t>(armorIndex)).currentArmor,
		          copy->Vitality()->CurrentArmor());
	}
}

// The event is raised on the client whose own hero died, not on the one that only sees it die. The
// second suicide and the repeated order for a hero already dead must leave the count at 1.
TEST_F(PlayersManagerTest, TheLocalHerosDeathEndsTheRaidOnce)
{
	WorldTest::Peer& first = room.PeerAt(0);
	WorldTest::Peer& second = room.PeerAt(1);
	int ends[2] = {0, 0};
	first.Players->onLocalHeroDied.AddCallable([&ends](const Zarnok::DamageInfoValidated&) { ++ends[0]; });
	second.Players->onLocalHeroDied.AddCallable([&ends](const Zarnok::DamageInfoValidated&) { ++ends[1]; });
	second.Activate();
	second.Players->SuicideLocalHero();
	ASSERT_TRUE(room.Pump([&] { return first.Units->TryGetUnit(second.Controlled->ViewId())->Vitality()->IsDead(); }));
	second.Players->SuicideLocalHero();
	second.Vitality->OnDamageOrder({second.Controlled->ViewId(), -1, 0, 0, false, Zarnok::DamageSourceType::None});
	room.Pump([] { return false; }, 0.02f, 10);
	EXPECT_EQ(ends[1], 1);
	EXPECT_EQ(ends[0], 0);
	ASSERT_TRUE(second.Players->FatalLocalPlayerDamage().has_value());
	EXPECT_EQ(second.Players->FatalLocalPlayerDamage()->SourceType, Zarnok::DamageSourceType::None);
}

TEST_F(PlayersManagerTest, SpawnsNamingRowsOutOfRangeAreDropped)
{
	WorldTest::Peer& peer = room.PeerAt(0);
	peer.Activate();
	ZarnokProtocol::PlayerSpawnEvent spawn;
	spawn.actorNumber = 9;
	spawn.viewId = 9001;
	spawn.type = ZarnokProtocol::UnitAssignmentType::BotPlayer;
	spawn.vitalityData = {0, 100, 100, 0, 0, 1.0f};
	for (const auto& [unitIndex, nicknameIndex] : {std::pair{99, 0}, std::pair{-1, 0}, std::pair{0, 6}, std::pair{0, -2}})
	{
		spawn.unitDefIndex = unitIndex;
		spawn.botNicknameIndex = nicknameIndex;
		peer.Players->OnPlayerSpawnEvent(spawn);
		EXPECT_EQ(peer.Units->TryGetUnit(9001), nullptr) << unitIndex << " " << nicknameIndex;
	}
	// Unit index 0 is left over from the last pair, and 5 is the highest nickname index, as 6 was
	// refused above. The view id is still free because each earlier event was dropped.
	spawn.botNicknameIndex = 5;
	peer.Players->OnPlayerSpawnEvent(spawn);
	EXPECT_NE(peer.Units->TryGetUnit(9001), nullptr);
}

TEST_F(PlayersManagerTest, ARespawnRequestReachesTheMasterOnlyFromItsActorAndRespawnsNoOne)
{
	WorldTest::Peer& master = room.PeerAt(0);
	WorldTest::Peer& other = room.PeerAt(1);
	ASSERT_TRUE(master.Client.IsMasterClient());
	const size_t units = master.Units->Units().size();
	const int32_t actor = other.Client.LocalActorNumber();
	platform::core::LogCapture log;
	platform::core::GlobalRandom::InitState(11);
	other.Activate();
	EXPECT_TRUE(other.Manager.Channel().SendToMaster(ZarnokProtocol::PlayerRespawnRequest{actor}));
	// The true result only says that the request was sent; it is dropped later, with the warning
	// checked below.
	EXPECT_TRUE(
		other.Manager.Channel().SendToMaster(ZarnokProtocol::PlayerRespawnRequest{master.Client.LocalActorNumber()}))
		<< "a request in another player's name";
	room.Pump([] { return false; }, 0.02f, 10);
	// This value equals the first one after a reset to the same seed only if nothing was drawn in
	// between.
	const float drawn = platform::core::GlobalRandom::Value();
	platform::core::GlobalRandom::InitState(11);
	EXPECT_EQ(drawn, platform::core::GlobalRandom::Value()) << "nothing drawn from the shared generator";
	// The log line proves that the request arrived, so the unchanged unit counts are not due to a
	// lost message.
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Info,
	                         "actor " + std::to_string(actor) + " asks for a respawn; raids have none"));
	EXPECT_FALSE(log.Contains(platform::core::LogLevel::Info,
	                          "actor " + std::to_string(master.Client.LocalActorNumber()) + " asks for a respawn"))
		<< "the forged request is dropped by the channel";
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "'22-PlayerRespawnRequest' from actor"));
	EXPECT_EQ(master.Units->Units().size(), units) << "no one respawns";
	EXPECT_EQ(other.Units->Units().size(), units);
}

} // namespace
