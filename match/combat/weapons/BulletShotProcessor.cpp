/*
 * Turns a weapon's shot into a configured projectile. MakeShotProcessor picks the processor by
 * type name, Setup gives it the weapon, and each Shoot takes a projectile from the effect pool and
 * launches it with the data from GetData. That data combines the fire point's pose, a random yaw
 * offset and the weapon's current values. Shoot does nothing until a weapon with a definition is
 * set.
 */
#include "match/combat/weapons/BulletShotProcessor.h"

#include "match/combat/Weapon.h"
#include "match/combat/weapons/BulletProjectile.h"
#include "match/combat/weapons/UnitVisuals.h"
#include "match/combat/weapons/WeaponView.h"
#include "match/world/NetworkEntity.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <string>

namespace Zarnok
{

namespace
{

// The visible trace starts at the muzzle of the weapon model the shooter holds (fallback without a shown one).
platform::math::Vector3 MuzzleOf(const NetworkEntity& shooter, platform::math::Vector3 fallback)
{
	// A shooter that is not a Unit gives null here, which falls through the following checks to
	// the fallback.
	const auto* unit = dynamic_cast<const Unit*>(&shooter);
	const UnitVisuals* visuals =
		unit != nullptr && unit->Visuals != nullptr ? unit->Visuals->GetComponent<UnitVisuals>() : nullptr;
	const WeaponView* view = visuals != nullptr ? visuals->CurrentWeaponView() : nullptr;
	// A hidden weapon model also uses the fallback, so the trace does not start at a muzzle nobody
	// sees.
	return view != nullptr && view->Object().ActiveInHierarchy() ? view->MuzzlePoint().Position() : fallback;
}

} // namespace

BulletShotProcessor::BulletShotProcessor(platform::core::Transform& point, NetworkEntity& shooter,
                                         VitalityManager* vitalityManager, int seed)
	: firePoint(point)
	, owner(shooter)
	, vitality(vitalityManager)
	, random(seed)
{
}

void BulletShotProcessor::Setup(Weapon& served)
{
	weapon = &served;
}

void BulletShotProcessor::Shoot()
{
	if (weapon == nullptr || weapon->Def() == nullptr)
	{
		return;
	}
	BulletProjectile& projectile = VisualEffect::GetEffect<BulletProjectile>(weapon->Def()->ProjectileName, false);
	// Setup must come before Play, whose first step already uses the pose and velocity set there.
	projectile.Setup(GetData(), vitality);
	projectile.Play();
}

BulletProjectileData BulletShotProcessor::GetData()
{
	const platform::math::Vector3 euler = firePoint.Rotation().EulerAngles();
	// Needs a weapon from Setup. A spread of 10 gives an offset from -5 to 5, so a yaw of 90 ends
	// between 85 and 95; pitch and roll stay as they are.
	const float dispersion = GetDispersionAngle(weapon->CurrentSpreadAngle());
	BulletProjectileData data;
	data.Position = firePoint.Position();
	data.Rotation = platform::math::Quaternion::Euler(euler.x, euler.y + dispersion, euler.z);
	data.LifeTime = weapon->ProjectileLifetime();
	data.BirthTime = platform::core::Time::GameTime();
	data.Speed = weapon->ProjectileSpeed();
	data.DamageAmount = weapon->BulletDamage();
	data.ArmorPenetration = weapon->ArmorPenetration();
	data.OwnerNetworkEntity = owner;
	// Only the trace starts at the muzzle; the flight itself starts at the fire point.
	data.MuzzlePosition = owner.Get() != nullptr ? MuzzleOf(*owner.Get(), data.Position) : data.Position;
	data.FlyDistance = weapon->ProjectileFlyDist();
	return data;
}

float BulletShotProcessor::GetDispersionAngle(float dispersion)
{
	return random.Range(-dispersion / 2.0f, dispersion / 2.0f);
}

std::unique_ptr<IShotProcessor> MakeShotProcessor(std::string_view shotProcessorType,
                                                  platform::core::Transform& firePoint, NetworkEntity& owner,
                                                  VitalityManager* vitality)
{
	if (shotProcessorType == "BulletProjectile")
	{
		// The view id seeds the draws, so units with different ids do not share one seed.
		return std::make_unique<BulletShotProcessor>(firePoint, owner, vitality, owner.ViewId());
	}
	if (shotProcessorType != "BulletLineCast")
	{
		platform::core::Log::Error("MakeShotProcessor: unknown shot type '" + std::string(shotProcessorType) +
		                           "'; the weapon fires no bullets");
	}
	return nullptr;
}

} // namespace Zarnok
