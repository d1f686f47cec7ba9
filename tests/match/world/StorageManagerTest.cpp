#include "match/world/StorageManager.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/room/RoomTypes.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <map>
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
	const std::map<int32_t, std::vector<uint8_t>> published{
		{1, Equipment({{"Rifle", 1, 1.0f, {}, {}, 0, 30}, {"Knife", 7, 1.0f, {}, {}, 0, 0}, {}, {}})},
		{2, Equipment({{"Pistol", 1, 1.0f, {}, {}, 0, 12}, {"Bat", 7, 1.0f, {}, {}, 0, 0},
		               {"BodyArmor_Light", 6, 1.0f, {}, {}, 20, 0}, {"Backpack_Sport", 8, 0.5f, {}, {}, 0, 0}})},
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

} // namespace
