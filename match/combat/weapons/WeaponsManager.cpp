#include "match/combat/weapons/WeaponsManager.h"

#include "libs/utils/D.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/UnitMeleeController.h"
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
constexpr uint8_t MeleeWeaponItemType = 7;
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

const WeaponsManager::StorageItemData* WeaponsManager::EquippedItem(int32_t actor, size_t slot, uint8_t type,
                                                                   int32_t& itemIndex) const
{
	const StorageManager& storage = *services.Weapons.Storage;
	const auto equipment = storage.playerEquipmentIds.find(actor);
	if (equipment == storage.playerEquipmentIds.end())
	{
		return nullptr;
	}
	itemIndex = equipment->second[slot];
	// Equipment comes from the players' published properties: a slot may name anything.
	if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= storage.items.size() ||
	    storage.items[static_cast<size_t>(itemIndex)].type != type)
	{
		return nullptr;
	}
	return &storage.items[static_cast<size_t>(itemIndex)];
}

void WeaponsManager::OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event)
{
	try
	{
		int32_t itemIndex = -1;
		if (UnitWeaponController* host = unit.GetComponent<UnitWeaponController>())
		{
			host->Initialize(services.Weapons);
			if (const StorageItemData* item = EquippedItem(event.actorNumber, 0, RangeWeaponItemType, itemIndex))
			{
				host->SetWeaponLocally(*item, itemIndex);
				host->CurrentWeapon()->InitStartingAmmoCount();
			}
		}
		AidKitSupply* aidKit = unit.GetComponent<AidKitSupply>();
		if (aidKit != nullptr && services.Supplies != nullptr)
		{
			aidKit->Initialize({services.Weapons.Defs, services.Weapons.Vitality, services.Supplies});
		}
		if (UnitMeleeController* melee = unit.GetComponent<UnitMeleeController>())
		{
			melee->Initialize(services.Weapons);
			if (const StorageItemData* item = EquippedItem(event.actorNumber, 1, MeleeWeaponItemType, itemIndex))
			{
				melee->SetMeleeLocally(*item);
			}
		}
	}
	catch (const std::out_of_range& error)
	{
		platform::core::Log::Error(std::string("WeaponsManager: view ") + std::to_string(unit.ViewId()) +
		                           " is not fully armed: " + error.what());
	}
}

} // namespace Zarnok
