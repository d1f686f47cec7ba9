#pragma once

namespace Zarnok
{

/// Makes the unit tasks usable in tree documents under their own names: HasTarget, CanSeeTarget, GotDamaged
/// ("targetMask"), IsInRange ("range"), MoveTo (its parameters by name), HasRangeWeapon, RangeWeaponCanAttack, Shoot,
/// AttackWithRangeWeapon, AttackWithMeleeWeapon and MeleeAttack ("rangeOverride", "oneTime"). Once per process:
/// later calls do nothing. Main thread, at start-up.
void RegisterAiTaskTypes();

} // namespace Zarnok
