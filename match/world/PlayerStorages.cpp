/*
 * Reacts to a unit's spawn by creating its equipment and backpack storages in the shared storage
 * table and binding a controller to each. Spawn events arrive through the players manager's event;
 * the item ids come from the equipment map in the storage manager, so that map must hold the
 * actor's entry before its spawn is handled, or the unit starts with empty slots. The finished
 * storages are handed to the equipment-change follower before the controlling client reports their
 * slots.
 */
#include "match/world/PlayerStorages.h"

#include "libs/utils/D.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitStorages.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <vector>

namespace Zarnok
{

namespace
{

bool IsStorageId(int32_t id)
{
	// Valid ids run from 0 to MaxStorages - 1, so a negative id or MaxStorages itself is refused.
	return id >= 0 && id < StorageTable::MaxStorages;
}

StorageController& Bind(Unit& unit, const char* name, StorageManager& storage, const Definitions& defs, int32_t id)
{
	auto& controller = platform::core::SceneObject::Create(name, &unit.Object()).AddComponent<StorageController>();
	controller.Initialize(storage, defs, id);
	return controller;
}

} // namespace

void PlayerStorages::Initialize(PlayersManager& playersManager, StorageManager& storageManager,
                                const Definitions& definitions, Networking::MatchEventChannel& eventChannel,
                                BagsManager* bags)
{
	// Drops the earlier subscription first; without this, a second Initialize would leave two
	// handlers and handle each spawn twice.
	Deinitialize();
	players = &playersManager;
	storage = &storageManager;
	defs = &definitions;
	channel = &eventChannel;
	equipmentChanges.Initialize({&playersManager, &storageManager, &definitions, &eventChannel, bags});
	spawnedHandler = playersManager.onPlayerSpawned.AddCallable(
		[this](Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event) { OnPlayerSpawned(unit, event); });
}

void PlayerStorages::Deinitialize()
{
	// The handle yields null once the players manager is destroyed, and then there is no event
	// left to unsubscribe from.
	if (PlayersManager* subscribed = players.Get())
	{
		subscribed->onPlayerSpawned.Remove(spawnedHandler);
	}
	players = nullptr;
	equipmentChanges.Deinitialize();
}

void PlayerStorages::OnDestroy()
{
	Deinitialize();
}

void PlayerStorages::OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event)
{
	// Equal ids would put equipment and backpack in one table entry. The check runs before
	// anything is created, so a refused unit keeps no half-made storages.
	if (!IsStorageId(event.equipmentStorageId) || !IsStorageId(event.backpackStorageId) ||
	    event.equipmentStorageId == event.backpackStorageId)
	{
		platform::core::Log::Error("PlayerStorages: unit " + std::to_string(event.viewId) + " has bad storage ids " +
		                           std::to_string(event.equipmentStorageId) + " and " +
		                           std::to_string(event.backpackStorageId) + "; it gets no storages");
		return;
	}
	const auto found = storage->playerEquipmentIds.find(event.actorNumber);
	// An actor without an entry gets -1 in all four slots, which also selects the default
	// backpack.
	const StorageManager::EquipmentIds equipment =
		found != storage->playerEquipmentIds.end() ? found->second : StorageManager::EquipmentIds{-1, -1, -1, -1};
	storage->Storages().Create(event.equipmentStorageId, std::vector<int32_t>(equipment.begin(), equipment.end()),
	                           EquipmentLoad);

	auto& storages = unit.Object().AddComponent<UnitStorages>();
	storages.Equipment = &Bind(unit, "Equipment", *storage, *defs, event.equipmentStorageId);
	// Index 3 is the backpack slot. On failure the unit keeps its equipment storage and Backpack
	// is not assigned, hence the null test in the reporting loop below.
	if (CreateBackpack(event, equipment[3]))
	{
		storages.Backpack = &Bind(unit, "Backpack", *storage, *defs, event.backpackStorageId);
	}
	equipmentChanges.Follow(unit, event.actorNumber, *storages.Equipment, storages.Backpack);
	if (!unit.IsMine())
	{
		return;
	}
	for (const StorageController* controller : {storages.Equipment, storages.Backpack})
	{
		if (controller != nullptr)
		{
			const std::span<const int32_t> slots = controller->Items();
			channel->SendToServer(ZarnokProtocol::UpdateStorageContentEvent{
				controller->StorageId(), std::vector<int32_t>(slots.begin(), slots.end())});
		}
	}
}

bool PlayerStorages::CreateBackpack(const ZarnokProtocol::PlayerSpawnEvent& event, int32_t backpackItem)
{
	// Slots and load both derive from the backpack item, so they are looked up together and
	// nothing is created when the lookup fails.
	const std::optional<UnitEquipmentChanges::Capacity> capacity =
		UnitEquipmentChanges::BackpackCapacity(*storage, *defs, backpackItem);
	if (!capacity)
	{
		platform::core::Log::Error("PlayerStorages: unknown backpack of item " + std::to_string(backpackItem) +
		                           "; unit " + std::to_string(event.viewId) + " has no backpack");
		return false;
	}
	storage->Storages().Create(event.backpackStorageId, capacity->Slots, capacity->Load);
	return true;
}

} // namespace Zarnok
