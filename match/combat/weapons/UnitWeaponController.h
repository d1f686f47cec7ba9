#pragma once

#include "libs/utils/Event.h"
#include "match/combat/AmmoReserve.h"
#include "match/combat/IPlayerWeaponHost.h"
#include "match/combat/IWeaponOwner.h"
#include "match/world/VitalityRecords.h"
#include "platform/audio/SoundHandle.h"
#include "platform/core/Component.h"
#include "platform/room/RoomTypes.h"

#include <cstdint>
#include <span>

namespace platform::room
{
class RoomClient;
}
namespace TavrikLib::SharedLogic::Modules
{
struct StorageItemData;
}

namespace Zarnok
{

class Definitions;
class EquipmentManager;
class NoiseManager;
class StatsManager;
class StorageManager;
class Unit;
class UnitWeaponSyncController;
class VitalityManager;
class Weapon;

/// The host of a unit's current firearm and its ammunition reserve, on every unit. Shots and reloads are decided
/// only on the peer that controls the unit's view: a single shot and a reload become the remote calls
/// "SingleShotRPC" and "ReloadRPC" that every peer runs, and the trigger travels as "SetFireIsOn" (through the
/// unit's UnitWeaponSyncController). A call is honoured only when its sender controls the unit's view. Bullets
/// start at the unit's child object "FirePoint" (the unit itself without one). Main thread only.
class UnitWeaponController final : public platform::core::Component, public IWeaponOwner, public IPlayerWeaponHost
{
public:
	using StorageItemData = TavrikLib::SharedLogic::Modules::StorageItemData;

	/// What the host works with; every pointer must outlive the unit.
	struct Services
	{
		platform::room::RoomClient* Room = nullptr;
		const Definitions* Defs = nullptr;
		const StatsManager* Stats = nullptr;
		VitalityManager* Vitality = nullptr;
		/// The match item table the magazine count is written back to.
		StorageManager* Storage = nullptr;
		/// The raid's noises, which hear, mark and sound the shots; none: the shot sound plays by itself.
		NoiseManager* Noise = nullptr;
		/// Builds a firearm's stats with the item's and its modules' passive buffs; the weapon host needs it.
		const EquipmentManager* Equipment = nullptr;
	};

	/// Takes the services, makes the "WeaponHost" child and registers the remote calls on the unit's view. Asserts
	/// that the object carries a Unit and that Room, Defs, Stats and Equipment are set. A second call does nothing.
	void Initialize(const Services& services);

	/// Equips the ranged weapon item on this peer, its stats carrying the item's and its modules' passive buffs;
	/// itemIndex is its row in the match item table (-1: none, the magazine is not written back). Asserts the item
	/// is a ranged weapon (type 1); throws std::out_of_range for an id without definition.
	void SetWeaponLocally(const StorageItemData& item, int32_t itemIndex);
	/// The trigger (player control, the remote call; released when the unit dies). The same state again does
	/// nothing.
	void SetFireIsOn(bool fireIsOn) override;
	/// On the owning peer with the trigger released: one burst on every peer when the weapon can shoot, else a
	/// reload when one is needed and possible.
	void TrySingleShot();
	/// On the owning peer: a reload on every peer when the weapon can reload.
	void TryReload() override;

	/// Adds amount (taken as 0 when negative) to the reserve of type, up to the design cap of the type; raises
	/// onAmmoTotalChanged with the new total and the change actually made. A type outside the known ones changes
	/// nothing.
	void GainTotalAmmo(AmmoType type, int32_t amount);

	Weapon* CurrentWeapon() const override { return currentWeapon; }
	/// The smaller of the current weapon's projectile fly distance and the shooting configuration's maximum aim
	/// distance. Asserts that there is a current weapon.
	float AimDistance() const override;
	Unit* OwnerUnit() const { return unit; }
	bool FireIsOn() const;
	/// Cartridges in the magazine; 0 without a weapon.
	int32_t WeaponMagazine() const;
	bool Reloading() const;

	float MovementFactor() const override;
	AmmoReserve& Ammo() override { return ammo; }
	platform::math::Vector3 Position() const override;

	Event<Weapon*, Weapon*> OnWeaponChanged;
	Event<Weapon&, bool> OnFireChanged;
	Event<Weapon&, int32_t> OnMagazineChanged;
	Event<Weapon&> OnReloadStart;
	Event<Weapon&> OnReloadComplete;
	Event<Weapon&> OnReloadAborted;
	Event<Weapon&, float> OnReloadUpdate;
	Event<Weapon&> OnShot;
	/// (type, new total, change made).
	Event<AmmoType, int32_t, int32_t> onAmmoTotalChanged;

	Event<Weapon*, Weapon*>& WeaponChangedEvent() override { return OnWeaponChanged; }
	Event<Weapon&>& ShotEvent() override { return OnShot; }
	Event<Weapon&>& ReloadStartEvent() override { return OnReloadStart; }
	Event<Weapon&, float>& ReloadUpdateEvent() override { return OnReloadUpdate; }
	Event<Weapon&>& ReloadCompleteEvent() override { return OnReloadComplete; }
	Event<Weapon&>& ReloadAbortedEvent() override { return OnReloadAborted; }

protected:
	void OnDestroy() override;

private:
	void OnUnitDied(const DamageInfoValidated& info);
	void DestroyCurrentWeapon();
	bool SentByController(const platform::room::MessageInfo& info) const;
	void Send(const char* method);
	void SingleShotRPC();
	void ReloadRPC();
	void HandleShot(Weapon& weapon);
	void HandleMagazine(Weapon& weapon, int32_t cartridges);
	void HandleReloadStart(Weapon& weapon);
	void HandleReloadUpdate(Weapon& weapon, float progress);
	void HandleReloadComplete(Weapon& weapon);
	void HandleReloadAborted(Weapon& weapon);
	void StopReloadingSound();

	Services services;
	Unit* unit = nullptr;
	platform::core::Transform* firePoint = nullptr;
	platform::core::Transform* weaponHost = nullptr;
	Weapon* currentWeapon = nullptr;
	int32_t currentItemIndex = -1;
	AmmoReserve ammo;
	platform::audio::SoundHandle reloadingSound;
	bool initialized = false;
};

} // namespace Zarnok
