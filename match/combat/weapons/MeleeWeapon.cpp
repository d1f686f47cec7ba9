/*
 * Runs a melee swing in two steps. Attack plays the start sound and stamps the cooldown; Cast, at
 * the hit moment, shows the slash, sweeps the rays, reduces their hits to distinct valid units and
 * requests damage for them. The IsMine checks separate the effects and sounds from the cooldown
 * stamp, rays and requests. Setup must come first, because Attack, Cast and GetDamage use def and
 * owner without a check.
 */
#include "match/combat/weapons/MeleeWeapon.h"

#include "libs/utils/FloatExtensions.h"
#include "match/ai/effects/AttachedParticleEffect.h"
#include "match/combat/MonoStatsController.h"
#include "match/combat/StatsControllerExtensions.h"
#include "match/combat/StatsManager.h"
#include "match/combat/weapons/BodyShape.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace Zarnok
{

using platform::core::Time;

namespace
{

constexpr std::size_t TargetsCastBufferCapacity = 8;
constexpr uint32_t Layer(int index)
{
	return uint32_t{1} << index;
}
// Units (4), Default (0) and Terrain (3): walls and terrain stop the rays that meet them.
constexpr uint32_t CastMask = Layer(0) | Layer(3) | Layer(4);

void PlayAt(const std::string& sound, platform::math::Vector3 position)
{
	platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
	if (audio != nullptr && !sound.empty())
	{
		audio->Play3D(sound, position, 1.0f);
	}
}

// The unit of a hit collider: on its object (the unit template) or its parent.
Unit* UnitOf(const platform::physics::Collider* collider)
{
	if (collider == nullptr)
	{
		return nullptr;
	}
	if (Unit* own = collider->Object().GetComponent<Unit>())
	{
		return own;
	}
	const platform::core::SceneObject* parent = collider->Object().Parent();
	return parent != nullptr ? parent->GetComponent<Unit>() : nullptr;
}

} // namespace

void MeleeWeapon::Setup(const MeleeWeaponDef& definition, const StatsManager& statsManager, Unit& carrier,
                        VitalityManager* vitality)
{
	def = definition;
	owner = &carrier;
	vitalityManager = vitality;
	stats = &statsManager.CreateMonoStatsController(definition, GetTransform());
	random = platform::core::Random(carrier.ViewId());
	spreadCastBuffer.clear();
	spreadCastBuffer.reserve(TargetsCastBufferCapacity);
	hitUnitsBuffer.clear();
	hitUnitsBuffer.reserve(TargetsCastBufferCapacity);
	// Far enough in the past that a fresh weapon is neither attacking nor on a cooldown of up to
	// 10000 s.
	lastExecutionTime = -10000.0f;
}

int MeleeWeapon::RayCount(float angle)
{
	// An even count gets one more ray, so that one points straight ahead with equal numbers on
	// both sides: 45 degrees give 9, 60 give 12 and then 13, 3 give 0 and then 1.
	const int count = std::max(static_cast<int>(angle / SpreadRaycastAngle), 0);
	return count % 2 == 0 ? count + 1 : count;
}

float MeleeWeapon::RayYaw(float angle, int index)
{
	if (index == 0)
	{
		return 0.0f;
	}
	// The step comes from the final count, so it can differ from the nominal 5 degrees. For 60
	// degrees it is 60 / 13, about 4.6, and the outermost rays lie at about 27.7, half a step
	// inside the 30 on either side.
	const float step = angle / static_cast<float>(RayCount(angle));
	const float side = index % 2 == 1 ? 1.0f : -1.0f;
	return side * static_cast<float>((index + 1) / 2) * step;
}

bool MeleeWeapon::IsOnCooldown() const
{
	return def && Time::TimeSinceLevelLoad() - lastExecutionTime < def->Cooldown;
}

bool MeleeWeapon::IsAttacking() const
{
	// Stays false on a peer that does not control the owner, because Attack records no time there.
	return Time::TimeSinceLevelLoad() - lastExecutionTime < AttackingTime;
}

int32_t MeleeWeapon::Damage()
{
	const Kuv::Stats::StatsController* controller = stats != nullptr ? stats->Stats() : nullptr;
	if (controller == nullptr)
	{
		return 0;
	}
	using Kuv::Stats::StatsControllerExtensions;
	// Equal or reversed bounds give the minimum without a draw. Bounds of 5 and 8 call Range(5,
	// 9), whose upper end is excluded.
	const int low = StatsControllerExtensions::GetStatValue<int>(*controller, StatId::Melee_Damage_Min);
	const int high = StatsControllerExtensions::GetStatValue<int>(*controller, StatId::Melee_Damage_Max);
	// Both ends included.
	return low >= high ? low : random.Range(low, high + 1);
}

int32_t MeleeWeapon::GetDamage(const BodyShape& target, bool& backstabHappened)
{
	backstabHappened = false;
	const int32_t damage = Damage();
	// A multiplier of 1 skips the side test and never reports a backstab. An empty result from
	// TryEvaluatePosition does not equal Back, so it counts as an ordinary hit.
	if (!OlvernLib::Extensions::FloatExtensions::Approximately(def->CritDamageMult, 1.0f) &&
	    target.TryEvaluatePosition(owner->GetTransform().Position()) == BodySide::Back)
	{
		backstabHappened = true;
		// The cast drops the fraction: a roll of 7 at a multiplier of 1.5 gives 10.
		return static_cast<int32_t>(def->CritDamageMult * static_cast<float>(damage));
	}
	return damage;
}

void MeleeWeapon::Attack()
{
	PlayAt(def->StartAttackSound, GetTransform().Position());
	// Attack does not test IsOnCooldown; a caller that must respect the cooldown asks first.
	if (owner->IsMine())
	{
		lastExecutionTime = Time::TimeSinceLevelLoad();
	}
}

void MeleeWeapon::Cast()
{
	if (!def->SlashEffectId.empty())
	{
		AttachedParticleEffect& slash = VisualEffect::GetEffect<AttachedParticleEffect>(def->SlashEffectId, false);
		slash.SetTarget(GetTransform(), true);
		const float scale = def->Range * SlashScalePerRange;
		slash.GetTransform().SetLocalScale({scale, scale, scale});
		slash.Play();
	}
	PlayAt(def->AttackSound, GetTransform().Position());
	if (!owner->IsMine())
	{
		return;
	}
	const platform::core::Transform& body = owner->GetTransform();
	const platform::math::Vector3 origin = body.Position() + platform::math::Vector3{0.0f, 0.5f, 0.0f};
	spreadCastBuffer.clear();
	for (int ray = 0, rays = RayCount(def->Angle); ray < rays; ++ray)
	{
		const platform::math::Vector3 direction =
			platform::math::Quaternion::Euler(0.0f, RayYaw(def->Angle, ray), 0.0f) * body.Forward();
		if (const auto hit = platform::physics::Physics::Raycast(origin, direction, def->Range, CastMask,
		                                                         platform::physics::QueryTriggerInteraction::Collide))
		{
			spreadCastBuffer.push_back(*hit);
		}
	}
	hitUnitsBuffer.clear();
	for (const platform::physics::RaycastHit& hit : spreadCastBuffer)
	{
		Unit* unit = UnitOf(hit.collider);
		// The null tests come first because the later ones use unit. Mobs do not hurt mobs, and
		// the search drops a unit an earlier ray already met: three rays on one target give one
		// request.
		if (unit == nullptr || unit == owner || unit->Vitality() == nullptr || unit->Vitality()->IsDead() ||
		    (unit->UnitType() == Unit::UnitAssignmentType::Mob && owner->UnitType() == Unit::UnitAssignmentType::Mob) ||
		    std::ranges::find(hitUnitsBuffer, unit) != hitUnitsBuffer.end())
		{
			continue;
		}
		// Recorded before the damage is known, so LastHitUnits also names a unit whose roll was
		// zero.
		hitUnitsBuffer.push_back(unit);
		bool backstab = false;
		const BodyShape* shape = unit->GetComponent<BodyShape>();
		const int32_t damage = shape != nullptr ? GetDamage(*shape, backstab) : Damage();
		if (vitalityManager == nullptr)
		{
			continue;
		}
		CastDamageInfo info;
		info.Target = unit->Vitality();
		info.Source = owner;
		info.DamageAmount = damage;
		info.IsCritical = backstab;
		info.ArmorPenetration = def->ArmorPenetration;
		info.SourceType = DamageSourceType::MeleeWeapon;
		// A zero roll casts nothing (the manager refuses it) and the other units still get theirs.
		vitalityManager->TryCastDamage(info);
	}
}

} // namespace Zarnok
