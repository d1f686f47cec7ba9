#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zarnok
{

/// One storage: a fixed row of slots, each an item-table index or -1.
struct Storage
{
	int32_t id = 0;
	/// Maximum total weight in grams; 0 or less is unlimited.
	int32_t loadCapacity = 0;
	std::vector<int32_t> itemIndexes;
};

/// The raid's storages by id, with the transfer rules every client and the authority apply alike: a transfer is
/// checked whole and then applied, or refused and nothing changes. Ids below FirstAuthorityId are handed out on
/// the clients (the same ids on every client, in load order); the authority chooses the others. Main thread only.
class StorageTable
{
public:
	static constexpr int32_t MaxStorages = 512;
	static constexpr int32_t FirstAuthorityId = 256;
	/// Slot numbers travel as bytes.
	static constexpr int32_t MaxSlots = 256;
	static constexpr int32_t EmptySlot = -1;

	/// (storage id, slot) after each slot a transfer changes.
	using SlotChanged = std::function<void(int32_t storageId, int32_t slot)>;

	/// The next client-side id: 1, 2, ... up to FirstAuthorityId - 1. Asserts before it would reach the
	/// authority's ids: a reused id would replace a live storage and lose its items.
	int32_t AllocateClientId();

	/// Makes a storage of `slots` empty slots under `id`, replacing whatever was there. Asserts an id below
	/// MaxStorages and a slot count within [0, MaxSlots].
	Storage& Create(int32_t id, int32_t slots, int32_t loadCapacity);
	/// Sets the slots of a storage built elsewhere (a stash's rolled contents, a state report). Same asserts.
	Storage& Create(int32_t id, std::vector<int32_t> itemIndexes, int32_t loadCapacity);
	/// Gives a storage `slots` slots (slot i keeps its item) and a new load capacity. Refused, changing nothing, when
	/// the storage is missing, the count lies outside [0, MaxSlots] or an occupied slot would be cut off: a resize
	/// never loses an item.
	bool TryResize(int32_t id, int32_t slots, int32_t loadCapacity);
	/// Nullptr for an id outside the table or without a storage.
	Storage* Find(int32_t id);
	const Storage* Find(int32_t id) const;
	/// The storages in ascending id.
	std::vector<const Storage*> All() const;

	/// True when both storages exist, the slot lists pair up, every slot exists and, positions applied in order,
	/// each one moves an item (an empty source with an empty target is refused).
	bool IsValidTransfer(int32_t fromId, std::span<const uint8_t> fromSlots, int32_t toId,
	                     std::span<const uint8_t> toSlots) const;
	/// Applies a valid transfer position by position: the source item goes to the target slot, and the target's
	/// item, if any, comes back into the source slot. Reports the source slot, then the target slot, of each
	/// position. An invalid transfer changes nothing and gives false.
	bool TryApplyTransfer(int32_t fromId, std::span<const uint8_t> fromSlots, int32_t toId,
	                      std::span<const uint8_t> toSlots, const SlotChanged& onChanged = {});

	/// The slot pairs that move everything of `fromId` into `toId`: the lowest occupied source slots, in order, to
	/// the lowest empty target slots; nullopt when either storage is missing.
	struct SlotPairs
	{
		std::vector<uint8_t> from;
		std::vector<uint8_t> to;
	};
	std::optional<SlotPairs> AllItemsPairs(int32_t fromId, int32_t toId) const;

	/// 16 hex digits of a 64-bit FNV-1a hash over every storage in ascending id (id, slot count and slots, each a
	/// little-endian int32): where the items are, equal on every peer, so that processes can compare their tables
	/// through their logs. Load capacities are left out: only the clients keep them.
	std::string Digest() const;

private:
	std::array<std::optional<Storage>, MaxStorages> storages;
	int32_t lastClientId = 0;
};

} // namespace Zarnok
