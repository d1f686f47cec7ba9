/*
 * Exercises the authority that decides who may fill, move and bag the items of a room's storages.
 * Each test starts from two heroes with reported storages and one stash of the map, then sends
 * requests as a given sender. An accepted request returns an empty string and a refused one
 * returns some text, so the tests compare with "" and check the table to see what really moved.
 * Control and life come from two callbacks of the fixture, which lets a test kill a unit by adding
 * its id to a set.
 */
#include "servers/room/authority/StorageAuthority.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace
{

using servers::room::authority::StorageAuthority;
using ZarnokProtocol::CreateBagRequest;
using ZarnokProtocol::FrameArray;
using ZarnokProtocol::ItemsTransferRequest;
using ZarnokProtocol::MemorySlice;
using ZarnokProtocol::UpdateStorageContentEvent;

constexpr int32_t Master = 1;
constexpr int32_t Other = 2;
/// The units: 1001 is the master's hero, 2001 the other player's.
constexpr int32_t MasterHero = 1001;
constexpr int32_t OtherHero = 2001;

class StorageAuthorityTest : public testing::Test
{
protected:
	// Every unit gets a pair of storages: the first is reported with four slots (the equipment),
	// the second with six empty ones (the backpack). -1 marks an empty slot. These reports use up
	// the one equipment report of both heroes, which later tests rely on.
	StorageAuthorityTest()
	{
		masterIds = *authority.AllocateUnitStorages(MasterHero);
		otherIds = *authority.AllocateUnitStorages(OtherHero);
		EXPECT_EQ(authority.ApplyContentReport(Master, {masterIds.first, std::vector<int32_t>{0, 1, 2, -1}}), "");
		EXPECT_EQ(authority.ApplyContentReport(Master, {masterIds.second, std::vector<int32_t>(6, -1)}), "");
		EXPECT_EQ(authority.ApplyContentReport(Other, {otherIds.first, std::vector<int32_t>{3, 4, 5, -1}}), "");
		EXPECT_EQ(authority.ApplyContentReport(Other, {otherIds.second, std::vector<int32_t>(6, -1)}), "");
		authority.Table().Create(1, std::vector<int32_t>{6, -1}, -1); // a stash of the map
	}

	std::string Transfer(int32_t sender, int32_t from, uint8_t fromSlot, int32_t to, uint8_t toSlot)
	{
		// The request takes lists of slots for both sides, so a single move is sent as two lists
		// of one slot.
		std::array<uint8_t, 1> fromSlots{fromSlot};
		std::array<uint8_t, 1> toSlots{toSlot};
		return authority.ApplyTransfer(sender, {from, MemorySlice<uint8_t>::Of(fromSlots), to,
		                                        MemorySlice<uint8_t>::Of(toSlots)});
	}

	std::string Bag(int32_t sender, int32_t from, std::vector<uint8_t> slots, int32_t currency,
	                StorageAuthority::NewBag& bag)
	{
		// Ammo and aid kits stay zero here, so currency is the one loose value a caller can ask
		// for. The master flag follows from the sender.
		std::array<int32_t, 3> ammo{};
		return authority.ApplyBagRequest(sender, sender == Master,
		                                 {{}, from, MemorySlice<uint8_t>::Of(slots), FrameArray<int32_t>::Of(ammo), 0,
		                                  currency},
		                                 bag);
	}

	std::set<int32_t> dead;
	// A sender controls a unit when the unit's id divided by 1000 gives the sender: 1001 gives 1,
	// 2001 gives 2 and 3001 gives 3. Mob 100 gives 0, so no sender used here controls it. The
	// second callback looks at the set on each call, so a death counts from the next request on.
	StorageAuthority authority{[](int32_t sender, int32_t viewId) { return viewId / 1000 == sender; },
	                           [this](int32_t viewId) { return !dead.contains(viewId); }};
	std::pair<int32_t, int32_t> masterIds;
	std::pair<int32_t, int32_t> otherIds;
};

TEST_F(StorageAuthorityTest, UnitsGetTwoFreshIdsAndOneReportFromTheirController)
{
	// Ids start at 256 and go out in order of allocation, two for each unit.
	EXPECT_EQ(masterIds, (std::pair{256, 257}));
	EXPECT_EQ(otherIds, (std::pair{258, 259}));
	EXPECT_NE(authority.ApplyContentReport(Other, {otherIds.first, std::vector<int32_t>{0, 0, 0, 0}}), "")
		<< "reported once";
	const auto third = *authority.AllocateUnitStorages(3001);
	// A refused report does not use up the unit's one report: after a wrong sender and a wrong
	// slot count, the correct report for the same storage is still accepted below.
	EXPECT_NE(authority.ApplyContentReport(Master, {third.first, std::vector<int32_t>{7, -1, -1, -1}}), "")
		<< "the master does not control another player's hero";
	EXPECT_NE(authority.ApplyContentReport(3, {third.first, std::vector<int32_t>{7, -1, -1}}), "") << "four slots";
	// -1 is the lowest value a slot may hold.
	EXPECT_NE(authority.ApplyContentReport(3, {third.second, std::vector<int32_t>{-2}}), "");
	EXPECT_EQ(authority.ApplyContentReport(3, {third.first, std::vector<int32_t>{7, -1, -1, -1}}), "");
	EXPECT_NE(authority.ApplyContentReport(3, {1, std::vector<int32_t>{}}), "") << "a map storage is not a unit's";
}

TEST_F(StorageAuthorityTest, ANewBackpackIsTakenOnlyWhenEveryItemKeepsItsSlot)
{
	const int32_t backpack = otherIds.second;
	// Item 3 moves into backpack slot 4. From here a new backpack has to have at least five slots
	// and show item 3 in slot 4, with nothing in the others.
	ASSERT_EQ(Transfer(Other, otherIds.first, 0, backpack, 4), "");
	using Slots = std::vector<int32_t>;
	EXPECT_NE(authority.ApplyContentReport(Other, {backpack, Slots{-1, -1, -1, -1}}), "") << "slot 4 holds the pistol";
	EXPECT_NE(authority.ApplyContentReport(Other, {backpack, Slots{-1, -1, -1, -1, 3, 7}}), "")
		<< "a new slot must come empty";
	EXPECT_NE(authority.ApplyContentReport(Other, {backpack, Slots{-1, -1, 4, -1, -1}}), "") << "items stay put";
	EXPECT_NE(authority.ApplyContentReport(Master, {backpack, Slots{-1, -1, -1, -1, 3}}), "") << "not the owner";
	// This list matches what the equipment holds at this moment and is refused all the same,
	// unlike a backpack, which may be reported again.
	EXPECT_NE(authority.ApplyContentReport(Other, {otherIds.first, Slots{-1, 4, 5, -1}}), "")
		<< "the equipment is reported once";
	// The refused reports left both the size and the contents as they were.
	EXPECT_EQ(authority.Table().Find(backpack)->itemIndexes, (Slots{-1, -1, -1, -1, 3, -1}));

	// Five slots are enough because slot 5, the one that goes away, is empty.
	EXPECT_EQ(authority.ApplyContentReport(Other, {backpack, Slots{-1, -1, -1, -1, 3}}), "") << "a smaller one";
	EXPECT_NE(Transfer(Other, otherIds.first, 1, backpack, 5), "") << "the cut-off slot is gone";
	EXPECT_EQ(authority.ApplyContentReport(Other, {backpack, Slots{-1, -1, -1, -1, 3, -1, -1, -1, -1, -1}}), "")
		<< "a bigger one";
	EXPECT_EQ(authority.Table().Find(backpack)->itemIndexes.size(), 10u);
	// Slot 9 is the last of the ten, so the larger size really took effect.
	EXPECT_EQ(Transfer(Other, otherIds.first, 1, backpack, 9), "") << "the new slots take items";

	dead.insert(OtherHero);
	EXPECT_NE(authority.ApplyContentReport(Other, {backpack, Slots(10, -1)}), "") << "not for a dead unit";
}

TEST_F(StorageAuthorityTest, OnlyTheOwnerMovesItsUnitsItemsWhileItLives)
{
	EXPECT_NE(Transfer(Master, otherIds.first, 0, masterIds.second, 0), "") << "another player's equipment";
	EXPECT_NE(Transfer(Master, masterIds.second, 0, otherIds.second, 0), "") << "into another player's backpack";
	// Storage 1 belongs to no unit, so the check of the owner applies to the receiving side alone.
	EXPECT_EQ(Transfer(Other, 1, 0, otherIds.second, 2), "") << "anyone loots the map's stash";
	EXPECT_EQ(authority.Table().Find(otherIds.second)->itemIndexes[2], 6);
	EXPECT_NE(Transfer(Master, 1, 0, masterIds.second, 0), "") << "the stash is empty now";
	dead.insert(OtherHero);
	EXPECT_NE(Transfer(Other, otherIds.first, 0, otherIds.second, 0), "") << "a dead hero's items stay for its bags";
}

TEST_F(StorageAuthorityTest, BagsComeFromTheOwnersDropsAndTheMastersDead)
{
	StorageAuthority::NewBag bag;
	// Being the master is not enough while the hero lives.
	EXPECT_NE(Bag(Master, otherIds.first, {0}, 0, bag), "") << "a living hero's items are its owner's to drop";
	EXPECT_EQ(Bag(Other, otherIds.first, {1}, 0, bag), "");
	EXPECT_EQ(bag.storageId, 260);
	// Items are packed from the bag's first slot on, whatever slot they came from: item 4 leaves
	// slot 1 and lands in slot 0.
	EXPECT_EQ(bag.toSlots, (std::vector<uint8_t>{0}));
	EXPECT_EQ(authority.Table().Find(260)->itemIndexes[0], 4);
	EXPECT_EQ(authority.Table().Find(otherIds.first)->itemIndexes, (std::vector<int32_t>{3, -1, 5, -1}));

	// Death turns the rights round: the owner may no longer bag these items and the master now
	// may.
	dead.insert(OtherHero);
	EXPECT_NE(Bag(Other, otherIds.first, {0, 2}, 0, bag), "") << "only the master bags the dead";
	EXPECT_NE(Bag(Master, otherIds.first, {0, 2}, 5, bag), "") << "no loose currency in a hero's bag";
	// Slot 0 is valid and slot 1 is not. All slots have to be checked before the first item moves,
	// or item 3 would be gone from a refused request.
	EXPECT_NE(Bag(Master, otherIds.first, {0, 1}, 0, bag), "") << "slot 1 is empty";
	EXPECT_NE(Bag(Master, otherIds.first, {0, 0}, 0, bag), "") << "one slot twice";
	EXPECT_NE(Bag(Master, 1, {0}, 0, bag), "") << "no bags from the map's storages";
	EXPECT_EQ(authority.Table().Find(otherIds.first)->itemIndexes, (std::vector<int32_t>{3, -1, 5, -1}))
		<< "a refused bag moves nothing";
	EXPECT_EQ(Bag(Master, otherIds.first, {0, 2}, 0, bag), "");
	// The five refusals since bag 260 took no id.
	EXPECT_EQ(bag.storageId, 261) << "ids are never reused";
	// A bag has 16 slots even when it is made for two items.
	EXPECT_EQ(authority.Table().Find(261)->itemIndexes.size(), 16u);
	EXPECT_EQ(authority.Table().Find(otherIds.first)->itemIndexes, (std::vector<int32_t>{-1, -1, -1, -1}));
}

TEST_F(StorageAuthorityTest, ADeadMobsBagTakesItsRolledItemsAndTheLooseLootItWasSpawnedWithOnce)
{
	constexpr int32_t Mob = 100;
	constexpr int32_t EmptyMob = 101;
	authority.Table().Create(2, std::vector<int32_t>{8, -1, 9}, -1);   // the mob's rolled loot
	authority.Table().Create(3, std::vector<int32_t>(16, -1), -1);     // a mob that rolled nothing
	// Builds loose loot with rounds in the middle ammo slot alone, the same place that the
	// requests below use.
	const auto loose = [](int32_t rifle, int32_t aidKits)
	{ return Zarnok::LooseLoot{{0, rifle, 0}, aidKits, 0}; };
	// Ties the mob to the loot already in storage 2 and returns a new, empty equipment storage of
	// four slots. A mob takes one new id where a player's unit takes two, hence 260, 261 and 262.
	const std::optional<int32_t> equipment = authority.AllocateMobStorages(Mob, 2, loose(20, 1));
	ASSERT_TRUE(equipment.has_value());
	EXPECT_EQ(*equipment, 260);
	EXPECT_EQ(authority.Table().Find(*equipment)->itemIndexes, (std::vector<int32_t>{-1, -1, -1, -1}));
	ASSERT_TRUE(authority.AllocateMobStorages(EmptyMob, 3, loose(20, 0)).has_value());
	EXPECT_EQ(authority.AllocateMobStorages(102, 1, {}), 262) << "the map's stash stays everyone's";

	const auto mobBag = [this](int32_t from, std::vector<uint8_t> slots, std::array<int32_t, 3> ammo, int32_t aidKits,
	                           StorageAuthority::NewBag& bag)
	{
		return authority.ApplyBagRequest(Master, true,
		                                 {{}, from, MemorySlice<uint8_t>::Of(slots), FrameArray<int32_t>::Of(ammo),
		                                  aidKits, 0},
		                                 bag);
	};
	StorageAuthority::NewBag bag;
	EXPECT_NE(Transfer(Other, 2, 0, otherIds.second, 0), "") << "a living mob's loot is no stash";
	EXPECT_NE(mobBag(2, {0, 2}, {0, 20, 0}, 1, bag), "") << "the mob lives";
	dead.insert(Mob);
	dead.insert(EmptyMob);
	// What the mob was spawned with is the upper limit: 20 rounds and 1 aid kit. One more of
	// either refuses the whole request, items included.
	EXPECT_NE(mobBag(2, {0, 2}, {0, 21, 0}, 1, bag), "") << "more rounds than it carried";
	EXPECT_NE(mobBag(2, {0, 2}, {0, 20, 0}, 2, bag), "") << "more aid kits than it carried";
	EXPECT_NE(mobBag(2, {0, 2}, {0, -1, 0}, 1, bag), "") << "negative rounds";
	EXPECT_EQ(mobBag(2, {0, 2}, {0, 20, 0}, 1, bag), "");
	EXPECT_EQ(bag.loose, loose(20, 1));
	EXPECT_EQ(bag.fromSlots, (std::vector<uint8_t>{0, 2}));
	// Source slots 0 and 2 fill bag slots 0 and 1, so item 9 moves from slot 2 to slot 1.
	EXPECT_EQ(authority.Table().Find(bag.storageId)->itemIndexes[1], 9);
	EXPECT_NE(mobBag(2, {}, {0, 20, 0}, 0, bag), "") << "the loose loot was given once";

	// No slots are listed, since this mob rolled nothing; the 20 rounds are enough to justify a
	// bag.
	EXPECT_EQ(mobBag(3, {}, {0, 20, 0}, 0, bag), "") << "loose rounds alone make a bag";
	EXPECT_TRUE(bag.fromSlots.empty());
	EXPECT_EQ(bag.loose, loose(20, 0));
	EXPECT_NE(mobBag(3, {}, {0, 0, 0}, 0, bag), "") << "an empty bag";
}

TEST_F(StorageAuthorityTest, TheAuthoritysIdsRunOutWithoutWrapping)
{
	StorageAuthority::NewBag bag;
	int32_t made = 0;
	// The loop ends when the allocation returns no value, so it also shows that running out is
	// reported and not thrown.
	while (authority.AllocateUnitStorages(9000 + made))
	{
		++made;
	}
	// The fixture has used 256 to 259, which leaves 260 to 511: 252 ids, or 126 pairs. The pairs
	// use them up exactly, so not even a single id is left for a bag.
	EXPECT_EQ(made, (512 - 260) / 2);
	EXPECT_NE(Bag(Other, otherIds.first, {0}, 0, bag), "") << "no id left";
	// A bag that gets no id must leave the items where they were.
	EXPECT_EQ(authority.Table().Find(otherIds.first)->itemIndexes[0], 3);
}

} // namespace
