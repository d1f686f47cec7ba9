/*
 * Gives a scene object a read-only view of one storage, which is looked up by id in the manager's
 * table on each query instead of being cached. Totals are recomputed from the slots on each call,
 * going from slot to item table to definition. Initialize must run before the queries; it also
 * subscribes to the manager's slot changes, and those with this controller's id are passed on.
 */
#include "match/world/StorageController.h"

#include "libs/utils/D.h"
#include "match/world/StorageManager.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <algorithm>

namespace Zarnok
{

void StorageController::Initialize(StorageManager& storageManager, const Definitions& defs, int32_t boundId)
{
	D::Assert(storageManager.Storages().Find(boundId) != nullptr, "storage missing for " + Object().Name());
	// A rebind drops the previous subscription first. The callback compares with the current
	// storageId, so a leftover one would also match the new storage and raise each change twice.
	Unsubscribe();
	manager = &storageManager;
	managerHandle = &storageManager;
	definitions = &defs;
	storageId = boundId;
	changedHandler = manager->OnContentChanged.AddCallable(
		[this](int32_t changedId, int32_t slot)
		{
			if (changedId == storageId)
			{
				onContentChanged.Raise(*this, slot);
			}
		});
}

void StorageController::OnDestroy()
{
	Unsubscribe();
}

void StorageController::Unsubscribe()
{
	if (StorageManager* subscribed = managerHandle.Get())
	{
		subscribed->OnContentChanged.Remove(changedHandler);
	}
}

const Storage& StorageController::Bound() const
{
	D::Assert(manager != nullptr, "StorageController: used before Initialize");
	const Storage* storage = manager->Storages().Find(storageId);
	D::Assert(storage != nullptr, "storage missing for " + Object().Name());
	return *storage;
}

int32_t StorageController::RoomCapacity() const
{
	return static_cast<int32_t>(Bound().itemIndexes.size());
}

int32_t StorageController::LoadCapacity() const
{
	return Bound().loadCapacity;
}

std::span<const int32_t> StorageController::Items() const
{
	return Bound().itemIndexes;
}

int32_t StorageController::GetTotalOccupiedRoom() const
{
	return static_cast<int32_t>(std::ranges::count_if(Items(), [](int32_t item) { return item >= 0; }));
}

int32_t StorageController::WeightOf(int32_t itemId) const
{
	// itemId must be a real table index. The -1 of an empty slot would become a huge size_t and
	// at() would throw, which is why the totals test for item >= 0 before calling this.
	const auto& item = manager->items.at(static_cast<size_t>(itemId));
	return definitions->ItemDefDict.At(item.id.value_or(std::string()))->Weight;
}

int32_t StorageController::ValueOf(int32_t itemId) const
{
	const auto& item = manager->items.at(static_cast<size_t>(itemId));
	return definitions->ItemDefDict.At(item.id.value_or(std::string()))->Value;
}

int32_t StorageController::GetTotalWeight() const
{
	int32_t total = 0;
	for (const int32_t item : Items())
	{
		total += item >= 0 ? WeightOf(item) : 0;
	}
	return total;
}

int32_t StorageController::GetTotalValue() const
{
	int32_t total = 0;
	for (const int32_t item : Items())
	{
		total += item >= 0 ? ValueOf(item) : 0;
	}
	return total;
}

std::optional<int32_t> StorageController::TryGetEmptyIndex() const
{
	const std::span<const int32_t> slots = Items();
	const auto empty = std::ranges::find(slots, -1);
	if (empty == slots.end())
	{
		return std::nullopt;
	}
	// Slots {7, -1, -1} give 1.
	return static_cast<int32_t>(empty - slots.begin());
}

bool StorageController::IsEmpty(int32_t slot) const
{
	return GetItem(slot) < 0;
}

int32_t StorageController::GetItem(int32_t slot) const
{
	const std::span<const int32_t> slots = Items();
	D::Assert(slot >= 0 && slot < static_cast<int32_t>(slots.size()), "invalid index " + std::to_string(slot));
	return slots[static_cast<size_t>(slot)];
}

std::vector<uint8_t> StorageController::GetOcupiedIndexes() const
{
	std::vector<uint8_t> occupied;
	const std::span<const int32_t> slots = Items();
	for (size_t slot = 0; slot < slots.size(); ++slot)
	{
		if (slots[slot] >= 0)
		{
			// Slot numbers are narrowed to a byte, the width transfer requests use, so they are
			// exact for slots 0 to 255.
			occupied.push_back(static_cast<uint8_t>(slot));
		}
	}
	return occupied;
}

bool StorageController::InsertValid(int32_t slot, int32_t itemId, std::string& errorCode, int32_t weightModifier) const
{
	// Cleared first so that a string reused by the caller does not keep an earlier failure after a
	// valid check.
	errorCode.clear();
	if (slot < 0 || slot >= RoomCapacity())
	{
		errorCode = "InvalidIndex";
		return false;
	}
	// A capacity below 1 skips the weight test. With capacity 5000 and 4200 stored, 800 is left:
	// an item of 900 fails with modifier 0, but passes with modifier -300, since 800 >= 600.
	if (LoadCapacity() < 1 || LoadCapacity() - GetTotalWeight() >= WeightOf(itemId) + weightModifier)
	{
		return true;
	}
	errorCode = "NoFreeLoad";
	return false;
}

} // namespace Zarnok
