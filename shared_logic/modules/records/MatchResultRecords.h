#pragma once

#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The records of a raid's outcome. This header includes only record headers, so that command records can carry
/// MatchResultData without including the module.
namespace TavrikLib::SharedLogic::Modules
{

/// One module on a raid item's ranged weapon: [defIndex, passiveBuffsDefsIndexes]. The match protocol uses this
/// record as it is.
struct RangeWeaponModuleData
{
	/// Index into the weapon-module definitions (WeaponModuleDefs).
	int32_t defIndex = 0;
	std::optional<std::vector<int32_t>> passiveBuffsDefsIndexes;

	friend bool operator==(const RangeWeaponModuleData&, const RangeWeaponModuleData&) = default;
};
ZARNOK_WIRE_RECORD(RangeWeaponModuleData, ZARNOK_WIRE_KEY(0, defIndex), ZARNOK_WIRE_KEY(1, passiveBuffsDefsIndexes));
ZARNOK_WIRE_VALUE_RECORD(RangeWeaponModuleData);

/// One item of a raid's item table and of a player's equipment (room property "playerEquipment<n>"): [id, type,
/// durabilityPercent, weaponModules, passiveBuffsDefsIndexes, currentArmor, currentAmmo]. The match protocol uses
/// this record as it is, so the match code hands its table over unchanged. A value record: nil in its place fails
/// the read. Owns its lists: it is kept beyond the frame.
struct StorageItemData
{
	/// Item definition id.
	std::optional<std::string> id;
	/// The item's ItemType: 1 ranged weapon, 6 body armour, 7 melee weapon, 8 backpack can be equipped.
	uint8_t type = 0;
	float durabilityPercent = 0.0f;
	/// Modules installed on a ranged weapon; none for other items.
	std::optional<std::vector<RangeWeaponModuleData>> weaponModules;
	std::optional<std::vector<int32_t>> passiveBuffsDefsIndexes;
	int32_t currentArmor = 0;
	int32_t currentAmmo = 0;

	friend bool operator==(const StorageItemData&, const StorageItemData&) = default;
};
ZARNOK_WIRE_RECORD(StorageItemData, ZARNOK_WIRE_KEY(0, id), ZARNOK_WIRE_KEY(1, type),
                   ZARNOK_WIRE_KEY(2, durabilityPercent), ZARNOK_WIRE_KEY(3, weaponModules),
                   ZARNOK_WIRE_KEY(4, passiveBuffsDefsIndexes), ZARNOK_WIRE_KEY(5, currentArmor),
                   ZARNOK_WIRE_KEY(6, currentAmmo));
ZARNOK_WIRE_VALUE_RECORD(StorageItemData);

/// An item definition id with an amount: [id, amount]. Known to the record encoding; no state or command of the
/// shared logic carries it (the raid summary screens use it).
struct MatchResultItemData
{
	std::optional<std::string> id;
	int32_t amount = 0;

	friend bool operator==(const MatchResultItemData&, const MatchResultItemData&) = default;
};
ZARNOK_WIRE_RECORD(MatchResultItemData, ZARNOK_WIRE_KEY(0, id), ZARNOK_WIRE_KEY(1, amount));

/// The outcome of one raid, as the match code fills it. Every item id here is an index into itemsInMatch.
///
/// Wire: an array of 18 (header dc 00 12): keys 0..6, nil at 7..12, then 13..17. Keys 16 and 17 carry the raid
/// data the module needs to apply the result, so that a replay of the command gives the same profile; a reader
/// without them skips them, and a record written without them reads them as null.
struct MatchResultData
{
	/// Left through extraction; false for every other end.
	bool extracted = false;
	int32_t rankPointsGained = 0;
	bool usedRangedWeapon = false;
	bool usedAllStartingAmmo = false;
	bool usedMeleeWeapon = false;
	bool wasHit = false;
	bool usedAllArmor = false;
	/// The four equipment slots at the end (ranged, melee, armour, backpack); -1 for an empty slot.
	std::optional<std::vector<int32_t>> extractedEquipmentItemIds;
	/// Left null by the match code; not read.
	std::optional<std::vector<int32_t>> pendingItemIds;
	/// The backpack contents at the end, without -1 entries.
	std::optional<std::vector<int32_t>> extractedBackpackItemIds;
	/// The raid's whole item table; an item index is a position in it.
	std::optional<std::vector<StorageItemData>> itemsInMatch;
	/// The local player's four slots when the raid started (ranged, melee, armour, backpack) as item indexes, -1
	/// for an empty slot.
	std::optional<std::vector<int32_t>> startEquipmentItemIds;

	friend bool operator==(const MatchResultData&, const MatchResultData&) = default;
};
ZARNOK_WIRE_RECORD(MatchResultData, ZARNOK_WIRE_KEY(0, extracted), ZARNOK_WIRE_KEY(1, rankPointsGained),
                   ZARNOK_WIRE_KEY(2, usedRangedWeapon), ZARNOK_WIRE_KEY(3, usedAllStartingAmmo),
                   ZARNOK_WIRE_KEY(4, usedMeleeWeapon), ZARNOK_WIRE_KEY(5, wasHit), ZARNOK_WIRE_KEY(6, usedAllArmor),
                   ZARNOK_WIRE_KEY(13, extractedEquipmentItemIds), ZARNOK_WIRE_KEY(14, pendingItemIds),
                   ZARNOK_WIRE_KEY(15, extractedBackpackItemIds), ZARNOK_WIRE_KEY(16, itemsInMatch),
                   ZARNOK_WIRE_KEY(17, startEquipmentItemIds));

} // namespace TavrikLib::SharedLogic::Modules
