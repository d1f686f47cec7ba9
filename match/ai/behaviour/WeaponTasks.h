#pragma once

#include "match/ai/behaviour/UnitTask.h"

namespace Zarnok
{

/// Success while the unit's current ranged weapon can shoot now.
class HasRangeWeapon : public UnitConditional
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Success while the current ranged weapon's reserve over its maximum reserve is above factor; failure without a
/// weapon or with a maximum of 0 or less.
class IsTotalAmmoMoreThan final : public UnitConditional
{
public:
	float factor = 0.5f;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Success while the current ranged weapon has rounds in its magazine.
class RangeWeaponIsLoaded final : public UnitConditional
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Running while the unit reloads, then success.
class WaitForReload final : public UnitAction
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// The same test as HasRangeWeapon, under the name trees use before an attack.
class RangeWeaponCanAttack final : public HasRangeWeapon
{
};

/// Fires one shot of the current ranged weapon: failure when it cannot shoot now.
class Shoot final : public UnitAction
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Tries one shot of the current ranged weapon every tick; success (failure without a weapon controller).
class AttackWithRangeWeapon final : public UnitAction
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Swings the melee weapon every tick; success (failure without a melee controller).
class AttackWithMeleeWeapon final : public UnitAction
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Strikes while the target stands in the strike line (a ray along the unit's facing at hip height, up to the
/// weapon's range or rangeOverride when above 0) for longer than the tree's melee start delay. Running while
/// striking, success once the target left the line; with oneTime, success after one tick. Failure without a melee
/// weapon or a target.
class MeleeAttack final : public UnitAction
{
public:
	/// Hits a strike-line ray collects at most.
	static constexpr int MaxHits = 32;

	float rangeOverride = 0.0f;
	bool oneTime = false;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Walks to within 80 % of the current weapon's projectile flight distance of the target's last known position,
/// on the line from there to the unit; succeeds once within it, fails without a current weapon.
class MoveToFirePosition final : public UnitAction
{
public:
	/// The share of the flight distance to shoot from.
	static constexpr float ReachShare = 0.8f;
	static constexpr float StopDistance = 0.2f;

protected:
	platform::bt::TaskStatus OnUpdate() override;
	void OnEnd() override;
};

} // namespace Zarnok
