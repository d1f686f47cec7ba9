#include "match/world/UnitEquipmentChanges.h"

#include "WorldTestRoom.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/CombatRecords.h"
#include "match/world/BagsManager.h"
#include "match/world/LootContainersManager.h"
#include "match/world/Lootable.h"
#include "match/world/PlayerStorages.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitStorages.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using Slots = std::vector<int32_t>;
using WorldTest::SlotsOf;
using Zarnok::StorageController;

constexpr float Frame = 0.05f;
constexpr int32_t Stash = 1;
/// Item-table indices of the stash's items (after the two heroes' four items each).
constexpr int32_t Beretta = 8;
constexpr int32_t HeavyArmor = 9;
constexpr int32_t SmallBackpack = 10;
constexpr int32_t FirstLoot = 11;
constexpr int32_t LootCount = 8;

/// Two peers (peer 0 the master) whose heroes carry a pistol, a knife, light armour (20 points) and the sport
/// backpack (10 slots), with a stash of the map holding another pistol, heavy armour (50 points), the small
/// backpack at a tenth of its condition (6 slots, 1.5 kg) and eight 500 g loot items. The players' storages,
/// containers and bags run on each peer; each peer records the weapon changes it is told of.
class UnitEquipmentChangesTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		for (size_t index = 0; index < 2; ++index)
		{
			WorldTest::Peer& peer = room.PeerAt(index);
			peer.Activate();
			WorldTest::GiveHeroesEquipment(peer, "Backpack_Sport", 1.0f);
			auto& items = peer.Storage->items;
			items.push_back({"Weapon_Pistol_Glock_Loot_2", 1, 1.0f, {}, {}, 0, 5});
			items.push_back({"BodyArmor_Heavy", 6, 1.0f, {}, {}, 50, 0});
			items.push_back({"Backpack_Bag", 8, 0.1f, {}, {}, 0, 0});
			Slots stash{Beretta, HeavyArmor, SmallBackpack};
			for (int32_t loot = 0; loot < LootCount; ++loot)
			{
				stash.push_back(static_cast<int32_t>(items.size()));
				items.push_back({"SellableLoot_Nuts", 4, 1.0f, {}, {}, 0, 0});
			}
			Zarnok::StorageTable& storages = peer.Storage->Storages();
			ASSERT_EQ(storages.AllocateClientId(), Stash);
			storages.Create(Stash, stash, -1);

			platform::core::SceneObject& world = platform::core::SceneObject::Create("Loot");
			containers[index] = &world.AddComponent<Zarnok::LootContainersManager>();
			containers[index]->Initialize(*peer.Storage, room.Definitions());
			auto& bags = world.AddComponent<Zarnok::BagsManager>();
			bags.Initialize({&peer.Client, &peer.Manager.Channel(), peer.Storage, containers[index], peer.Vitality,
			                 nullptr});
			playerStorages[index] = &world.AddComponent<Zarnok::PlayerStorages>();
			playerStorages[index]->Initialize(*peer.Players, *peer.Storage, room.Definitions(),
			                                  peer.Manager.Channel(), withBags ? &bags : nullptr);
			peer.Players->onUnitEquipmentChanged.AddCallable(
				[this, index](Zarnok::Unit& unit, int32_t slot, int32_t item)
				{ weaponChanges[index].emplace_back(unit.ViewId(), slot, item); });
		}
		ASSERT_TRUE(room.PeerAt(0).Storage->SendStoragesStateToServer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		room.RunFrame(Frame);
	}

	Zarnok::Unit& HeroOf(size_t peer, int32_t actor) { return *room.PeerAt(peer).Players->TryGetUnit(actor); }
	const Zarnok::UnitStorages& StoragesOf(size_t peer, int32_t actor)
	{
		return *HeroOf(peer, actor).Object().GetComponent<Zarnok::UnitStorages>();
	}
	/// Peer 1 (actor 2) moves a stash slot into its hero's equipment slot.
	void Equip(uint8_t stashSlot, uint8_t equipmentSlot)
	{
		room.PeerAt(1).Activate();
		ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(Stash, stashSlot, StoragesOf(1, 2).Equipment->StorageId(),
		                                                 equipmentSlot));
	}
	bool BothSeeEquipmentSlot(int32_t slot, int32_t item)
	{
		return room.Pump([&]
		                 { return StoragesOf(0, 2).Equipment->GetItem(slot) == item &&
		                          StoragesOf(1, 2).Equipment->GetItem(slot) == item; },
		                 Frame, 60);
	}
	void Settle()
	{
		for (int frame = 0; frame < 20; ++frame)
		{
			room.RunFrame(Frame);
		}
	}

	/// Whether a smaller backpack's owner drops what does not fit (into a bag of the bags manager).
	bool withBags = true;
	WorldTest::WorldTestRoom room;
	Zarnok::LootContainersManager* containers[2] = {};
	Zarnok::PlayerStorages* playerStorages[2] = {};
	std::vector<std::tuple<int32_t, int32_t, int32_t>> weaponChanges[2];
};

TEST_F(UnitEquipmentChangesTest, AHeroWithoutABackpackGetsTheShippedDefaultOne)
{
	// Peer 1's hero swaps its backpack for the small one, then packs that away: the slot empties and the
	// shipped default backpack takes over on both peers.
	platform::core::LogCapture log;
	Equip(2, 3);
	ASSERT_TRUE(BothSeeEquipmentSlot(3, SmallBackpack));
	EXPECT_EQ(StoragesOf(0, 2).Backpack->RoomCapacity(), 6) << "an empty backpack resizes at once";
	room.PeerAt(1).Activate();
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(StoragesOf(1, 2).Equipment->StorageId(), 3,
	                                                 StoragesOf(1, 2).Backpack->StorageId(), 0));
	ASSERT_TRUE(BothSeeEquipmentSlot(3, -1));
	for (size_t peer = 0; peer < 2; ++peer)
	{
		const StorageController& backpack = *StoragesOf(peer, 2).Backpack;
		EXPECT_EQ(backpack.RoomCapacity(), 4) << "the pouch's four slots";
		EXPECT_EQ(backpack.LoadCapacity(), 10000);
		EXPECT_EQ(backpack.GetItem(0), SmallBackpack) << "the small backpack now sits in the pouch";
		EXPECT_EQ(room.PeerAt(peer).Storage->Storages().Find(Stash)->itemIndexes[2], 7) << "the sport one";
		EXPECT_EQ(room.PeerAt(peer).Storage->playerEquipmentIds.at(2)[3], -1);
	}
	EXPECT_FALSE(log.Contains(platform::core::LogLevel::Error, "Backpack"));
}

TEST_F(UnitEquipmentChangesTest, AValidatedMoveReArmsTheUnitOnEveryPeerAndARefusedOneNothing)
{
	const int32_t hero = HeroOf(0, 2).ViewId();
	const int32_t otherArmor = HeroOf(0, 1).Vitality()->CurrentArmor();
	// The master tries to arm the other player's hero: the authority refuses and nothing changes anywhere.
	room.PeerAt(0).Activate();
	ASSERT_TRUE(room.PeerAt(0).Storage->TransferItem(Stash, 0, StoragesOf(0, 2).Equipment->StorageId(), 0));
	Settle();
	for (size_t peer = 0; peer < 2; ++peer)
	{
		EXPECT_EQ(room.PeerAt(peer).Storage->playerEquipmentIds.at(2)[0], 4);
		EXPECT_TRUE(weaponChanges[peer].empty());
	}

	Equip(1, 2);
	ASSERT_TRUE(BothSeeEquipmentSlot(2, HeavyArmor));
	Equip(0, 0);
	ASSERT_TRUE(BothSeeEquipmentSlot(0, Beretta));
	for (size_t peer = 0; peer < 2; ++peer)
	{
		const Zarnok::VitalityComponent& vitality = *HeroOf(peer, 2).Vitality();
		EXPECT_EQ(vitality.CurrentArmor(), 50) << "the heavy armour's points";
		EXPECT_EQ(vitality.MaxArmor(), 50);
		EXPECT_EQ(vitality.CurrentHealth(), 100);
		EXPECT_EQ(vitality.ArmorDamageReduction(), 10) << "the reduction of the armour the hero spawned with stays";
		EXPECT_EQ(room.PeerAt(peer).Storage->playerEquipmentIds.at(2),
		          (Zarnok::StorageManager::EquipmentIds{Beretta, 5, HeavyArmor, 7}));
		EXPECT_EQ(weaponChanges[peer], (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{hero, 0, Beretta}}));
		EXPECT_EQ(SlotsOf(*StoragesOf(peer, 2).Equipment), (Slots{Beretta, 5, HeavyArmor, 7}));
		EXPECT_EQ(HeroOf(peer, 1).Vitality()->CurrentArmor(), otherArmor) << "the other hero keeps its armour";
	}

	// Armour taken off leaves the hero without armour points.
	room.PeerAt(1).Activate();
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(StoragesOf(1, 2).Equipment->StorageId(), 2,
	                                                 StoragesOf(1, 2).Backpack->StorageId(), 0));
	ASSERT_TRUE(BothSeeEquipmentSlot(2, -1));
	EXPECT_EQ(HeroOf(0, 2).Vitality()->CurrentArmor(), 0);
	EXPECT_EQ(HeroOf(1, 2).Vitality()->MaxArmor(), 0);
}

TEST_F(UnitEquipmentChangesTest, AnItemOfTheWrongTypeForItsSlotReArmsNothing)
{
	platform::core::LogCapture log;
	const int32_t armor = HeroOf(0, 2).Vitality()->CurrentArmor();
	Equip(3, 1); // loot into the melee slot: the authority does not know item types
	ASSERT_TRUE(BothSeeEquipmentSlot(1, FirstLoot));
	Equip(1, 0); // armour into the weapon slot
	ASSERT_TRUE(BothSeeEquipmentSlot(0, HeavyArmor));
	for (size_t peer = 0; peer < 2; ++peer)
	{
		EXPECT_TRUE(weaponChanges[peer].empty());
		EXPECT_EQ(HeroOf(peer, 2).Vitality()->CurrentArmor(), armor);
	}
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "because it is of a wrong type: 4"));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "because it is of a wrong type: 6"));
}

TEST_F(UnitEquipmentChangesTest, ASmallerBackpackDropsWhatItCannotHoldBeforeItShrinks)
{
	const StorageController& backpack1 = *StoragesOf(1, 2).Backpack;
	for (uint8_t loot = 0; loot < LootCount; ++loot)
	{
		room.PeerAt(1).Activate();
		ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(Stash, static_cast<uint8_t>(3 + loot),
		                                                 backpack1.StorageId(), loot));
	}
	ASSERT_TRUE(room.Pump([&] { return StoragesOf(0, 2).Backpack->GetTotalOccupiedRoom() == LootCount; }, Frame, 60));

	// The small backpack has 6 slots and holds 1.5 kg: slots 6 and 7 are cut off, and of the rest only three
	// 500 g items fit, so slots 3 to 7 go into one bag before the storage shrinks.
	Equip(2, 3);
	bool shrunkTooEarly = false;
	ASSERT_TRUE(room.Pump(
		[&]
		{
			for (size_t peer = 0; peer < 2; ++peer)
			{
				const StorageController& backpack = *StoragesOf(peer, 2).Backpack;
				shrunkTooEarly |= backpack.GetTotalOccupiedRoom() > 3 && backpack.RoomCapacity() < 10;
			}
			return StoragesOf(0, 2).Backpack->RoomCapacity() == 6 && StoragesOf(1, 2).Backpack->RoomCapacity() == 6;
		},
		Frame, 80));
	EXPECT_FALSE(shrunkTooEarly) << "a slot holding an item is never cut off";
	for (size_t peer = 0; peer < 2; ++peer)
	{
		const StorageController& backpack = *StoragesOf(peer, 2).Backpack;
		EXPECT_EQ(SlotsOf(backpack), (Slots{FirstLoot, FirstLoot + 1, FirstLoot + 2, -1, -1, -1}));
		EXPECT_EQ(backpack.LoadCapacity(), 1500);
		ASSERT_EQ(containers[peer]->Lootables().size(), 1u) << "one bag for everything dropped";
		std::vector<uint8_t> occupied = containers[peer]->Lootables()[0]->Storage()->GetOcupiedIndexes();
		Slots dropped;
		for (const uint8_t slot : occupied)
		{
			dropped.push_back(containers[peer]->Lootables()[0]->Storage()->GetItem(slot));
		}
		std::ranges::sort(dropped);
		EXPECT_EQ(dropped, (Slots{FirstLoot + 3, FirstLoot + 4, FirstLoot + 5, FirstLoot + 6, FirstLoot + 7}));
	}

	// The authority shrank its copy too: it refuses slot 8, so the pistol is still in the stash for slot 3.
	room.PeerAt(1).Activate();
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(Stash, 0, backpack1.StorageId(), 8));
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(Stash, 0, backpack1.StorageId(), 3));
	EXPECT_TRUE(room.Pump([&] { return StoragesOf(0, 2).Backpack->GetItem(3) == Beretta &&
	                                   StoragesOf(1, 2).Backpack->GetItem(3) == Beretta; },
	                      Frame, 40));
}

/// The same room, but nothing drops for a smaller backpack: the player makes room by hand.
class UnitEquipmentChangesByHandTest : public UnitEquipmentChangesTest
{
protected:
	UnitEquipmentChangesByHandTest() { withBags = false; }
};

TEST_F(UnitEquipmentChangesByHandTest, ASmallerBackpackWaitsUntilATransferAppliedWholeLeavesItRoom)
{
	const int32_t backpack = StoragesOf(1, 2).Backpack->StorageId();
	room.PeerAt(1).Activate();
	for (const auto& [stashSlot, backpackSlot] : {std::pair<uint8_t, uint8_t>{3, 0}, {4, 1}, {5, 6}})
	{
		ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(Stash, stashSlot, backpack, backpackSlot));
	}
	ASSERT_TRUE(room.Pump([&] { return StoragesOf(0, 2).Backpack->GetTotalOccupiedRoom() == 3; }, Frame, 60));
	Equip(2, 3);
	ASSERT_TRUE(BothSeeEquipmentSlot(3, SmallBackpack));
	Settle();
	EXPECT_EQ(StoragesOf(0, 2).Backpack->RoomCapacity(), 10) << "slot 6 still holds an item";
	EXPECT_TRUE(containers[0]->Lootables().empty());

	// One transfer empties slot 6 and then fills it again with the stash's pistol: the storage must not shrink
	// between its two moves.
	std::array<uint8_t, 2> from{6, 6};
	std::array<uint8_t, 2> to{3, 0};
	room.PeerAt(1).Activate();
	ASSERT_TRUE(room.PeerAt(1).Manager.Channel().SendToServer(ZarnokProtocol::ItemsTransferRequest{
		backpack, ZarnokProtocol::MemorySlice<uint8_t>::Of(from), Stash, ZarnokProtocol::MemorySlice<uint8_t>::Of(to)}));
	ASSERT_TRUE(room.Pump([&] { return StoragesOf(0, 2).Backpack->GetItem(6) == Beretta &&
	                                   StoragesOf(1, 2).Backpack->GetItem(6) == Beretta; },
	                      Frame, 60));
	for (size_t peer = 0; peer < 2; ++peer)
	{
		EXPECT_EQ(StoragesOf(peer, 2).Backpack->RoomCapacity(), 10);
		EXPECT_EQ(room.PeerAt(peer).Storage->Storages().Find(Stash)->itemIndexes[3], FirstLoot + 2);
	}

	room.PeerAt(1).Activate();
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(backpack, 6, Stash, 4));
	ASSERT_TRUE(room.Pump([&] { return StoragesOf(0, 2).Backpack->RoomCapacity() == 6 &&
	                                   StoragesOf(1, 2).Backpack->RoomCapacity() == 6; },
	                      Frame, 60))
		<< "room made: the small backpack takes over";
	EXPECT_EQ(SlotsOf(*StoragesOf(0, 2).Backpack), (Slots{FirstLoot, FirstLoot + 1, -1, -1, -1, -1}));
}

} // namespace
