#pragma once

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsTypes.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Zarnok
{

class BodyShape;
class MonoStatsController;
class StatsManager;
class Unit;
class VitalityManager;

/// A unit's melee weapon. Every peer plays the swing; the peer that controls the owner's view alone sweeps a fan of
/// rays in front of the unit at the hit moment and asks for damage on each living unit it finds, once per unit,
/// multiplied by the critical multiplier from behind. The damage rolls come from this peer's own generator.
/// Cooldowns run on the time since the level loaded. Main thread only.
class MeleeWeapon final : public platform::core::Component
{
public:
	/// Nominal degrees between the rays of the fan.
	static constexpr float SpreadRaycastAngle = 5.0f;
	/// Seconds after an attack during which the weapon counts as attacking.
	static constexpr float AttackingTime = 0.5f;
	/// Uniform scale of the slash effect per metre of range.
	static constexpr float SlashScalePerRange = 0.3f;

	/// Takes the definition and builds its stats; owner is the unit carrying the weapon, vitality casts the damage
	/// (nullptr on a peer that asks for none). owner must outlive the weapon.
	void Setup(const MeleeWeaponDef& def, const StatsManager& stats, Unit& owner, VitalityManager* vitality);

	/// Rays of a fan of angle degrees: the integer part of angle / 5, made odd. [Limit: >= 1]
	static int RayCount(float angle);
	/// Yaw in degrees of ray index of the fan: 0 straight ahead, then +a, -a, +2a, -2a, ... with a = angle / count.
	static float RayYaw(float angle, int index);

	/// The swing begins: the start sound; on the controlling peer the cooldown starts.
	void Attack();
	/// The hit moment: the slash effect on the weapon and the attack sound on every peer; the fan and the damage requests on the controlling peer.
	void Cast();
	/// A fresh roll in [Melee_Damage_Min, Melee_Damage_Max].
	int32_t Damage();
	/// The damage against target, critical when the owner stands on its back and the multiplier is not 1.
	int32_t GetDamage(const BodyShape& target, bool& backstabHappened);

	const MeleeWeaponDef* WeaponDef() const { return def ? &*def : nullptr; }
	bool IsOnCooldown() const;
	bool IsAttacking() const;
	/// Units damaged by the last cast, in the order of the rays that first hit them.
	const std::vector<Unit*>& LastHitUnits() const { return hitUnitsBuffer; }

private:
	std::optional<MeleeWeaponDef> def;
	MonoStatsController* stats = nullptr;
	Unit* owner = nullptr;
	VitalityManager* vitalityManager = nullptr;
	platform::core::Random random{0};
	float lastExecutionTime = -10000.0f;
	std::vector<platform::physics::RaycastHit> spreadCastBuffer;
	std::vector<Unit*> hitUnitsBuffer;
};

} // namespace Zarnok
