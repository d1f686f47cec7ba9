/*
 * Exercises CheckEquipment with encoded item arrays and compares both the verdict and the wording
 * of the refusal. One test starts from a valid four-slot set, changes it per case and encodes it;
 * the other hands over raw bytes that are broken before any record can be judged. Both go through
 * Passes, which supplies the same item definitions each time, so a case differs only in its bytes.
 */
#include "servers/room/authority/EquipmentCheck.h"

#include "match/net/protocol/SharedRecords.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace servers::room::authority
{
namespace
{

using ZarnokProtocol::RangeWeaponModuleData;
using ZarnokProtocol::StorageItemData;

// Full durability is the highest accepted value: 1.0 passes within the full set, while 1.01 is
// refused in the cases below.
StorageItemData Item(const char* id, uint8_t type)
{
	StorageItemData item;
	item.id = id;
	item.type = type;
	item.durabilityPercent = 1.0f;
	return item;
}

/// A full set as the client publishes it: rifle with a module, knife, armour, backpack.
std::vector<StorageItemData> FullSet()
{
	// The order is the slot order: ranged weapon, melee weapon, body armour, backpack. The cases
	// address slots by these indexes, so reordering the items would break them.
	std::vector<StorageItemData> items = {Item("Weapon_Rifle_AK-47_Shop", 1), Item("Melee_Knife", 7),
	                                      Item("BodyArmor_Light", 6), Item("Backpack_Bag", 8)};
	items[0].weaponModules = std::vector<RangeWeaponModuleData>{{3, std::vector<int32_t>{1, 2}}};
	items[0].passiveBuffsDefsIndexes = std::vector<int32_t>{0};
	items[2].currentArmor = 80;
	return items;
}

/// The item definitions the sets above name, and one of each slot's type more.
RaidLimits KnownItems()
{
	RaidLimits limits;
	// The id of 64 letters is defined so that the 64-byte case passes the lookup and tests the
	// length alone. The watch has type 4, which none of the four slots takes.
	limits.ItemTypes = {{"Weapon_Rifle_AK-47_Shop", 1}, {"Melee_Knife", 7},        {"BodyArmor_Light", 6},
	                    {"BodyArmor_Full", 6},          {"Backpack_Bag", 8},       {std::string(64, 'k'), 7},
	                    {"Sellable_Gold_Watch", 4},     {"Weapon_Smg_MP5_Shop", 1}};
	return limits;
}

bool Passes(const std::vector<uint8_t>& bytes, std::string& reason)
{
	// Text left by an earlier call could otherwise satisfy the search for the expected words.
	reason.clear();
	return CheckEquipment(bytes, KnownItems(), reason);
}

TEST(EquipmentCheck, RecordsThatFitTheirSlotsPassAndEveryFaultIsNamed)
{
	struct Case
	{
		const char* Name;
		std::function<void(std::vector<StorageItemData>&)> Change;
		// A part of the message is enough, so wording around it may change.
		const char* Reason; // empty: passes
	};
	// Type faults come in two forms. Replacing the whole record changes the type it claims, as
	// with armour of type 6 in the backpack slot. Changing only the id keeps the claimed type: the
	// rifle record still says 1 when it names Melee_Knife, and the refusal reports type 7 from the
	// definitions.
	const std::vector<Case> cases = {
		{"full set", [](auto&) {}, ""},
		{"no armour, default backpack",
	     [](auto& items)
	     {
			 // A default record means an empty slot, which armour and backpack may have but the
			 // two weapon slots may not.
			 items[2] = StorageItemData{};
			 items[3] = StorageItemData{};
		 },
	     ""},
		{"three records", [](auto& items) { items.pop_back(); }, "3 records, not 4"},
		{"five records", [](auto& items) { items.push_back(StorageItemData{}); }, "5 records, not 4"},
		{"no ranged weapon", [](auto& items) { items[0] = StorageItemData{}; }, "ranged weapon needs an item"},
		{"no melee weapon", [](auto& items) { items[1] = StorageItemData{}; }, "melee weapon needs an item"},
		{"armour in the backpack slot", [](auto& items) { items[3] = Item("BodyArmor_Full", 6); },
	     "backpack holds item type 6"},
		{"slots swapped", [](auto& items) { std::swap(items[0], items[1]); }, "ranged weapon holds item type 7"},
		{"empty slot with a leftover type",
	     [](auto& items)
	     {
			 items[2] = StorageItemData{};
			 // The leftover type alone stops the record from counting as an empty slot, though the
			 // same record without it passes above.
			 items[2].type = 6;
		 },
	     "body armour needs an item"},
		{"empty id", [](auto& items) { items[1].id = ""; }, "id that is empty"},
		{"id with a space", [](auto& items) { items[1].id = "Melee Knife"; }, "not printable"},
		{"id of 65 bytes", [](auto& items) { items[1].id = std::string(65, 'k'); }, "too long"},
		{"id of 64 bytes", [](auto& items) { items[1].id = std::string(64, 'k'); }, ""},
		{"unknown item", [](auto& items) { items[0].id = "Weapon_Rifle_Gold"; }, "which no item definition has"},
		{"item ids are case sensitive", [](auto& items) { items[1].id = "melee_knife"; }, "no item definition"},
		{"knife claimed as a ranged weapon", [](auto& items) { items[0].id = "Melee_Knife"; },
	     "ranged weapon holds Melee_Knife of item type 7"},
		{"loot claimed as a backpack", [](auto& items) { items[3].id = "Sellable_Gold_Watch"; },
	     "backpack holds Sellable_Gold_Watch of item type 4"},
		{"another known rifle", [](auto& items) { items[0].id = "Weapon_Smg_MP5_Shop"; }, ""},
		{"durability above 1", [](auto& items) { items[0].durabilityPercent = 1.01f; }, "durability"},
		{"durability not a number", [](auto& items) { items[0].durabilityPercent = std::nanf(""); }, "durability"},
		{"negative ammunition", [](auto& items) { items[0].currentAmmo = -1; }, "ammunition outside"},
		{"armour at the limit", [](auto& items) { items[2].currentArmor = 10000; }, ""},
		{"armour above the limit", [](auto& items) { items[2].currentArmor = 10001; }, "armour or ammunition"},
		{"negative buff index", [](auto& items) { items[1].passiveBuffsDefsIndexes = std::vector<int32_t>{-1}; },
	     "bad buff list"},
		{"17 buffs", [](auto& items) { items[1].passiveBuffsDefsIndexes = std::vector<int32_t>(17, 0); },
	     "bad buff list"},
		{"modules on a melee weapon",
	     [](auto& items) {
			 // Index 1 is not negative, and the rifle in the full set carries a module, so it is
			 // the melee slot that makes this one bad.
			 items[1].weaponModules = std::vector<RangeWeaponModuleData>{{1, {}}};
		 },
	     "bad weapon modules"},
		{"nine modules", [](auto& items) { items[0].weaponModules = std::vector<RangeWeaponModuleData>(9); },
	     "bad weapon modules"},
		{"module with a negative index",
	     [](auto& items) {
			 items[0].weaponModules = std::vector<RangeWeaponModuleData>{{-2, {}}};
		 },
	     "bad weapon modules"},
	};
	for (const Case& testCase : cases)
	{
		// Each case gets a new set, so changes never carry over to the next one.
		std::vector<StorageItemData> items = FullSet();
		testCase.Change(items);
		std::string reason;
		const bool passed = Passes(Wire::Encode(items), reason);
		EXPECT_EQ(passed, std::string(testCase.Reason).empty()) << testCase.Name << ": " << reason;
		// Searching for an empty string finds it at position 0, so this holds for passing cases
		// whatever the reason says; for them the check above decides.
		EXPECT_NE(reason.find(testCase.Reason), std::string::npos) << testCase.Name << ": " << reason;
	}
}

TEST(EquipmentCheck, BytesThatAreNoSingleRecordArrayAreRefused)
{
	const std::vector<uint8_t> valid = Wire::Encode(FullSet());
	// One byte short, the array header still promises four records but the last cannot be read to
	// its end.
	std::vector<uint8_t> truncated(valid.begin(), valid.end() - 1);
	std::vector<uint8_t> trailing = valid;
	// A nil is a complete MessagePack value, so the array before it reads well and only the
	// leftover byte is at fault.
	trailing.push_back(0xC0);
	// One byte over the limit, 4097 in all. Its first byte alone would be an empty array, so the
	// expected text also shows that size is reported ahead of the record count.
	std::vector<uint8_t> oversized(MaxEquipmentBytes + 1, 0x90);
	// In MessagePack 0x90 is an empty array and 0x94 announces four elements, so the fourth case
	// has the right count and fails on its elements.
	const std::vector<std::pair<std::vector<uint8_t>, const char*>> cases = {
		{{}, "equipment: MessagePack read failed"},
		{{0xC0}, "equipment: MessagePack read failed"},
		{{0x90}, "0 records, not 4"},
		{{0x94, 0xC0, 0xC0, 0xC0, 0xC0}, "equipment: MessagePack read failed"}, // nil is no record
		{truncated, "equipment: MessagePack read failed"},
		{trailing, "bytes after the equipment array"},
		{oversized, "above 4096 bytes"},
	};
	for (const auto& [bytes, expected] : cases)
	{
		std::string reason;
		EXPECT_FALSE(Passes(bytes, reason)) << expected;
		EXPECT_NE(reason.find(expected), std::string::npos) << reason;
	}
	std::string reason;
	// The unchanged bytes pass, which ties the truncated and trailing refusals to the single byte
	// removed or added.
	EXPECT_TRUE(Passes(valid, reason)) << reason;
}

} // namespace
} // namespace servers::room::authority
