#pragma once

#include "match/combat/IShotProcessor.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"

#include <memory>
#include <string_view>

namespace platform::core
{
class Transform;
}

namespace Zarnok
{

class NetworkEntity;
class VitalityManager;
struct BulletProjectileData;

/// Fires one pooled bullet projectile per shot from the unit's fire point, turned about the vertical axis by a
/// dispersion drawn uniformly within the weapon's current spread. The draws come from this peer's own generator,
/// never from the match's seeded one, so a shot never shifts the lockstep draws. Main thread only.
class BulletShotProcessor final : public IShotProcessor
{
public:
	/// firePoint and owner must outlive the processor (both live on the unit that owns the weapon); vitality casts
	/// the damage of the owner's hits. seed starts the dispersion draws.
	BulletShotProcessor(platform::core::Transform& firePoint, NetworkEntity& owner, VitalityManager* vitality,
	                    int seed);

	void Setup(Weapon& weapon) override;
	void Shoot() override;

	/// The flight of the next bullet (draws one dispersion).
	BulletProjectileData GetData();
	/// Degrees, uniform in [-dispersion / 2, +dispersion / 2].
	float GetDispersionAngle(float dispersion);

private:
	Weapon* weapon = nullptr;
	platform::core::Transform& firePoint;
	platform::core::Handle<NetworkEntity> owner;
	VitalityManager* vitality;
	platform::core::Random random;
};

/// The processor of a definition's shot type: "BulletProjectile" fires bullets; "BulletLineCast" has no bullet
/// (nullptr: the weapon still spends cartridges and raises its shots); any other type logs an error and gives
/// nullptr.
std::unique_ptr<IShotProcessor> MakeShotProcessor(std::string_view shotProcessorType,
                                                  platform::core::Transform& firePoint, NetworkEntity& owner,
                                                  VitalityManager* vitality);

} // namespace Zarnok
