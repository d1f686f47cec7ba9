#pragma once

// Records carried inside other match records. Every match record is a value record: an array of its members in key
// order (fixarray header 0x90 + count), never nil; readers skip elements past the last key and leave members whose
// element is missing at zero.

#include "match/net/protocol/MemoryFormatters.h"
#include "shared_logic/modules/records/MatchResultRecords.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZarnokProtocol
{

/// A unit's health and armour at spawn.
struct VitalityData
{
	int32_t armorDefIndex = 0;
	int32_t maxHealth = 0;
	int32_t currentHealth = 0;
	/// Also the unit's maximum armour when applied; 0 without body armour.
	int32_t currentArmor = 0;
	/// Percent of each hit that the armour takes.
	int32_t armorDamageReduction = 0;
	/// Fraction; 1.0 for players and bots, 0 for monsters.
	float armorDurabilityPercent = 0.0f;

	friend bool operator==(const VitalityData&, const VitalityData&) = default;
};
ZARNOK_WIRE_RECORD(VitalityData, ZARNOK_WIRE_KEY(0, armorDefIndex), ZARNOK_WIRE_KEY(1, maxHealth),
                   ZARNOK_WIRE_KEY(2, currentHealth), ZARNOK_WIRE_KEY(3, currentArmor),
                   ZARNOK_WIRE_KEY(4, armorDamageReduction), ZARNOK_WIRE_KEY(5, armorDurabilityPercent));

/// The loot a monster carries.
struct LootData
{
	int32_t storageId = 0;
	int32_t aidKits = 0;
	/// Ammunition per ammunition type; frame-arena elements.
	FrameArray<int32_t> ammo;
	int32_t currencyHardCount = 0;

	friend bool operator==(const LootData&, const LootData&) = default;
};
ZARNOK_WIRE_RECORD(LootData, ZARNOK_WIRE_KEY(0, storageId), ZARNOK_WIRE_KEY(1, aidKits), ZARNOK_WIRE_KEY(2, ammo),
                   ZARNOK_WIRE_KEY(3, currencyHardCount));

// The raid's item records are the shared logic's: a raid result carries them into a command unchanged.
using TavrikLib::SharedLogic::Modules::RangeWeaponModuleData;
using TavrikLib::SharedLogic::Modules::StorageItemData;

/// One storage of the map (event code 5, only sent inside MapStorageInfoEvent). Owns its slots: a map's storages
/// together can exceed a frame arena.
struct StorageInfo
{
	int32_t id = 0;
	/// Item index per slot, -1 for an empty slot.
	std::optional<std::vector<int32_t>> items;

	friend bool operator==(const StorageInfo&, const StorageInfo&) = default;
};
ZARNOK_WIRE_RECORD(StorageInfo, ZARNOK_WIRE_KEY(0, id), ZARNOK_WIRE_KEY(1, items));
ZARNOK_WIRE_VALUE_RECORD(StorageInfo);

/// A unit's movement state as its owner publishes it in the view's serialisation stream (no event code).
struct PackedUnitSyncData
{
	int16_t moveDirectionAngle = 0;
	int16_t lookDirectionAngle = 0;
	int16_t x = 0;
	int16_t z = 0;
	int16_t lookAngularSpeed = 0;
	uint8_t moveMagnitude = 0;
	uint8_t speed = 0;
	uint8_t gaz = 0;
	bool isLookingAround = false;

	friend bool operator==(const PackedUnitSyncData&, const PackedUnitSyncData&) = default;
};
ZARNOK_WIRE_RECORD(PackedUnitSyncData, ZARNOK_WIRE_KEY(0, moveDirectionAngle), ZARNOK_WIRE_KEY(1, lookDirectionAngle),
                   ZARNOK_WIRE_KEY(2, x), ZARNOK_WIRE_KEY(3, z), ZARNOK_WIRE_KEY(4, lookAngularSpeed),
                   ZARNOK_WIRE_KEY(5, moveMagnitude), ZARNOK_WIRE_KEY(6, speed), ZARNOK_WIRE_KEY(7, gaz),
                   ZARNOK_WIRE_KEY(8, isLookingAround));

/// A quantised ground position (no event code).
struct EncodedPosition
{
	int16_t x = 0;
	int16_t z = 0;

	friend bool operator==(const EncodedPosition&, const EncodedPosition&) = default;
};
ZARNOK_WIRE_RECORD(EncodedPosition, ZARNOK_WIRE_KEY(0, x), ZARNOK_WIRE_KEY(1, z));

/// Holder of an array of StorageItemData, the form of the equipment room property (never sent). Its original name
/// has a leading double underscore, which C++ reserves.
struct Dummy
{
	std::optional<std::vector<StorageItemData>> items;

	friend bool operator==(const Dummy&, const Dummy&) = default;
};
ZARNOK_WIRE_RECORD(Dummy, ZARNOK_WIRE_KEY(0, items));

} // namespace ZarnokProtocol
