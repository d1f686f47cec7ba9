#pragma once

#include "libs/utils/Event.h"
#include "match/world/UnitEquipmentChanges.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <string>

namespace Zarnok::Networking
{
class MatchEventChannel;
}
namespace ZarnokProtocol
{
struct PlayerSpawnEvent;
}

namespace Zarnok
{

class BagsManager;
class Definitions;
class PlayersManager;
class StorageManager;
class Unit;

/// Gives every spawned hero and bot its storages under the authority's ids: the equipment storage (four slots,
/// 1000 g) holding the unit's imported equipment, and the backpack storage sized by the equipped backpack (the
/// default one when none) with its load scaled by the backpack's condition. The client that controls the unit
/// reports both storages' slots to the authority, which takes a unit's report from that client only. Validated
/// changes of the equipment storages re-arm the units (UnitEquipmentChanges). Main thread.
class PlayerStorages final : public platform::core::Component
{
public:
	static constexpr const char* DefaultBackpackDefId = "Backpack_Default";
	static constexpr int EquipmentSlots = 4;
	static constexpr int EquipmentLoad = 1000;

	/// Subscribes to the players' spawns; every reference must outlive the Deinitialize. bags takes what a smaller
	/// backpack cannot hold (nullptr: nothing is dropped for it).
	void Initialize(PlayersManager& players, StorageManager& storage, const Definitions& definitions,
	                Networking::MatchEventChannel& channel, BagsManager* bags = nullptr);
	void Deinitialize();

protected:
	void OnDestroy() override;

private:
	void OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event);
	/// The backpack storage of the equipped backpack item (-1: the default backpack); false without a definition.
	bool CreateBackpack(const ZarnokProtocol::PlayerSpawnEvent& event, int32_t backpackItem);

	/// Subscribed to; a scene's teardown may destroy it first.
	platform::core::Handle<PlayersManager> players;
	StorageManager* storage = nullptr;
	const Definitions* defs = nullptr;
	Networking::MatchEventChannel* channel = nullptr;
	Event<Unit&, const ZarnokProtocol::PlayerSpawnEvent&>::Handler spawnedHandler;
	UnitEquipmentChanges equipmentChanges;
};

} // namespace Zarnok
