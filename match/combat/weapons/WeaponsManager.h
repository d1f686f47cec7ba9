#pragma once

#include "match/combat/weapons/UnitWeaponController.h"
#include "platform/core/Component.h"

namespace ZarnokProtocol
{
struct PlayerSpawnEvent;
}

namespace Zarnok
{

class ISupplyInventory;
class PlayersManager;

/// Arms the raid's players and bots: when a unit spawns from the authority's spawn event it initialises the unit's
/// weapon and melee hosts, equips the ranged weapon (slot 0 of the unit's equipment row in the match item table,
/// filling the reserve of its ammunition type) and the melee weapon (slot 1), and readies its aid kit. Main thread
/// only.
class WeaponsManager final : public platform::core::Component
{
public:
	struct Dependencies
	{
		UnitWeaponController::Services Weapons;
		PlayersManager* Players = nullptr;
		/// The local player's supplies; nullptr: units get no aid kit.
		ISupplyInventory* Supplies = nullptr;
	};

	/// Subscribes to the players' spawns. Asserts that Players and the weapon services are set; the references
	/// must outlive the manager or its Deinitialize. Call it before the first spawn event arrives.
	void Initialize(const Dependencies& dependencies);
	/// Unsubscribes; a second call does nothing.
	void Deinitialize();

protected:
	void OnDestroy() override;

private:
	using StorageItemData = UnitWeaponController::StorageItemData;

	/// The item of actor's equipment slot when it has type; nullptr otherwise. itemIndex gets the slot's index.
	const StorageItemData* EquippedItem(int32_t actor, size_t slot, uint8_t type, int32_t& itemIndex) const;
	void OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event);

	Dependencies services;
	bool initialized = false;
};

} // namespace Zarnok
