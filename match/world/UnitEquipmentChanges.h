#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Zarnok::Networking
{
class MatchEventChannel;
}

namespace Zarnok
{

class BagsManager;
class Definitions;
class PlayersManager;
class StorageController;
class StorageManager;
class Unit;

/// Re-arms heroes and bots from their equipment storages. Every client applies the authority's transfer
/// notifications alike, so a validated move into or out of an equipment slot changes the unit the same way
/// everywhere, and a refused move changes nothing. The slot's item goes into the actor's equipment ids; body
/// armour sets the unit's armour (none when the slot empties); a backpack (the default one when the slot empties)
/// resizes the backpack storage once the transfer is applied whole. A smaller backpack loses nothing: the unit's own
/// client drops what it cannot hold into one bag, and every client resizes the storage only once those slots are
/// empty and the rest fits; the unit's client then reports the new slots to the authority. Weapons are re-armed by the subscribers of
/// PlayersManager::onUnitEquipmentChanged. An item of the wrong type for its slot re-arms nothing. Main thread only.
class UnitEquipmentChanges
{
public:
	/// What the changes work with; every reference must outlive the Deinitialize.
	struct Dependencies
	{
		PlayersManager* Players = nullptr;
		StorageManager* Storage = nullptr;
		const Definitions* Defs = nullptr;
		Networking::MatchEventChannel* Channel = nullptr;
		/// Takes the items a smaller backpack cannot hold; nullptr: the storage keeps its size until they are moved.
		BagsManager* Bags = nullptr;
	};

	UnitEquipmentChanges() = default;
	UnitEquipmentChanges(const UnitEquipmentChanges&) = delete;
	UnitEquipmentChanges& operator=(const UnitEquipmentChanges&) = delete;
	~UnitEquipmentChanges();

	/// Subscribes to the storages' content changes. Asserts that Players, Storage, Defs and Channel are set.
	void Initialize(const Dependencies& dependencies);
	/// Unsubscribes and forgets every unit; a second call does nothing.
	void Deinitialize();

	/// Follows a spawned unit of actorNumber with its equipment storage and its backpack storage (nullptr: none).
	void Follow(Unit& unit, int32_t actorNumber, StorageController& equipment, StorageController* backpack);

	/// A backpack's slots and load (grams).
	struct Capacity
	{
		int32_t Slots = 0;
		int32_t Load = 0;
	};
	/// The slots and load of the backpack item itemIndex (-1 or outside the table: the default backpack), the load
	/// scaled by the item's condition; none without a definition.
	static std::optional<Capacity> BackpackCapacity(const StorageManager& storage, const Definitions& defs,
	                                                int32_t itemIndex);

private:
	struct Followed
	{
		platform::core::Handle<Unit> unit;
		int32_t actor = 0;
		platform::core::Handle<StorageController> equipment;
		platform::core::Handle<StorageController> backpack;
		/// The backpack capacity the unit waits for while its client drops what does not fit.
		std::optional<Capacity> pendingBackpack;
		/// The unit's client asked for the bag of what the pending backpack cannot hold.
		bool dropRequested = false;
	};

	void OnContentChanged(int32_t storageId, int32_t slot);
	void OnTransferApplied(int32_t fromStorageId, int32_t toStorageId);
	void OnEquipmentSlotChanged(Followed& followed, int32_t slot);
	void EquipArmor(Unit& unit, int32_t itemIndex);
	/// Resizes the backpack when the pending capacity holds its items; else, on the unit's client, asks once for
	/// a bag with what does not fit.
	void TryResizeBackpack(Followed& followed);
	/// The occupied slots to give up for capacity: every slot past its slot count, then from the last slot down
	/// while the rest weighs more than its load.
	std::vector<uint8_t> SlotsToDrop(const StorageController& backpack, const Capacity& capacity) const;
	Followed* FindByBackpack(int32_t storageId);

	Dependencies services;
	/// Subscribed to; a scene's teardown may destroy it first.
	platform::core::Handle<StorageManager> storageHandle;
	Event<int32_t, int32_t>::Handler changedHandler;
	Event<int32_t, int32_t>::Handler appliedHandler;
	/// By equipment storage id.
	std::map<int32_t, Followed> followed;
};

} // namespace Zarnok
