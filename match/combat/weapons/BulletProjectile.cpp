/*
 * Moves a pooled bullet in straight steps and resolves what it strikes. Setup stores the flight,
 * places the object and attaches the trace; Play then takes the first step, and Update takes one
 * per frame until the flight ends. Simulate casts along each step and passes a hit to PerformHit,
 * which shows the effect and may request damage. The endings go through KillProjectile, which
 * clears initialized, and that flag keeps Update and Simulate idle until the next Setup.
 */
#include "match/combat/weapons/BulletProjectile.h"

#include "libs/utils/LayerInfo.h"
#include "match/ai/effects/BulletTraceEffect.h"
#include "match/ai/effects/ParticleEffect.h"
#include "match/world/NetworkEntity.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace Zarnok
{

using platform::core::Time;
using platform::math::Vector3;

namespace
{

// The unit's vitality sits on the hit collider's object or on its parent.
VitalityComponent* DamageableOf(const platform::physics::Collider* collider)
{
	if (collider == nullptr)
	{
		return nullptr;
	}
	// The collider's own object wins over its parent; higher ancestors are not searched.
	if (VitalityComponent* own = collider->Object().GetComponent<VitalityComponent>())
	{
		return own;
	}
	const platform::core::SceneObject* parent = collider->Object().Parent();
	return parent != nullptr ? parent->GetComponent<VitalityComponent>() : nullptr;
}

// Hit effects are this peer's own look: their draws stay off the match's seeded generator.
platform::core::Random& HitEffectRandom()
{
	static platform::core::Random random(0x5eed);
	return random;
}

} // namespace

void BulletProjectile::Setup(const BulletProjectileData& flight, VitalityManager* vitality)
{
	data = flight;
	vitalityManager = vitality;
	GetTransform().SetPositionAndRotation(data.Position, data.Rotation);
	GetTransform().SetLocalScale(Vector3::One());
	hit = false;
	initialized = true;
	AttachBulletTrace();
	distanceTraveled = 0.0f;
	// Forward is read after the pose is set above, so the velocity follows this shot's rotation
	// and not that of the previous use.
	velocity = GetTransform().Forward() * data.Speed;
}

void BulletProjectile::Play()
{
	VisualEffect::Play();
	Simulate(Time::DeltaTime());
}

float BulletProjectile::NormalizedLifeTime() const
{
	// Avoids dividing by zero: a bullet without a lifetime counts as expired and ends at its first
	// Update at the latest.
	if (data.LifeTime <= 0.0f)
	{
		return 1.0f;
	}
	return (Time::GameTime() - data.BirthTime) / data.LifeTime;
}

void BulletProjectile::Update()
{
	if (!initialized)
	{
		return;
	}
	Simulate(Time::DeltaTime());
	// Simulate may already have ended the flight, so the flag is tested again to avoid ending it
	// twice.
	if (initialized && NormalizedLifeTime() >= 1.0f)
	{
		KillProjectile();
	}
}

void BulletProjectile::Simulate(float deltaTime)
{
	if (!initialized)
	{
		return;
	}
	const float remaining = data.FlyDistance - distanceTraveled;
	// The last step is cut to the distance left. With 2 units remaining, speed 60 and a frame of
	// 0.05 s, the step of 3 shrinks to 2. A fly distance of 0 gives a step of zero length.
	const bool last = data.Speed * deltaTime >= remaining;
	Vector3 step = velocity * deltaTime;
	if (last && step.Magnitude() > remaining)
	{
		step = step.Normalized() * std::max(remaining, 0.0f);
	}
	const Vector3 start = GetTransform().Position();
	Vector3 end = start + step;
	// Casting over the whole step catches thin colliders that a fast bullet would otherwise jump
	// across between frames. Trigger colliders count as hits too.
	const auto cast = platform::physics::Physics::Linecast(start, end, CollisionMask,
	                                                       platform::physics::QueryTriggerInteraction::Collide);
	GetTransform().SetRotation(platform::math::Quaternion::LookRotation(velocity));
	if (cast)
	{
		end = cast->point;
	}
	// The bullet moves to the impact point before PerformHit, because ending the flight detaches
	// the trace at the current position.
	GetTransform().SetPosition(end);
	if (cast)
	{
		PerformHit(*cast);
	}
	if (last)
	{
		KillProjectile();
	}
	else
	{
		distanceTraveled += data.Speed * deltaTime;
	}
}

void BulletProjectile::PerformHit(const platform::physics::RaycastHit& cast)
{
	KillProjectile();
	hit = true;
	if (cast.collider == nullptr)
	{
		return;
	}
	PlayHitEffect(cast.collider->Object().Layer(), cast.point, cast.normal);
	VitalityComponent* damageable = DamageableOf(cast.collider);
	NetworkEntity* shooter = data.OwnerNetworkEntity.Get();
	// The hit effect has already played by now, so it shows even where this peer does not own the
	// shooter and no damage is requested.
	if (shooter == nullptr || !shooter->IsMine() || damageable == nullptr || vitalityManager == nullptr)
	{
		return;
	}
	CastDamageInfo info;
	info.Target = damageable;
	info.Source = shooter;
	info.DamageAmount = data.DamageAmount;
	info.ArmorPenetration = data.ArmorPenetration;
	info.SourceType = DamageSourceType::RangeWeapon;
	vitalityManager->TryCastDamage(info);
}

void BulletProjectile::PlayHitEffect(int layer, Vector3 position, Vector3 normal)
{
	// Tests the layer's bit in the mask: layer 3 matches a mask of 8, since 8 shifted right by 3
	// leaves the lowest bit set.
	const auto pair = std::ranges::find_if(HitEffects, [layer](const LayerEffectsPair& candidate)
	                                       { return (candidate.LayerMask >> layer & 1u) != 0; });
	// Without a covering pair, or with an empty list in the first one, the impact sound is skipped
	// along with the effect.
	if (pair == HitEffects.end() || pair->EffectInfos.empty())
	{
		return;
	}
	const int count = static_cast<int>(pair->EffectInfos.size());
	const VisualEffectInfo& info = pair->EffectInfos[HitEffectRandom().Range(0, count)];
	ParticleEffect& effect = VisualEffect::GetEffect<ParticleEffect>(info, HitEffectRandom());
	effect.GetTransform().SetPosition(position);
	effect.GetTransform().SetRotation(platform::math::Quaternion::FromToRotation(Vector3::Up(), normal));
	effect.Play();
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		const bool unit = layer == LayerInfo::Units().index;
		audio->Play3D(unit ? VitalityComponent::UnitImpactSound : TerrainImpactSound, position, 1.0f);
	}
}

void BulletProjectile::KillProjectile()
{
	Stop();
	initialized = false;
	DetachTrail();
}

void BulletProjectile::AttachBulletTrace()
{
	if (BulletTraceName.empty())
	{
		return;
	}
	BulletTraceEffect& effect = VisualEffect::GetEffect<BulletTraceEffect>(BulletTraceName, false);
	effect.Object().SetActive(true);
	effect.Setup(&GetTransform(), data.MuzzlePosition);
	effect.Play();
	trace = &effect;
}

void BulletProjectile::DetachTrail()
{
	// Null when no trace was attached or it was already detached, so a repeated KillProjectile
	// does nothing here.
	if (BulletTraceEffect* effect = trace.Get())
	{
		effect->Detach(GetTransform().Position());
	}
	trace = nullptr;
}

} // namespace Zarnok
