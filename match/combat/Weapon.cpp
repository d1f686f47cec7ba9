/*
 * Runs a ranged weapon frame by frame: Update starts a due reload, fires while the trigger is held
 * and lets the spread recover. Burst fires one shot or starts a routine that spaces out several,
 * and both paths end in Shoot, which spends ammunition and widens the spread. Reloading is a
 * routine too, marked by the reloading flag, and it fills the magazine only at its end. Setup has
 * to come first, since Update does nothing without a definition and stats.
 */
#include "match/combat/Weapon.h"

#include "match/combat/AmmoReserve.h"
#include "match/combat/IShotProcessor.h"
#include "match/combat/IWeaponOwner.h"
#include "match/combat/MonoStatsController.h"
#include "match/combat/StatsControllerExtensions.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Zarnok
{

using platform::core::Routine;
using platform::core::Time;
using platform::core::WaitFrame;

namespace
{
// Seconds after the trigger's release before the spread starts to recover, and the recovery in degrees per second.
constexpr float SpreadRecoveryDelay = 0.25f;
constexpr float SpreadRecoveryPerSecond = 10.0f;
} // namespace

Weapon::Weapon() = default;
Weapon::~Weapon() = default;

void Weapon::Setup(const RangeWeaponDef& definition, int32_t currentAmmo, MonoStatsController& stats,
                   IWeaponOwner& carrier, std::unique_ptr<IShotProcessor> processor)
{
	owner = &carrier;
	fireIsOn = false;
	def = definition;
	ammoMagazine = std::max(currentAmmo, 0);
	statsHolder = &stats;
	shotProcessor = std::move(processor);
	if (shotProcessor)
	{
		// The processor receives the weapon only after the owner, definition and stats are in
		// place, so its Setup can read them.
		shotProcessor->Setup(*this);
	}
}

Kuv::Stats::StatsController* Weapon::Stats() const
{
	return statsHolder ? statsHolder->Stats() : nullptr;
}

template <class T>
T Weapon::Stat(StatId stat) const
{
	// Zero stands in only for a missing controller. An id that the controller lacks, or one of
	// another value type, throws from GetStatValue.
	const Kuv::Stats::StatsController* stats = Stats();
	return stats ? Kuv::Stats::StatsControllerExtensions::GetStatValue<T>(*stats, stat) : T{};
}

float Weapon::PerMinuteInterval(StatId stat) const
{
	// A rate of 600 per minute gives 60 / 600 = 0.1 seconds between shots. A rate of zero or less
	// gives no wait instead of a division by zero.
	const float perMinute = Stat<float>(stat);
	return perMinute > 0.0f ? 60.0f / perMinute : 0.0f;
}

int32_t Weapon::MagazineSize() const
{
	return Stat<int>(StatId::Weapon_MagazineCount);
}
int32_t Weapon::MaxAmmo() const
{
	return Stat<int>(StatId::Weapon_AmmoCount);
}
float Weapon::ReloadingTime() const
{
	return Stat<float>(StatId::Weapon_ReloadingTime);
}
int32_t Weapon::BulletDamage() const
{
	return Stat<int>(StatId::Weapon_BulletDamage);
}
int32_t Weapon::ArmorPenetration() const
{
	return Stat<int>(StatId::Weapon_ArmorPenetration);
}
int32_t Weapon::BulletCount() const
{
	return Stat<int>(StatId::Weapon_BulletCount);
}
float Weapon::ShotsCD() const
{
	return PerMinuteInterval(StatId::Weapon_ShootSpeed);
}
float Weapon::ProjectileSpeed() const
{
	return Stat<float>(StatId::Weapon_ProjectileSpeed) / 1.8f;
}
float Weapon::ProjectileFlyDist() const
{
	return Stat<float>(StatId::Weapon_ProjectileFlyDist);
}
float Weapon::ProjectileLifetime() const
{
	return Stat<float>(StatId::Weapon_ProjectileLifetime);
}
float Weapon::SpreadAngleMin() const
{
	return Stat<float>(StatId::Weapon_SpreadAngleMin);
}
float Weapon::SpreadAngleMax() const
{
	return Stat<float>(StatId::Weapon_SpreadAngleMax);
}
float Weapon::SpreadAngleCap() const
{
	return Stat<float>(StatId::Weapon_SpreadAngleCap);
}
float Weapon::SpreadIncreasePerShot() const
{
	return Stat<float>(StatId::Weapon_SpreadAngeIncreasePerShot);
}
float Weapon::BurstBulletCD() const
{
	return PerMinuteInterval(StatId::Weapon_BurstSpeed);
}
int32_t Weapon::BurstShotCount() const
{
	return Stat<int>(StatId::Weapon_BurstBulletCount);
}

WeaponAutoAimSettings Weapon::AutoAimSettings() const
{
	return {Stat<float>(StatId::Weapon_AA_WorkingAngle), Stat<float>(StatId::Weapon_AA_Intensity)};
}

int32_t Weapon::AmmoTotal() const
{
	return owner && def ? owner->Ammo().Total(def->AmmoType) : 0;
}

float Weapon::NormalizedMagazine() const
{
	const int32_t size = MagazineSize();
	return size > 0 ? static_cast<float>(ammoMagazine) / static_cast<float>(size) : 0.0f;
}

float Weapon::NormalizedReloadingProgress() const
{
	const float time = ReloadingTime();
	// The last frame of a reload can carry the timer past the reload time; the clamp keeps the
	// reported progress at 1.
	return time > 0.0f ? std::clamp(reloadingTimer / time, 0.0f, 1.0f) : 0.0f;
}

bool Weapon::CanReload() const
{
	// The reserve must hold something even for unlimited ammunition, which spends none of it.
	return !reloading && AmmoTotal() > 0 && ammoMagazine < MagazineSize();
}

bool Weapon::CanShoot() const
{
	// The cooldown counts from the start of the last burst, not from its final shot, while
	// FirstShotDelay counts from the trigger press.
	const float now = Time::GameTime();
	return def && !NeedReload() && !reloading && now - lastBurstTime >= ShotsCD() &&
	       now - fireIsOnTime >= def->FirstShotDelay;
}

float Weapon::CurrentSpreadAngle() const
{
	// Movement blends between the two limits, and the debuff shifts both. With limits of 2 and 6,
	// a debuff of 1 and a factor of 0.5, the angle is 3 + (7 - 3) * 0.5 = 5.
	const float t = owner ? std::clamp(owner->MovementFactor(), 0.0f, 1.0f) : 0.0f;
	const float low = SpreadAngleMin() + spreadAngleDebuff;
	const float high = SpreadAngleMax() + spreadAngleDebuff;
	return low + (high - low) * t;
}

void Weapon::InitStartingAmmoCount()
{
	if (owner && def)
	{
		owner->Ammo().Set(def->AmmoType, MaxAmmo());
	}
}

void Weapon::SetFireIsOn(bool value)
{
	fireIsOn = value;
	if (!value)
	{
		return;
	}
	// Each call with true restarts FirstShotDelay, even if the trigger was already held, so calls
	// repeated faster than that delay hold off the fire.
	fireIsOnTime = Time::GameTime();
	platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
	if (NeedReload() && !reloading && audio && def && owner && !def->DryShotSound.empty())
	{
		audio->Play3D(def->DryShotSound, owner->Position(), 1.0f);
	}
}

void Weapon::SingleShotForce()
{
	// Skips CanShoot, so neither the cooldown nor a running reload holds it back. With a burst
	// count of 2 or more it starts a whole burst.
	Burst();
}

void Weapon::Update()
{
	if (!def || !Stats())
	{
		return;
	}
	// After an abort the weapon does not reload by itself; the flag stays set until a shot or an
	// accepted Reload call clears it.
	if (!reloadingAborted && NeedReload() && CanReload())
	{
		Reload();
	}
	if (fireIsOn && CanShoot())
	{
		Burst();
	}
	if (fireIsOn)
	{
		lastTimeFireIsOn = Time::TimeSinceLevelLoad();
	}
	if (spreadAngleDebuff > 0.0f && Time::TimeSinceLevelLoad() - lastTimeFireIsOn > SpreadRecoveryDelay)
	{
		// A frame of 0.02 seconds takes off 10 * 0.02 = 0.2 degrees.
		spreadAngleDebuff = std::max(spreadAngleDebuff - SpreadRecoveryPerSecond * Time::DeltaTime(), 0.0f);
	}
}

void Weapon::OnDisable()
{
	// Unlike AbortReload, this raises no event and leaves reloadingAborted as it was.
	reloading = false;
}

void Weapon::Burst()
{
	lastBurstTime = Time::GameTime();
	if (BurstShotCount() < 2)
	{
		Shoot();
		return;
	}
	StartRoutine(BurstRoutine());
}

Routine Weapon::BurstRoutine()
{
	// Each shot is due at a multiple of cd from the start, not cd after the previous shot, so long
	// frames do not slow the burst. With cd at 0.1, a first frame of 0.25 seconds releases the
	// second and third shots together. Rate and count are fixed here for the whole burst.
	const float cd = BurstBulletCD();
	const int32_t count = BurstShotCount();
	float timer = 0.0f;
	int32_t shot = 0;
	while (shot < count)
	{
		// Checked before each shot, so a burst ends early when the magazine runs out.
		if (ammoMagazine <= 0)
		{
			co_return;
		}
		if (timer < cd * static_cast<float>(shot))
		{
			co_await WaitFrame{};
			timer += Time::DeltaTime();
			continue;
		}
		++shot;
		Shoot();
	}
	co_await WaitFrame{};
}

void Weapon::Shoot()
{
	if (shotProcessor)
	{
		// All bullets of one shot leave before the spread grows, and together they cost one round.
		for (int32_t bullet = 0, bullets = BulletCount(); bullet < bullets; ++bullet)
		{
			shotProcessor->Shoot();
		}
	}
	spreadAngleDebuff += SpreadIncreasePerShot();
	// The cap applies to the full angle, movement included, but only the debuff can give way. At
	// an angle of 9 with a cap of 8, a debuff of 3 drops to 2. If the base angle alone exceeds the
	// cap, the debuff ends at 0 and the angle stays above it.
	const float excess = CurrentSpreadAngle() - SpreadAngleCap();
	if (excess > 0.0f)
	{
		spreadAngleDebuff = std::max(spreadAngleDebuff - excess, 0.0f);
	}
	// A shot replayed from the owner may find this peer's magazine already empty.
	ammoMagazine = std::max(ammoMagazine - 1, 0);
	reloadingAborted = false;
	OnShot.Raise(*this);
	OnMagazineAmmoChanged.Raise(*this, ammoMagazine);
}

void Weapon::Reload()
{
	if (!CanReload())
	{
		return;
	}
	reloadingAborted = false;
	reloadRoutine = StartRoutine(ReloadRoutine());
}

Routine Weapon::ReloadRoutine()
{
	reloading = true;
	OnReloadStart.Raise(*this);
	reloadingTimer = 0.0f;
	// The duration is read again on each pass, so a buff gained during the reload changes its
	// remaining length.
	while (reloadingTimer < ReloadingTime())
	{
		co_await WaitFrame{};
		reloadingTimer += Time::DeltaTime();
		OnReloadUpdate.Raise(*this, NormalizedReloadingProgress());
	}
	// The state is cleared before the closing events, so their subscribers already find reloading
	// false.
	reloadingTimer = 0.0f;
	reloading = false;
	reloadRoutine = {};
	ReloadMagazine();
	OnReloadComplete.Raise(*this);
}

void Weapon::ReloadMagazine()
{
	const int32_t size = MagazineSize();
	if (def->AmmoLimited)
	{
		// Takes no more than fits and no more than the reserve holds: with 12 of 30 loaded and 10
		// in reserve, the amount is 10. The outer max covers a magazine holding more than its
		// current size, which would otherwise make the amount negative.
		const int32_t amount = std::max(std::min(size - ammoMagazine, AmmoTotal()), 0);
		ammoMagazine += -owner->Ammo().Change(def->AmmoType, -amount);
	}
	else
	{
		ammoMagazine = size;
	}
	OnMagazineAmmoChanged.Raise(*this, ammoMagazine);
}

void Weapon::AbortReload()
{
	if (!reloading)
	{
		return;
	}
	// Ammunition moves only when the routine finishes, so stopping it here leaves the magazine and
	// the reserve untouched.
	StopRoutine(reloadRoutine);
	reloadRoutine = {};
	reloading = false;
	reloadingTimer = 0.0f;
	reloadingAborted = true;
	OnReloadAborted.Raise(*this);
}

} // namespace Zarnok
