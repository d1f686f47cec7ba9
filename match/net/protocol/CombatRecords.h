#pragma once

// Match events of damage, heal, item transfer and bags. Slice members point into the frame arenas once decoded:
// a subscriber that keeps them past the frame copies them.

#include "match/net/protocol/MemoryFormatters.h"
#include "match/net/protocol/ProtocolEnums.h"
#include "platform/math/Vector3.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>

namespace ZarnokProtocol
{

/// Code 1, authority to clients: the outcome of a damage request.
struct DamageOrder
{
	int32_t targetPVID = 0;
	/// The dealer's view id, or an id that matches no entity.
	int32_t sourcePVID = 0;
	int32_t targetHealth = 0;
	int32_t targetArmor = 0;
	bool dmgIsCritical = false;
	DamageSourceType sourceType = DamageSourceType::None;

	friend bool operator==(const DamageOrder&, const DamageOrder&) = default;
};
ZARNOK_WIRE_RECORD(DamageOrder, ZARNOK_WIRE_KEY(0, targetPVID), ZARNOK_WIRE_KEY(1, sourcePVID),
                   ZARNOK_WIRE_KEY(2, targetHealth), ZARNOK_WIRE_KEY(3, targetArmor), ZARNOK_WIRE_KEY(4, dmgIsCritical),
                   ZARNOK_WIRE_KEY(5, sourceType));

/// Code 2, client to authority: damage the sender dealt.
struct DamageRequest
{
	int32_t targetPVID = 0;
	/// -1 when the damage has no dealer.
	int32_t sourcePVID = 0;
	/// Before armour, above 0.
	int32_t damageAmount = 0;
	/// Percent.
	int32_t armorPenetration = 0;
	bool dmgIsCritical = false;
	/// Two floats: the target's ground x and z when the damage was dealt.
	MemorySlice<float> targetPosition;
	DamageSourceType sourceType = DamageSourceType::None;

	friend bool operator==(const DamageRequest&, const DamageRequest&) = default;
};
ZARNOK_WIRE_RECORD(DamageRequest, ZARNOK_WIRE_KEY(0, targetPVID), ZARNOK_WIRE_KEY(1, sourcePVID),
                   ZARNOK_WIRE_KEY(2, damageAmount), ZARNOK_WIRE_KEY(3, armorPenetration),
                   ZARNOK_WIRE_KEY(4, dmgIsCritical), ZARNOK_WIRE_KEY(5, targetPosition),
                   ZARNOK_WIRE_KEY(6, sourceType));

/// Code 21, client to authority.
struct HealRequest
{
	int32_t targetPVID = 0;
	/// Above 0.
	int32_t healAmount = 0;

	friend bool operator==(const HealRequest&, const HealRequest&) = default;
};
ZARNOK_WIRE_RECORD(HealRequest, ZARNOK_WIRE_KEY(0, targetPVID), ZARNOK_WIRE_KEY(1, healAmount));

/// Code 20, authority to clients.
struct HealOrder
{
	int32_t targetPVID = 0;
	/// Health after the heal.
	int32_t targetHealth = 0;

	friend bool operator==(const HealOrder&, const HealOrder&) = default;
};
ZARNOK_WIRE_RECORD(HealOrder, ZARNOK_WIRE_KEY(0, targetPVID), ZARNOK_WIRE_KEY(1, targetHealth));

/// Code 3, client to authority: the item in source slot fromIndexes[i] goes to destination slot toIndexes[i].
/// Slot values and storage ids come from peers: receivers bounds-check them against their tables.
struct ItemsTransferRequest
{
	int32_t fromStorageID = 0;
	MemorySlice<uint8_t> fromIndexes;
	int32_t toStorageID = 0;
	/// As many as fromIndexes.
	MemorySlice<uint8_t> toIndexes;

	friend bool operator==(const ItemsTransferRequest&, const ItemsTransferRequest&) = default;
};
ZARNOK_WIRE_RECORD(ItemsTransferRequest, ZARNOK_WIRE_KEY(0, fromStorageID), ZARNOK_WIRE_KEY(1, fromIndexes),
                   ZARNOK_WIRE_KEY(2, toStorageID), ZARNOK_WIRE_KEY(3, toIndexes));

/// Code 4, authority to clients; the layout of ItemsTransferRequest. Receivers swap an item found in the
/// destination slot into the source slot, else empty the source slot.
struct ItemsTransferNotification
{
	int32_t fromStorageID = 0;
	MemorySlice<uint8_t> fromIndexes;
	int32_t toStorageID = 0;
	MemorySlice<uint8_t> toIndexes;

	friend bool operator==(const ItemsTransferNotification&, const ItemsTransferNotification&) = default;
};
ZARNOK_WIRE_RECORD(ItemsTransferNotification, ZARNOK_WIRE_KEY(0, fromStorageID), ZARNOK_WIRE_KEY(1, fromIndexes),
                   ZARNOK_WIRE_KEY(2, toStorageID), ZARNOK_WIRE_KEY(3, toIndexes));

/// Code 31, client to authority: a dropped bag.
struct CreateBagRequest
{
	platform::math::Vector3 position;
	int32_t fromStorageID = 0;
	MemorySlice<uint8_t> fromSlotIndexes;
	/// Ammunition per type (arrays of 3).
	FrameArray<int32_t> ammo;
	int32_t aidKits = 0;
	int32_t currencyHard = 0;

	friend bool operator==(const CreateBagRequest&, const CreateBagRequest&) = default;
};
ZARNOK_WIRE_RECORD(CreateBagRequest, ZARNOK_WIRE_KEY(0, position), ZARNOK_WIRE_KEY(1, fromStorageID),
                   ZARNOK_WIRE_KEY(2, fromSlotIndexes), ZARNOK_WIRE_KEY(3, ammo), ZARNOK_WIRE_KEY(4, aidKits),
                   ZARNOK_WIRE_KEY(5, currencyHard));

/// Code 32, authority to clients: the bag exists (receivers make a storage of 16 slots under storageId).
struct CreateBagNotification
{
	int32_t storageId = 0;
	platform::math::Vector3 position;
	FrameArray<int32_t> ammo;
	int32_t aidKits = 0;
	int32_t currencyHard = 0;

	friend bool operator==(const CreateBagNotification&, const CreateBagNotification&) = default;
};
ZARNOK_WIRE_RECORD(CreateBagNotification, ZARNOK_WIRE_KEY(0, storageId), ZARNOK_WIRE_KEY(1, position),
                   ZARNOK_WIRE_KEY(2, ammo), ZARNOK_WIRE_KEY(3, aidKits), ZARNOK_WIRE_KEY(4, currencyHard));

} // namespace ZarnokProtocol
