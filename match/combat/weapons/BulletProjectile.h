#pragma once

#include "match/ai/effects/VisualEffect.h"
#include "platform/core/Handle.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::physics
{
struct RaycastHit;
}

namespace Zarnok
{

class BulletTraceEffect;
class NetworkEntity;
class VitalityComponent;
class VitalityManager;

/// The flight of one bullet, filled by the shot processor.
struct BulletProjectileData
{
	/// Start pose: the unit's fire point.
	platform::math::Vector3 Position;
	platform::math::Quaternion Rotation = platform::math::Quaternion::Identity();
	/// Seconds it may fly.
	float LifeTime = 0.0f;
	/// Game time at which it was fired.
	float BirthTime = 0.0f;
	/// Units per second.
	float Speed = 0.0f;
	int32_t DamageAmount = 0;
	/// Percent.
	int32_t ArmorPenetration = 0;
	/// The shooter credited with the damage; its peer alone requests it.
	platform::core::Handle<NetworkEntity> OwnerNetworkEntity;
	/// Where the visible trace starts.
	platform::math::Vector3 MuzzlePosition;
	/// Units after which it stops.
	float FlyDistance = 0.0f;
};

/// Which effects a hit on the layers of LayerMask shows: one of EffectInfos drawn at random.
struct LayerEffectsPair
{
	uint32_t LayerMask = 0;
	std::vector<VisualEffectInfo> EffectInfos;
};

/// A pooled bullet: it flies straight at constant speed, casts a line along each frame's step, and ends at the
/// first hit, at its fly distance or at its lifetime. On the shooter's peer alone a hit on a unit asks the vitality
/// service for damage. Game time. Main thread only.
class BulletProjectile final : public VisualEffect
{
public:
	static constexpr std::string_view TypeName = "Zarnok.Effects.BulletProjectile";
	/// Played where a bullet hits anything but a unit.
	static constexpr std::string_view TerrainImpactSound = "raid_impact_terrain";

	/// Pooled trace effect drawn behind the bullet; empty for none. Set on the template.
	std::string BulletTraceName;
	/// Layers the bullet hits; set on the template.
	uint32_t CollisionMask = 0;
	/// What a hit shows by the layer it struck, the first pair covering the layer deciding; set on the template.
	std::vector<LayerEffectsPair> HitEffects;

	/// Takes the flight and places the object; then Play. vitality casts the damage of hits (may be nullptr on a
	/// peer that requests none).
	void Setup(const BulletProjectileData& data, VitalityManager* vitality);
	/// Activates, then covers the first step in the frame of the shot.
	void Play() override;
	/// Flying since the last Setup and not yet ended.
	bool Initialized() const { return initialized; }
	/// Hit something since the last Setup.
	bool Hit() const { return hit; }
	/// (game time - birth time) / lifetime; 1 or more ends the flight.
	float NormalizedLifeTime() const;

protected:
	void Update() override;

private:
	void Simulate(float deltaTime);
	void PerformHit(const platform::physics::RaycastHit& cast);
	void PlayHitEffect(int layer, platform::math::Vector3 position, platform::math::Vector3 normal);
	void KillProjectile();
	void AttachBulletTrace();
	void DetachTrail();

	BulletProjectileData data;
	VitalityManager* vitalityManager = nullptr;
	platform::core::Handle<BulletTraceEffect> trace;
	platform::math::Vector3 velocity;
	float distanceTraveled = 0.0f;
	bool initialized = false;
	bool hit = false;
};

} // namespace Zarnok
