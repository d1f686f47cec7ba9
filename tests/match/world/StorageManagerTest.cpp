/*
 * Checks the storage of a raid in two parts: importing the equipment that players publish, and
 * moving items between shared storages. Import turns each actor's encoded records into one item
 * table plus four slots of item indexes. A transfer is only a request; the authority answers with
 * a notification, and each peer changes its slots and raises OnContentChanged when that arrives.
 * Both peers must therefore create the same storages in the same order, or the ids in a
 * notification would mean different things.
 */
#include "match/world/StorageManager.h"

#include "WorldTestRoom.h"
#include "match/net/protocol/CombatRecords.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/room/RoomTypes.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Zarnok::StorageManager;
using Item = StorageManager::StorageItemData;

std::vector<uint8_t> Equipment(const std::vector<Item>& records)
{
	return Wire::Encode(records);
}

TEST(StorageManager, EquipmentIsImportedByActorNumberWhateverTheListOrderAndBadValuesImportEmpty)
{
	// Actor 1 has two filled records, which become items 0 and 1 with -1 for the rest, and actor 2
	// fills items 2 to 5. Actor 3 has one record instead of four, actor 4 bytes that do not import
	// and actor 5 no entry at all, so they add nothing and the table ends at 6 items.
	const std::map<int32_t, std::vector<uint8_t>> published{
		{1, Equipment({{"Rifle", 1, 1.0f, {}, {}, 0, 30}, {"Knife", 7, 1.0f, {}, {}, 0, 0}, {}, {}})},
		{2, Equipment({{"Pistol", 1, 1.0f, {}, {}, 0, 12},
	                   {"Bat", 7, 1.0f, {}, {}, 0, 0},
	                   {"BodyArmor_Light", 6, 1.0f, {}, {}, 20, 0},
	                   {"Backpack_Sport", 8, 0.5f, {}, {}, 0, 0}})},
		{3, Equipment({{"Rifle", 1, 1.0f, {}, {}, 0, 30}})},
		{4, {0x94, 0xc0}},
	};
	const auto equipmentOf = [&published](int32_t actor) -> const std::vector<uint8_t>*
	{
		const auto found = published.find(actor);
		return found == published.end() ? nullptr : &found->second;
	};
	std::vector<std::vector<Item>> tables;
	std::vector<std::map<int32_t, StorageManager::EquipmentIds>> equipment;
	for (const std::vector<int32_t>& order : {std::vector<int32_t>{1, 2, 3, 4, 5}, std::vector<int32_t>{5, 3, 2, 4, 1}})
	{
		// A new app for each pass gives the second order an empty storage; the tables are copied
		// out before the app goes away.
		platform::core::HeadlessApp app;
		StorageManager& storage = platform::core::SceneObject::Create("Storage").AddComponent<StorageManager>();
		std::vector<platform::room::Player> players;
		for (const int32_t actor : order)
		{
			players.push_back({actor, "", "", false, false, {}});
		}
		storage.ImportPlayersEquipment(players, equipmentOf);
		tables.push_back(storage.items);
		equipment.push_back(storage.playerEquipmentIds);
	}
	EXPECT_EQ(tables[0], tables[1]);
	EXPECT_EQ(equipment[0], equipment[1]);
	ASSERT_EQ(tables[0].size(), 6u);
	EXPECT_EQ(tables[0][2].id, "Pistol");
	EXPECT_EQ(equipment[0].at(1), (StorageManager::EquipmentIds{0, 1, -1, -1}));
	EXPECT_EQ(equipment[0].at(2), (StorageManager::EquipmentIds{2, 3, 4, 5}));
	for (const int32_t broken : {3, 4, 5})
	{
		EXPECT_EQ(equipment[0].at(broken), (StorageManager::EquipmentIds{-1, -1, -1, -1})) << broken;
	}
}

using Slots = std::vector<int32_t>;

/// Two peers (peer 0 the master) that built the same two storages during the load: storage 1 [0, 1, -1] and
/// storage 2 [-1, -1]; the master reported them to the authority before the heroes spawned.
class StorageTransferTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		for (size_t index = 0; index < 2; ++index)
		{
			Zarnok::StorageTable& storages = room.PeerAt(index).Storage->Storages();
			storages.Create(storages.AllocateClientId(), Slots{0, 1, -1}, -1);
			// This call passes a slot count instead of a list and gets two empty slots.
			storages.Create(storages.AllocateClientId(), 2, -1);
			room.PeerAt(index).Storage->OnContentChanged.AddCallable(
				[this, index](int32_t storage, int32_t slot)
				{ changes[index].push_back(std::to_string(storage) + ":" + std::to_string(slot)); });
		}
		ASSERT_TRUE(room.PeerAt(0).Storage->SendStoragesStateToServer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
	}

	Slots SlotsOf(size_t peer, int32_t storage)
	{
		return room.PeerAt(peer).Storage->Storages().Find(storage)->itemIndexes;
	}
	// The lists are never cleared, so count is the total since the start: each single move adds
	// two entries, one for each slot.
	bool WaitForChanges(size_t count)
	{
		return room.Pump([this, count] { return changes[0].size() >= count && changes[1].size() >= count; });
	}

	WorldTest::WorldTestRoom room;
	std::vector<std::string> changes[2];
};

TEST_F(StorageTransferTest, ARequestChangesNothingUntilTheAuthorityAnswersThenEveryPeerAppliesIt)
{
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(1, 0, 2, 1));
	EXPECT_EQ(SlotsOf(1, 1), (Slots{0, 1, -1}));
	ASSERT_TRUE(WaitForChanges(2));
	// Storage 1 now holds [-1, 1, -1] and storage 2 [-1, 0], so the one item left goes to the free
	// slot and gives [1, 0].
	ASSERT_TRUE(room.PeerAt(0).Storage->TransferAllItems(1, 2));
	ASSERT_TRUE(WaitForChanges(4));
	for (size_t peer = 0; peer < 2; ++peer)
	{
		EXPECT_EQ(SlotsOf(peer, 1), (Slots{-1, -1, -1})) << peer;
		EXPECT_EQ(SlotsOf(peer, 2), (Slots{1, 0})) << peer;
		EXPECT_EQ(changes[peer], (std::vector<std::string>{"1:0", "2:1", "1:1", "2:0"})) << peer;
	}
}

// The true results only mean that the requests went out. The valid request is sent after the bad
// ones, so once its answer is in, an answer to them should be in the lists too; the extra frames
// catch late ones.
TEST_F(StorageTransferTest, AnInvalidRequestGetsNoNotification)
{
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(1, 2, 2, 0));  // empty onto empty
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(1, 0, 2, 9));  // no such slot
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(1, 0, 40, 0)); // no such storage
	ASSERT_TRUE(room.PeerAt(1).Storage->TransferItem(1, 1, 2, 0));  // the marker: answered
	ASSERT_TRUE(WaitForChanges(2));
	room.Pump([] { return false; }, 0.02f, 20);
	for (size_t peer = 0; peer < 2; ++peer)
	{
		EXPECT_EQ(changes[peer], (std::vector<std::string>{"1:1", "2:0"})) << peer;
		EXPECT_EQ(SlotsOf(peer, 1), (Slots{0, -1, -1})) << peer;
		EXPECT_EQ(SlotsOf(peer, 2), (Slots{1, -1})) << peer;
	}
}

TEST(StorageManager, MalformedTransferNotificationsAreDroppedWhole)
{
	platform::core::HeadlessApp app;
	StorageManager& manager = platform::core::SceneObject::Create("Storage").AddComponent<StorageManager>();
	manager.Storages().Create(1, Slots{4, -1}, -1);
	manager.Storages().Create(2, Slots{-1}, -1);
	int changed = 0;
	manager.OnContentChanged.AddCallable([&changed](int32_t, int32_t) { ++changed; });
	std::vector<uint8_t> zero{0};
	std::vector<uint8_t> one{1};
	std::vector<uint8_t> pair{0, 1};
	std::vector<uint8_t> beyond{200};
	const auto slice = [](std::vector<uint8_t>& bytes)
	{ return ZarnokProtocol::MemorySlice<uint8_t>::Of(std::span<uint8_t>(bytes)); };
	// The entry with two source slots shows why the whole notification is dropped: its slot 0
	// alone could move item 4, but with only one target slot nothing may move.
	const std::vector<ZarnokProtocol::ItemsTransferNotification> malformed{
		{1, slice(zero), 3, slice(zero)},   // no storage 3 on this client
		{-5, slice(zero), 2, slice(zero)},  // negative id
		{1, slice(beyond), 2, slice(zero)}, // slot beyond the source
		{1, slice(pair), 2, slice(zero)},   // lengths differ
		{1, slice(one), 2, slice(zero)},    // empty onto empty
		{1, {}, 2, slice(zero)},            // no source slots
	};
	for (const ZarnokProtocol::ItemsTransferNotification& notification : malformed)
	{
		manager.OnItemsTransferNotification(notification);
	}
	EXPECT_EQ(changed, 0);
	EXPECT_EQ(manager.Storages().Find(1)->itemIndexes, (Slots{4, -1}));
	EXPECT_EQ(manager.Storages().Find(2)->itemIndexes, (Slots{-1}));
	// The same manager then accepts a valid notification: item 4 moves from slot 0 of storage 1 to
	// slot 0 of storage 2, with one change for each slot.
	manager.OnItemsTransferNotification({1, slice(zero), 2, slice(zero)});
	EXPECT_EQ(manager.Storages().Find(2)->itemIndexes, (Slots{4}));
	EXPECT_EQ(changed, 2);
}

} // namespace
