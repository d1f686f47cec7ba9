#pragma once

#include "libs/utils/Event.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "platform/core/Component.h"

#include <array>
#include <cstdint>

namespace Zarnok::Networking
{
class MatchEventChannel;
}
namespace ZarnokProtocol
{
struct PlayerSpawnEvent;
struct UnitAmmoPickUpEventData;
} // namespace ZarnokProtocol

namespace Zarnok
{

class ISupplyInventory;
class PlayersManager;
class UnitsManager;

/// Arms the raid's players and bots: when a unit spawns from the authority's spawn event it initialises the unit's
/// weapon and melee hosts, equips the ranged weapon (slot 0 of the unit's equipment row in the match item table,
/// filling the reserve of its ammunition type) and the melee weapon (slot 1), and readies its aid kit. It also
/// spreads ammunition pick-ups to every peer as UnitAmmoPickUpEventData, taken only from the peer that controls the
/// unit; a pick-up for a unit this peer does not know is dropped with a warning. Main thread only.
class WeaponsManager final : public platform::core::Component
{
public:
	struct Dependencies
	{
		UnitWeaponController::Services Weapons;
		PlayersManager* Players = nullptr;
		UnitsManager* Units = nullptr;
		Networking::MatchEventChannel* Channel = nullptr;
		/// The local player's supplies; nullptr: units get no aid kit.
		ISupplyInventory* Supplies = nullptr;
	};

	/// Subscribes to the players' spawns. Asserts that Players and the weapon services are set; the references
	/// must outlive the manager or its Deinitialize. Call it before the first spawn event arrives.
	void Initialize(const Dependencies& dependencies);
	/// Unsubscribes; a second call does nothing.
	void Deinitialize();

	/// unit took amount rounds by ammunition type (Pistol, Rifle, Shotgun): every peer adds the positive amounts to
	/// the unit's reserve. Raises onLocalHeroPickedUpAmmo at once when unit is the local hero.
	void SimulateAmmoPickUp(const std::array<int32_t, 3>& amount, Unit& unit);

	Event<const std::array<int32_t, 3>&, Unit&> onLocalHeroPickedUpAmmo;

protected:
	void OnDestroy() override;

private:
	using StorageItemData = UnitWeaponController::StorageItemData;

	/// The item of actor's equipment slot when it has type; nullptr otherwise. itemIndex gets the slot's index.
	const StorageItemData* EquippedItem(int32_t actor, size_t slot, uint8_t type, int32_t& itemIndex) const;
	void OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event);
	/// A validated equipment change: the weapon of slot 0 or the melee weapon of slot 1 is armed.
	void OnUnitEquipmentChanged(Unit& unit, int32_t slot, int32_t itemIndex);
	void OnAmmoPickUp(const ZarnokProtocol::UnitAmmoPickUpEventData& event);
	bool MaySendAmmoPickUp(int32_t sender, const ZarnokProtocol::UnitAmmoPickUpEventData& event) const;

	Dependencies services;
	bool initialized = false;
};

} // namespace Zarnok
