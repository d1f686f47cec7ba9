/*
 * Checks what a raid's end sends to the shared logic and which items it keeps, on a room of two
 * peers. The fixture fills both storage tables and starts the heroes, and a manager is then
 * attached to one peer's controlled unit with a fixed clock and backpack. Damage, shots and the
 * starting ammo go in before RegisterResults, which succeeds once. A recorder acts as the command
 * executor, so the tests read the sent commands back by position and compare them with the
 * manager's own data.
 */
#include "match/world/MatchResultsManager.h"

#include "WorldTestRoom.h"
#include "match/net/protocol/CombatRecords.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityManager.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/CommandContainer.h"
#include "shared_logic/engine/Serializer.h"
#include "shared_logic/engine/core/CommandRecordId.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/CommonSettings.h"
#include "shared_logic/modules/CommandRecords.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <vector>

namespace
{

using TavrikLib::SharedLogicBase::CommandIdOf;
using TavrikLib::UniversalSerializer::Serializer;
using ZarnokProtocol::DamageOrder;
using ZarnokProtocol::DamageSourceType;

/// Keeps every command the match code sends, without running it.
class CommandRecorder final : public SharedLogicCommand::ICommandExecutor
{
public:
	// The recorder is the executor for as long as it lives. The destructor sets null again, so no
	// command can reach a destroyed object.
	CommandRecorder() { SharedLogicCommand::SetCommandExecutor(this); }
	~CommandRecorder() override { SharedLogicCommand::SetCommandExecutor(nullptr); }

	// Only the outer container is decoded here; the payload stays as bytes until Record is told
	// its type.
	std::any ExecuteCommand(std::vector<uint8_t> commandData) override
	{
		containers.push_back(Serializer::Implementation()->Deserialize<S::CommandContainer>(commandData));
		return {};
	}
	std::vector<int32_t> Ids() const
	{
		std::vector<int32_t> ids;
		for (const S::CommandContainer& container : containers)
		{
			ids.push_back(container.CommandId);
		}
		return ids;
	}
	// R must be the type of the command at that position, so the tests compare Ids first. An index
	// past the end makes at() throw.
	template <class R>
	R Record(size_t index) const
	{
		return Serializer::Implementation()->Deserialize<R>(*containers.at(index).CommandData);
	}

	std::vector<S::CommandContainer> containers;
};

class MatchResultsManagerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		settings.RankPointsOnDeath = 2;
		settings.RankPointsOnExtract = 15;
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		// The raid's table: the local player of peer 0 wears items 0, 1 and 2; items 3 and 4 are loot.
		for (size_t index = 0; index < 2; ++index)
		{
			Zarnok::StorageManager& storage = *room.PeerAt(index).Storage;
			storage.items = {{"Weapon_Pistol_Glock_Loot_1", 1, 1.0f, {}, {}, 0, 12},
			                 {"Melee_Knife", 7, 1.0f, {}, {}, 0, 0},
			                 {"Backpack_Small", 8, 1.0f, {}, {}, 0, 0},
			                 {"Loot_Watch", 4, 1.0f, {}, {}, 0, 0},
			                 {"Loot_Gold", 4, 1.0f, {}, {}, 0, 0}};
			// Four slots, with -1 for an empty one; the third, for body armour, is empty here, so
			// the lists checked later show what becomes of a -1.
			storage.playerEquipmentIds[room.PeerAt(index).Client.LocalActorNumber()] = {0, 1, -1, 2};
		}
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
	}

	// Adds a new component on each call, so a test calls it once for its peer. The backpack is
	// captured by value because the callback outlives this call; the settings are passed by
	// address and must outlive the manager.
	Zarnok::MatchResultsManager& ManagerOf(size_t index, std::vector<int32_t> backpack)
	{
		WorldTest::Peer& peer = room.PeerAt(index);
		peer.Activate();
		auto& manager = peer.Controlled->Object().AddComponent<Zarnok::MatchResultsManager>();
		Zarnok::MatchResultsManager::Dependencies dependencies;
		dependencies.Players = peer.Players;
		dependencies.Vitality = peer.Vitality;
		dependencies.Storage = peer.Storage;
		dependencies.Room = &peer.Client;
		dependencies.Settings = &settings;
		dependencies.NowTicks = [] { return int64_t{638'000'000'000'000'000}; };
		dependencies.HeroBackpackSlots = [backpack] { return backpack; };
		manager.Initialize(std::move(dependencies));
		return manager;
	}

	// Members are destroyed in reverse order: the room goes first, while the recorder and the
	// settings that the manager points to still exist.
	Zarnok::CommonSettings settings;
	CommandRecorder commands;
	WorldTest::WorldTestRoom room;
};

TEST_F(MatchResultsManagerTest, ADeathRegistersTheLostEquipmentOnceWithTheMercenaryCommandsFirst)
{
	Zarnok::MatchResultsManager& results = ManagerOf(0, {3, -1});
	WorldTest::Peer& peer = room.PeerAt(0);
	Zarnok::Unit* hero = peer.Controlled;
	Zarnok::Unit* other = nullptr;
	// This runs before the mob is spawned: the loop keeps the last unit that is not the hero,
	// which could otherwise be the mob.
	for (Zarnok::Unit* unit : peer.Units->Units())
	{
		other = unit != hero ? unit : other;
	}
	ASSERT_NE(other, nullptr);
	Zarnok::Unit& mob = peer.Units->Spawn(104, "Unit_Zombie", {3.0f, 0.0f, 0.0f}, platform::math::Quaternion::Identity());
	mob.SetUnitType(Zarnok::Unit::UnitAssignmentType::Mob, room.Definitions());
	room.RunFrame(0.02f);

	// The mob kills the other player: nobody scores; the other player kills the hero: it scores once.
	peer.Vitality->OnDamageOrder(DamageOrder{other->ViewId(), mob.ViewId(), 0, 0, false, DamageSourceType::MeleeWeapon});
	EXPECT_FALSE(results.Data().wasHit) << "another unit's hit";
	// The target comes first and the attacker second. The third number is the health left: 40 only
	// marks the hero as hit, and the 0 in the next order is the kill that raises the other
	// player's count to 1.
	peer.Vitality->OnDamageOrder(DamageOrder{hero->ViewId(), other->ViewId(), 40, 0, false, DamageSourceType::RangeWeapon});
	EXPECT_TRUE(results.Data().wasHit);
	peer.Vitality->OnDamageOrder(DamageOrder{hero->ViewId(), other->ViewId(), 0, 0, false, DamageSourceType::RangeWeapon});
	EXPECT_EQ(mob.playersKilled, 0);
	EXPECT_EQ(other->playersKilled, 1);
	EXPECT_EQ(hero->playersKilled, 0);

	results.SetInitialAmmo(0);
	ASSERT_TRUE(results.RegisterResults(false));
	peer.Storage->playerEquipmentIds[peer.Client.LocalActorNumber()][0] = 4; // the live slots change afterwards
	EXPECT_FALSE(results.RegisterResults(false)) << "once per raid";
	EXPECT_FALSE(results.RegisterResults(true));

	// The result goes last, after the acknowledged death and two new offers; the positions 1, 2
	// and 3 used below depend on this order.
	ASSERT_EQ(commands.Ids(), (std::vector<int32_t>{CommandIdOf<S::MercsModule_AcknowledgeMercenaryDead>(),
	                                                 CommandIdOf<S::MercsModule_RollAndAddMercOffer>(),
	                                                 CommandIdOf<S::MercsModule_RollAndAddMercOffer>(),
	                                                 CommandIdOf<S::MatchResultsModule_RegisterResult>()}));
	EXPECT_EQ(commands.Record<S::MercsModule_RollAndAddMercOffer>(1).type, Zarnok::MercOfferType::Premium);
	EXPECT_EQ(commands.Record<S::MercsModule_RollAndAddMercOffer>(2).type, Zarnok::MercOfferType::Free);
	EXPECT_EQ(commands.Record<S::MercsModule_RollAndAddMercOffer>(2).timestamp, 638'000'000'000'000'000);
	const auto sent = commands.Record<S::MatchResultsModule_RegisterResult>(3).resultData;
	ASSERT_TRUE(sent.has_value());
	EXPECT_EQ(*sent, results.Data());
	EXPECT_FALSE(sent->extracted);
	EXPECT_EQ(sent->rankPointsGained, 2);
	EXPECT_TRUE(sent->wasHit);
	EXPECT_TRUE(sent->usedAllArmor) << "no armour left";
	EXPECT_TRUE(sent->usedAllStartingAmmo) << "an empty magazine at spawn: 0 >= 0";
	EXPECT_FALSE(sent->usedRangedWeapon);
	EXPECT_EQ(sent->extractedEquipmentItemIds, (std::vector<int32_t>{0, 1, -1, 2})) << "a copy of the slots";
	// The backpack {3, -1} loses its empty slot here, while the equipment list keeps its -1
	// because there the position tells the slot.
	EXPECT_EQ(sent->extractedBackpackItemIds, (std::vector<int32_t>{3}));
	EXPECT_EQ(sent->startEquipmentItemIds, (std::vector<int32_t>{0, 1, -1, 2}));
	ASSERT_TRUE(sent->itemsInMatch.has_value());
	EXPECT_EQ(*sent->itemsInMatch, peer.Storage->items);
	EXPECT_EQ(results.PendingItems(), (std::vector<int32_t>{3, 0, 1, 2})) << "backpack, then equipment, no -1";
	EXPECT_TRUE(results.SavedItems().empty());

	// The end-of-match screen moves items to the drone; saving twice saves each once.
	results.RemovePendingItem(3);
	results.AddDronedItem(3);
	// The first save puts item 3 on the saved list; the second finds nothing new to add.
	results.SaveDronedItems();
	results.SaveDronedItems();
	EXPECT_EQ(results.SavedItems(), (std::vector<int32_t>{3}));
	EXPECT_EQ(results.PendingItems(), (std::vector<int32_t>{0, 1, 2}));
}

// Unlike a death, an extraction sends no mercenary commands, takes its points from
// RankPointsOnExtract and saves the backpack items at once, leaving nothing pending.
TEST_F(MatchResultsManagerTest, AnExtractionSavesTheBackpackAndSendsTheResultAlone)
{
	Zarnok::MatchResultsManager& results = ManagerOf(1, {3, -1, 4});
	// One shot against two starting rounds gives 1 >= 2, which is false, so usedAllStartingAmmo
	// stays unset although usedRangedWeapon is set.
	results.SetInitialAmmo(2);
	results.OnPlayerShot();
	results.OnPlayerMelee();
	ASSERT_TRUE(results.RegisterResults(true));
	ASSERT_EQ(commands.Ids(), (std::vector<int32_t>{CommandIdOf<S::MatchResultsModule_RegisterResult>()}));
	const auto sent = commands.Record<S::MatchResultsModule_RegisterResult>(0).resultData;
	ASSERT_TRUE(sent.has_value());
	EXPECT_TRUE(sent->extracted);
	EXPECT_EQ(sent->rankPointsGained, 15);
	EXPECT_TRUE(sent->usedRangedWeapon);
	EXPECT_FALSE(sent->usedAllStartingAmmo) << "one of two rounds fired";
	EXPECT_TRUE(sent->usedMeleeWeapon);
	EXPECT_FALSE(sent->wasHit);
	EXPECT_EQ(sent->extractedBackpackItemIds, (std::vector<int32_t>{3, 4}));
	EXPECT_EQ(results.SavedItems(), (std::vector<int32_t>{3, 4}));
	EXPECT_TRUE(results.PendingItems().empty());
}

} // namespace
