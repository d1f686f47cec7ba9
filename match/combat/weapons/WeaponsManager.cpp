/*
 * Turns spawns, equipment changes and ammunition events into calls on the weapon, melee and
 * aid-kit components of the unit concerned. The handlers work from the services stored by
 * Initialize, and the initialized flag ties their subscriptions to that period. A pick-up makes a
 * round trip: SimulateAmmoPickUp sends it to all players, the sender included, the channel asks
 * MaySendAmmoPickUp, and OnAmmoPickUp then credits the reserve.
 */
#include "match/combat/weapons/WeaponsManager.h"

#include "libs/utils/D.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/core/Log.h"
#include "platform/runtime/Delegate.h"

#include <algorithm>
#include <stdexcept>

namespace Zarnok
{

using platform::runtime::BindMethod;
using ZarnokProtocol::UnitAmmoPickUpEventData;

namespace
{
// Slot 0 accepts just the first of these types and slot 1 just the second; an item of another type
// in either slot is passed over without an error.
constexpr uint8_t RangeWeaponItemType = 1;
constexpr uint8_t MeleeWeaponItemType = 7;
} // namespace

void WeaponsManager::Initialize(const Dependencies& dependencies)
{
	// Supplies is not asserted because a null one is legal: the spawn handler then skips the aid
	// kit.
	D::Assert(dependencies.Players != nullptr && dependencies.Units != nullptr && dependencies.Channel != nullptr &&
	              dependencies.Weapons.Room != nullptr && dependencies.Weapons.Defs != nullptr &&
	              dependencies.Weapons.Stats != nullptr && dependencies.Weapons.Storage != nullptr,
	          "WeaponsManager: needs players, units, the event channel, the room client, definitions, stats and the "
	          "item table");
	// Removes the handlers from the old services before these are overwritten. Without it a second
	// Initialize on the same channel would subscribe OnAmmoPickUp twice and credit each pick-up
	// twice.
	Deinitialize();
	services = dependencies;
	services.Players->onPlayerSpawned.Add(BindMethod<&WeaponsManager::OnPlayerSpawned>(this));
	services.Players->onUnitEquipmentChanged.Add(BindMethod<&WeaponsManager::OnUnitEquipmentChanged>(this));
	// The channel asserts here when no processor is registered for this record type, so
	// registration has to come before Initialize.
	services.Channel->Subscribe<UnitAmmoPickUpEventData>(BindMethod<&WeaponsManager::OnAmmoPickUp>(this));
	services.Channel->SetSenderCheck<UnitAmmoPickUpEventData>(BindMethod<&WeaponsManager::MaySendAmmoPickUp>(this));
	initialized = true;
}

void WeaponsManager::Deinitialize()
{
	if (!initialized)
	{
		return;
	}
	// Once cleared, a later call returns at the top, so OnDestroy after an explicit Deinitialize
	// no longer touches the services.
	initialized = false;
	services.Players->onPlayerSpawned.Remove(BindMethod<&WeaponsManager::OnPlayerSpawned>(this));
	services.Players->onUnitEquipmentChanged.Remove(BindMethod<&WeaponsManager::OnUnitEquipmentChanged>(this));
	// Removal goes by equality: a delegate bound anew to the same method and object matches the
	// one added in Initialize, so none has to be stored.
	services.Channel->Unsubscribe<UnitAmmoPickUpEventData>(BindMethod<&WeaponsManager::OnAmmoPickUp>(this));
	services.Channel->SetSenderCheck<UnitAmmoPickUpEventData>({});
}

void WeaponsManager::SimulateAmmoPickUp(const std::array<int32_t, 3>& amount, Unit& unit)
{
	std::array<int32_t, 3> sent = amount;
	UnitAmmoPickUpEventData event;
	event.unitId = unit.ViewId();
	// SendToAll encodes the record before it returns, so the local array has to last only until
	// then.
	event.ammo = ZarnokProtocol::FrameArray<int32_t>::Of(sent);
	services.Channel->SendToAll(event);
	if (unit.IsLocalControlled())
	{
		// Tells local listeners about the pick-up; the reserve itself grows in OnAmmoPickUp, on
		// this peer as on the others.
		onLocalHeroPickedUpAmmo.Raise(amount, unit);
	}
}

bool WeaponsManager::MaySendAmmoPickUp(int32_t sender, const UnitAmmoPickUpEventData& event) const
{
	// Only the unit's own peer grants it rounds; an unknown unit is left to the handler's warning.
	const Unit* unit = services.Units->TryGetUnit(event.unitId);
	// With a unit controlled by actor 3, an event from actor 5 gives false and the channel drops
	// it before OnAmmoPickUp runs.
	return unit == nullptr || unit->NetworkView().ControllerActor() == sender;
}

void WeaponsManager::OnAmmoPickUp(const UnitAmmoPickUpEventData& event)
{
	Unit* unit = services.Units->TryGetUnit(event.unitId);
	UnitWeaponController* host = unit != nullptr ? unit->GetComponent<UnitWeaponController>() : nullptr;
	// Covers both an unknown unit and a known one that has no UnitWeaponController.
	if (host == nullptr)
	{
		platform::core::Log::Warning("WeaponsManager: ammunition picked up by unknown unit " +
		                             std::to_string(event.unitId) + "; dropped");
		return;
	}
	// The array length comes from the sender, so it is capped by the known types: if Count is 3,
	// five entries give three passes, and an empty array gives none.
	const int32_t types = std::min(event.ammo.Items.Length(), static_cast<int32_t>(AmmoType::Count));
	for (int32_t type = 0; type < types; ++type)
	{
		// Amounts of 30, 0 and -5 credit 30 rounds to type 0 and nothing else, so an event cannot
		// lower a reserve.
		if (event.ammo.Items[type] > 0)
		{
			host->GainTotalAmmo(static_cast<AmmoType>(type), event.ammo.Items[type]);
		}
	}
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
	// Written before the checks, so after a nullptr result it may hold a rejected index; callers
	// read it only when an item was returned.
	itemIndex = equipment->second[slot];
	// Equipment comes from the players' published properties: a slot may name anything.
	if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= storage.items.size() ||
	    storage.items[static_cast<size_t>(itemIndex)].type != type)
	{
		return nullptr;
	}
	// Points into the item table, not to a copy.
	return &storage.items[static_cast<size_t>(itemIndex)];
}

void WeaponsManager::OnUnitEquipmentChanged(Unit& unit, int32_t slot, int32_t itemIndex)
{
	// A negative index becomes a huge size_t in the cast, so at() throws std::out_of_range instead
	// of reading outside the table.
	const StorageItemData& item = services.Weapons.Storage->items.at(static_cast<size_t>(itemIndex));
	UnitWeaponController* host = unit.GetComponent<UnitWeaponController>();
	UnitMeleeController* melee = unit.GetComponent<UnitMeleeController>();
	if (slot == 0 && host != nullptr && item.type == RangeWeaponItemType)
	{
		// Unlike the spawn path, a weapon change does not call InitStartingAmmoCount.
		host->SetWeaponLocally(item, itemIndex);
	}
	else if (slot == 1 && melee != nullptr && item.type == MeleeWeaponItemType)
	{
		melee->SetMeleeLocally(item);
	}
}

void WeaponsManager::OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event)
{
	// An std::out_of_range from any step is logged and skips the steps after it: one thrown while
	// arming the ranged weapon leaves the aid kit and melee untouched. Other exceptions propagate.
	try
	{
		int32_t itemIndex = -1;
		if (UnitWeaponController* host = unit.GetComponent<UnitWeaponController>())
		{
			// Done even when slot 0 holds no usable weapon, so the host has its services when a
			// later equipment change arms it.
			host->Initialize(services.Weapons);
			if (const StorageItemData* item = EquippedItem(event.actorNumber, 0, RangeWeaponItemType, itemIndex))
			{
				host->SetWeaponLocally(*item, itemIndex);
				// Has to follow SetWeaponLocally, which sets the weapon that CurrentWeapon returns
				// here.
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
