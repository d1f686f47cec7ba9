#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Kuv::Stats
{
class StatsController;
}

namespace Zarnok
{

class IShotProcessor;
class IWeaponOwner;
class MonoStatsController;

/// Aim-assist values of a firearm, read by the player control.
struct WeaponAutoAimSettings
{
	float WorkingAngle = 0.0f;
	float Intensity = 0.0f;
};

/// One firearm of a unit, run on every peer: the magazine, the trigger, bursts, the spread that grows with shots
/// and recovers after the trigger is released, and the reload paid from the owner's reserve. Shots go through the
/// weapon's shot processor. Shot timing uses game time, the spread recovery the time since the level loaded. Stats
/// are read from the weapon's stats holder on every use. Main thread only.
class Weapon final : public platform::core::Component
{
public:
	Weapon();
	~Weapon() override;

	/// Takes the definition, the magazine count of the item, the stats holder on the weapon object, the carrying
	/// unit and the shot processor (which is set up with this weapon). Called once, right after the weapon was added.
	void Setup(const RangeWeaponDef& def, int32_t currentAmmo, MonoStatsController& stats, IWeaponOwner& owner,
	           std::unique_ptr<IShotProcessor> processor);

	/// The definition; nullptr before Setup.
	const RangeWeaponDef* Def() const { return def ? &*def : nullptr; }
	/// The stats with every buff of the item; nullptr before Setup.
	Kuv::Stats::StatsController* Stats() const;
	IWeaponOwner* Owner() const { return owner; }

	/// Sets the owner's reserve of the weapon's ammunition type to MaxAmmo.
	void InitStartingAmmoCount();
	/// The trigger. Pressing it with an empty magazine and no reload running plays the dry-shot sound.
	void SetFireIsOn(bool value);
	/// Fires one burst without any check (a shot the owner decided, replayed on this peer).
	void SingleShotForce();
	/// Starts a reload when CanReload.
	void Reload();
	/// Stops a running reload; the magazine keeps what it had and the automatic reload stays off until the next
	/// shot or reload request.
	void AbortReload();

	bool NeedReload() const { return ammoMagazine <= 0; }
	/// Not reloading, room in the magazine and, for limited ammunition, rounds in the reserve.
	bool CanReload() const;
	/// Rounds in the magazine, no reload running, the shot cooldown and the first-shot delay over.
	bool CanShoot() const;
	/// Degrees: from the minimum standing to the maximum at full run, both raised by the shots' debuff.
	float CurrentSpreadAngle() const;

	int32_t AmmoMagazine() const { return ammoMagazine; }
	int32_t AmmoTotal() const;
	bool Reloading() const { return reloading; }
	float ReloadingTimer() const { return reloadingTimer; }
	bool FireIsOn() const { return fireIsOn; }
	bool AutoReload() const { return !reloadingAborted; }
	float SpreadAngleDebuff() const { return spreadAngleDebuff; }
	/// AmmoMagazine / MagazineSize; 0 when the magazine size is 0 or less.
	float NormalizedMagazine() const;
	/// ReloadingTimer / ReloadingTime in [0, 1]; 0 when the reloading time is 0 or less.
	float NormalizedReloadingProgress() const;

	int32_t MagazineSize() const;
	int32_t MaxAmmo() const;
	float ReloadingTime() const;
	int32_t BulletDamage() const;
	int32_t ArmorPenetration() const;
	int32_t BulletCount() const;
	/// Seconds between bursts: 60 over the shots per minute.
	float ShotsCD() const;
	float ProjectileSpeed() const;
	float ProjectileFlyDist() const;
	float ProjectileLifetime() const;
	float SpreadAngleMin() const;
	float SpreadAngleMax() const;
	float SpreadAngleCap() const;
	float SpreadIncreasePerShot() const;
	/// Seconds between the shots of a burst: 60 over the burst speed.
	float BurstBulletCD() const;
	int32_t BurstShotCount() const;
	WeaponAutoAimSettings AutoAimSettings() const;

	Event<Weapon&, int32_t> OnMagazineAmmoChanged;
	Event<Weapon&> OnShot;
	Event<Weapon&> OnReloadStart;
	Event<Weapon&, float> OnReloadUpdate;
	Event<Weapon&> OnReloadComplete;
	Event<Weapon&> OnReloadAborted;

protected:
	void Update() override;
	void OnDisable() override;

private:
	template <class T>
	T Stat(StatId stat) const;
	// 60 over a per-minute stat; 0 when the stat is 0 or less.
	float PerMinuteInterval(StatId stat) const;
	void Burst();
	void Shoot();
	void ReloadMagazine();
	platform::core::Routine BurstRoutine();
	platform::core::Routine ReloadRoutine();

	std::optional<RangeWeaponDef> def;
	MonoStatsController* statsHolder = nullptr;
	IWeaponOwner* owner = nullptr;
	std::unique_ptr<IShotProcessor> shotProcessor;
	int32_t ammoMagazine = 0;
	bool reloading = false;
	float reloadingTimer = 0.0f;
	float spreadAngleDebuff = 0.0f;
	bool fireIsOn = false;
	float lastTimeFireIsOn = 0.0f;
	float fireIsOnTime = 0.0f;
	float lastBurstTime = 0.0f;
	bool reloadingAborted = false;
	platform::core::RoutineHandle reloadRoutine;
};

} // namespace Zarnok
