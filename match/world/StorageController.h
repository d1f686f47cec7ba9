#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zarnok
{

class Definitions;
class StorageManager;
struct Storage;

/// Binds one storage of the match to a scene object (a unit's equipment or backpack, a loot container) and answers
/// questions about its live contents. Slots change only through the authority's notifications, which the storage
/// manager applies; the controller relays the changes of its storage. Main thread only.
class StorageController final : public platform::core::Component
{
public:
	/// Binds the storage of storageId; again for another id (pooled containers). Asserts that it exists.
	void Initialize(StorageManager& manager, const Definitions& definitions, int32_t storageId);
	bool IsInitialized() const { return manager != nullptr; }

	int32_t StorageId() const { return storageId; }
	int32_t RoomCapacity() const;
	int32_t LoadCapacity() const;
	bool InfiniteLoad() const { return LoadCapacity() <= 0; }
	/// The live slots: item-table indices, -1 empty.
	std::span<const int32_t> Items() const;

	int32_t GetTotalOccupiedRoom() const;
	/// Grams of the items in the occupied slots.
	int32_t GetTotalWeight() const;
	int32_t GetTotalValue() const;
	/// The lowest empty slot; none when full.
	std::optional<int32_t> TryGetEmptyIndex() const;
	bool HasAnyEmptySlot() const { return TryGetEmptyIndex().has_value(); }
	bool HasAnyOccupiedSlot() const { return GetTotalOccupiedRoom() > 0; }
	/// Asserts a valid slot ("invalid index <slot>").
	bool IsEmpty(int32_t slot) const;
	/// The slot's item-table index, -1 empty; asserts a valid slot.
	int32_t GetItem(int32_t slot) const;
	/// The occupied slots, ascending.
	std::vector<uint8_t> GetOcupiedIndexes() const;

	/// Grams of the item-table entry itemId.
	int32_t WeightOf(int32_t itemId) const;
	/// Whether item itemId may go into slot by weight: "InvalidIndex" for a slot outside the storage, "NoFreeLoad"
	/// when the load left is below the item's weight plus weightModifier; an unlimited storage takes anything. The
	/// slot being free is not checked.
	bool InsertValid(int32_t slot, int32_t itemId, std::string& errorCode, int32_t weightModifier = 0) const;

	/// (this, slot) after an applied notification changed one of its slots.
	Event<StorageController&, int32_t> onContentChanged;

protected:
	void OnDestroy() override;

private:
	const Storage& Bound() const;
	int32_t ValueOf(int32_t itemId) const;
	void Unsubscribe();

	StorageManager* manager = nullptr;
	/// Subscribed to; a scene's teardown may destroy it first.
	platform::core::Handle<StorageManager> managerHandle;
	const Definitions* definitions = nullptr;
	int32_t storageId = -1;
	Event<int32_t, int32_t>::Handler changedHandler;
};

} // namespace Zarnok
