#include "match/combat/weapons/BulletShotProcessor.h"

#include "match/combat/Weapon.h"
#include "match/combat/weapons/BulletProjectile.h"
#include "match/world/NetworkEntity.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <string>

namespace Zarnok
{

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
	projectile.Setup(GetData(), vitality);
	projectile.Play();
}

BulletProjectileData BulletShotProcessor::GetData()
{
	const platform::math::Vector3 euler = firePoint.Rotation().EulerAngles();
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
	// Weapon models have no muzzle of their own yet: the trace starts at the fire point.
	data.MuzzlePosition = data.Position;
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
