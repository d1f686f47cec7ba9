#include "match/combat/weapons/WeaponsManager.h"

#include "libs/utils/D.h"
#include "match/combat/Weapon.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "platform/core/Log.h"
#include "platform/runtime/Delegate.h"

#include <stdexcept>

namespace Zarnok
{

using platform::runtime::BindMethod;

namespace
{
constexpr uint8_t RangeWeaponItemType = 1;
} // namespace

void WeaponsManager::Initialize(const Dependencies& dependencies)
{
	D::Assert(dependencies.Players != nullptr && dependencies.Weapons.Room != nullptr &&
	              dependencies.Weapons.Defs != nullptr && dependencies.Weapons.Stats != nullptr &&
	              dependencies.Weapons.Storage != nullptr,
	          "WeaponsManager: needs players, the room client, definitions, stats and the item table");
	Deinitialize();
	services = dependencies;
	services.Players->onPlayerSpawned.Add(BindMethod<&WeaponsManager::OnPlayerSpawned>(this));
	initialized = true;
}

void WeaponsManager::Deinitialize()
{
	if (!initialized)
	{
		return;
	}
	initialized = false;
	services.Players->onPlayerSpawned.Remove(BindMethod<&WeaponsManager::OnPlayerSpawned>(this));
}

void WeaponsManager::OnDestroy()
{
	Deinitialize();
}

void WeaponsManager::OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event)
{
	UnitWeaponController* host = unit.GetComponent<UnitWeaponController>();
	if (host == nullptr)
	{
		return;
	}
	host->Initialize(services.Weapons);
	const StorageManager& storage = *services.Weapons.Storage;
	const auto equipment = storage.playerEquipmentIds.find(event.actorNumber);
	if (equipment == storage.playerEquipmentIds.end())
	{
		return;
	}
	const int32_t itemIndex = equipment->second[0];
	// Equipment comes from the players' published properties: a slot may name anything.
	if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= storage.items.size() ||
	    storage.items[static_cast<size_t>(itemIndex)].type != RangeWeaponItemType)
	{
		return;
	}
	try
	{
		host->SetWeaponLocally(storage.items[static_cast<size_t>(itemIndex)], itemIndex);
		host->CurrentWeapon()->InitStartingAmmoCount();
	}
	catch (const std::out_of_range& error)
	{
		platform::core::Log::Error(std::string("WeaponsManager: view ") + std::to_string(unit.ViewId()) +
		                           " gets no weapon: " + error.what());
	}
}

} // namespace Zarnok
