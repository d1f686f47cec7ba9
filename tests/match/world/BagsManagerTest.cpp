/*
 * Runs two networked peers through the life of loot bags: storages are created when the heroes
 * start, items move between them, a death or a voluntary drop spawns a bag, and an emptied bag
 * disappears. Each peer has its own storages, containers and bags manager, and a request made on
 * one peer becomes visible on the other only after frames have been pumped. The tests therefore
 * act on one peer, wait for the effect, then compare both sides. Item ids identify the pieces: the
 * first hero owns 0 to 3 and the second 4 to 7.
 */
#include "match/world/BagsManager.h"

#include "WorldTestRoom.h"
#include "match/net/protocol/CombatRecords.h"
#include "match/world/LootContainersManager.h"
#include "match/world/PlayerStorages.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitStorages.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using WorldTest::SlotsOf;
using WorldTest::WorldTestRoom;
using Zarnok::StorageController;

constexpr float Frame = 0.05f;

/// Two peers whose heroes carry a pistol, a knife, light armour and a small backpack (imported alike on both),
/// with the players' storages, loot containers and bags on each.
class BagsManagerTest : public testing::Test
{
protected:
	// Builds the managers on both peers before the match starts, because the start is what gives
	// the heroes their storages. The loot containers come before the bags manager, which takes a
	// pointer to them.
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		for (size_t index = 0; index < 2; ++index)
		{
			WorldTest::Peer& peer = room.PeerAt(index);
			peer.Activate();
			// The 0.5 is the backpack's condition; it halves the 15 kg load limit to the 7500
			// checked in the first test.
			WorldTest::GiveHeroesEquipment(peer, "Backpack_Bag", 0.5f);
			platform::core::SceneObject& world = platform::core::SceneObject::Create("Loot");
			auto& storages = world.AddComponent<Zarnok::PlayerStorages>();
			storages.Initialize(*peer.Players, *peer.Storage, room.Definitions(), peer.Manager.Channel());
			containers[index] = &world.AddComponent<Zarnok::LootContainersManager>();
			containers[index]->Initialize(*peer.Storage, room.Definitions());
			bags[index] = &world.AddComponent<Zarnok::BagsManager>();
			bags[index]->Initialize({&peer.Client, &peer.Manager.Channel(), peer.Storage, containers[index],
			                         peer.Vitality, nullptr});
		}
		// The heroes start with 100 health and no armour points.
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		room.RunFrame(Frame);
	}

	/// The storages of the hero of actor (1 or 2) as peer sees them.
	const Zarnok::UnitStorages& StoragesOf(size_t peer, int32_t actor)
	{
		// Dereferences each step without a check, so it can be called only while that peer holds
		// the hero's unit with its storages component.
		return *room.PeerAt(peer).Players->TryGetUnit(actor)->Object().GetComponent<Zarnok::UnitStorages>();
	}

	WorldTestRoom room;
	Zarnok::LootContainersManager* containers[2] = {};
	Zarnok::BagsManager* bags[2] = {};
};

TEST_F(BagsManagerTest, EveryHeroGetsItsStoragesUnderTheAuthoritysIds)
{
	for (size_t peer = 0; peer < 2; ++peer)
	{
		for (int32_t actor = 1; actor <= 2; ++actor)
		{
			const Zarnok::UnitStorages& storages = StoragesOf(peer, actor);
			ASSERT_NE(storages.Equipment, nullptr);
			ASSERT_NE(storages.Backpack, nullptr);
			// Ids from this bound upward are the ones the authority hands out, so a smaller id
			// would mean a peer had made the storage by itself.
			EXPECT_GE(storages.Equipment->StorageId(), Zarnok::StorageTable::FirstAuthorityId);
			EXPECT_EQ(storages.Equipment->LoadCapacity(), 1000);
			// Four ids per actor in slot order: actor 1 gets 0, 1, 2, 3 and actor 2 gets 4, 5, 6,
			// 7.
			EXPECT_EQ(SlotsOf(*storages.Equipment), (std::vector<int32_t>{4 * actor - 4, 4 * actor - 3, 4 * actor - 2,
			                                                            4 * actor - 1}));
			EXPECT_EQ(storages.Backpack->RoomCapacity(), 6) << "the small backpack's slots";
			EXPECT_EQ(storages.Backpack->LoadCapacity(), 7500) << "15 kg at half condition";
			// Compared with the first peer's view. Transfers name storages by id, so a different
			// id on the other peer would make a request hit the wrong storage or none.
			EXPECT_EQ(storages.Backpack->StorageId(), StoragesOf(0, actor).Backpack->StorageId());
		}
	}
}

TEST_F(BagsManagerTest, AnotherPlayersStorageIsRefusedWithoutANotification)
{
	platform::core::LogCapture log;
	const StorageController& theirs = *StoragesOf(0, 2).Equipment;
	room.PeerAt(0).Activate();
	// The call returns true even though the item belongs to the other hero: ownership is not
	// judged here, and the refusal shows up later as a warning in the log.
	ASSERT_TRUE(room.PeerAt(0).Storage->TransferItem(theirs.StorageId(), 0, StoragesOf(0, 1).Backpack->StorageId(), 0));
	// A refusal gives no event to wait for, so the test lets 20 frames (one second) pass and then
	// checks that nothing changed.
	for (int frame = 0; frame < 20; ++frame)
	{
		room.RunFrame(Frame);
	}
	EXPECT_EQ(SlotsOf(*StoragesOf(1, 2).Equipment), (std::vector<int32_t>{4, 5, 6, 7})) << "nothing moved anywhere";
	EXPECT_EQ(StoragesOf(0, 1).Backpack->GetTotalOccupiedRoom(), 0);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "does not control"));

	room.PeerAt(1).Activate();
	// The same kind of move as above, this time asked by the owner. Item 4 is the first one of
	// actor 2, and its arrival is checked on the peer that did not ask.
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(StoragesOf(1, 2).Equipment->StorageId(), 0,
	                                                 StoragesOf(1, 2).Backpack->StorageId(), 0));
	ASSERT_TRUE(room.Pump([this] { return StoragesOf(0, 2).Backpack->GetItem(0) == 4; }, Frame, 40))
		<< "the owner moves its own items";
}

TEST_F(BagsManagerTest, ADeathGivesTwoBagsOnBothClientsAndAnEmptiedBagGoes)
{
	room.PeerAt(1).Activate();
	// Puts the pistol into the backpack, so that both storages hold something at the moment of
	// death and each has a reason to leave a bag.
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(StoragesOf(1, 2).Equipment->StorageId(), 0,
	                                                 StoragesOf(1, 2).Backpack->StorageId(), 3));
	// The move must have reached the other peer before the death; otherwise the bags could be
	// filled from the old layout.
	ASSERT_TRUE(room.Pump([this] { return StoragesOf(0, 2).Backpack->GetItem(3) == 4; }, Frame, 40));

	room.PeerAt(1).Players->SuicideLocalHero();
	ASSERT_TRUE(room.Pump([this] { return containers[0]->Lootables().size() == 2 && containers[1]->Lootables().size() == 2; },
	                      Frame, 60));
	// Ten more frames after the second bag appears, to catch a surplus bag that would arrive late.
	// The size is then asserted again.
	for (int frame = 0; frame < 10; ++frame)
	{
		room.RunFrame(Frame);
	}
	ASSERT_EQ(containers[0]->Lootables().size(), 2u) << "one bag for the equipment, one for the backpack";
	for (size_t peer = 0; peer < 2; ++peer)
	{
		const std::vector<Zarnok::Lootable*>& held = containers[peer]->Lootables();
		EXPECT_EQ(SlotsOf(*held[0]->Storage()).size(), 16u);
		// Items are packed from index 0: the hero's slots 1, 2 and 3 become 0, 1 and 2 in the bag.
		EXPECT_EQ(held[0]->Storage()->GetOcupiedIndexes(), (std::vector<uint8_t>{0, 1, 2})) << "the three left equipped";
		EXPECT_EQ(held[1]->Storage()->GetOcupiedIndexes(), (std::vector<uint8_t>{0}));
		EXPECT_EQ(held[1]->Storage()->GetItem(0), 4) << "the pistol from the backpack's slot 3";
		// Bags are compared by position in the list, so this also requires both peers to hold them
		// in the same order.
		EXPECT_EQ(held[0]->StorageId(), containers[0]->Lootables()[0]->StorageId());
		EXPECT_FALSE(StoragesOf(peer, 2).Equipment->HasAnyOccupiedSlot());
		EXPECT_FALSE(StoragesOf(peer, 2).Backpack->HasAnyOccupiedSlot());
	}

	room.PeerAt(0).Activate();
	// The id is copied out first, since the bag it is read from is gone by the time of the lookup
	// below.
	const int32_t pistolBag = containers[0]->Lootables()[1]->StorageId();
	ASSERT_TRUE(room.PeerAt(0).Storage->TransferAllItems(pistolBag, StoragesOf(0, 1).Backpack->StorageId()));
	ASSERT_TRUE(room.Pump([this] { return containers[0]->Lootables().size() == 1 && containers[1]->Lootables().size() == 1; },
	                      Frame, 40))
		<< "the emptied bag goes on both clients";
	EXPECT_EQ(containers[1]->TryGetLootable(pistolBag), nullptr);
	EXPECT_EQ(StoragesOf(1, 1).Backpack->GetItem(0), 4);
}

TEST_F(BagsManagerTest, AnItemDroppedFarFromAnyContainerGoesIntoANewBag)
{
	room.PeerAt(0).Activate();
	// Slot 1 holds the knife, while the backpack's slot 0 is empty. Two calls, yet just one bag
	// may result.
	bags[0]->TryDropItemVoluntarily(*StoragesOf(0, 1).Equipment, 1);
	bags[0]->TryDropItemVoluntarily(*StoragesOf(0, 1).Backpack, 0);
	ASSERT_TRUE(room.Pump([this] { return containers[1]->Lootables().size() == 1; }, Frame, 40)) << "the empty slot asks nothing";
	for (size_t peer = 0; peer < 2; ++peer)
	{
		const Zarnok::Lootable& bag = *containers[peer]->Lootables()[0];
		EXPECT_EQ(SlotsOf(*bag.Storage())[0], 1) << "the knife";
		EXPECT_EQ(bag.GetTransform().Position(), room.PeerAt(0).Controlled->GetTransform().Position());
		// The -1 marks the vacated slot; the other items keep their places rather than moving up.
		EXPECT_EQ(SlotsOf(*StoragesOf(peer, 1).Equipment), (std::vector<int32_t>{0, -1, 2, 3}));
	}
	EXPECT_EQ(containers[0]->Lootables().size(), 1u);
}

TEST_F(BagsManagerTest, AMalformedBagNotificationIsDropped)
{
	room.PeerAt(0).Activate();
	std::array<int32_t, 4> tooMuchAmmo{1, 2, 3, 4};
	std::array<int32_t, 3> negative{0, -5, 0};
	// The first two records are otherwise empty and fail on their ids, 5 and 512. Ids 300 to 302
	// lie between those and fail on another field: four ammo entries, a negative ammo entry, and a
	// negative number after the arrays.
	const ZarnokProtocol::CreateBagNotification bad[] = {
		{5, {}, {}, 0, 0},
		{512, {}, {}, 0, 0},
		{300, {}, ZarnokProtocol::FrameArray<int32_t>::Of(tooMuchAmmo), 0, 0},
		{301, {}, ZarnokProtocol::FrameArray<int32_t>::Of(negative), 0, 0},
		{302, {}, {}, -1, 0},
	};
	platform::core::LogCapture log;
	for (const auto& notification : bad)
	{
		bags[0]->OnCreateBagNotification(notification);
	}
	EXPECT_TRUE(containers[0]->Lootables().empty());
	EXPECT_EQ(room.PeerAt(0).Storage->Storages().Find(300), nullptr);
	// One warning per record: none is dropped silently, and none is reported twice.
	EXPECT_EQ(log.Count(platform::core::LogLevel::Warning), 5u);
}

} // namespace
