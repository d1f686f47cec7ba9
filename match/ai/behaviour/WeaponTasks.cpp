/*
 * Tree tasks that test, fire and swing a unit's weapons, or bring it into firing range. Each tick
 * they look up the controller on the owning unit afresh, and the helpers pass a missing unit,
 * controller or weapon on as nullptr, which most tasks report as failure. MeleeAttack and
 * MoveToFirePosition also keep state in the owning tree: the strike timing and the movement
 * request.
 */
#include "match/ai/behaviour/WeaponTasks.h"

#include "libs/utils/LayerInfo.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/MeleeWeapon.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/Unit.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

#include <array>

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;

UnitWeaponController* WeaponsOf(const Unit* unit)
{
	return unit != nullptr ? unit->GetComponent<UnitWeaponController>() : nullptr;
}

UnitMeleeController* MeleeOf(const Unit* unit)
{
	return unit != nullptr ? unit->GetComponent<UnitMeleeController>() : nullptr;
}

bool CanShoot(const UnitWeaponController* weapons)
{
	return weapons != nullptr && weapons->CurrentWeapon() != nullptr && weapons->CurrentWeapon()->CanShoot();
}

const Weapon* CurrentWeaponOf(const Unit* unit)
{
	const UnitWeaponController* weapons = WeaponsOf(unit);
	return weapons != nullptr ? weapons->CurrentWeapon() : nullptr;
}

} // namespace

TaskStatus IsTotalAmmoMoreThan::OnUpdate()
{
	const Weapon* weapon = CurrentWeaponOf(OwnerUnit());
	if (weapon == nullptr || weapon->MaxAmmo() <= 0)
	{
		return TaskStatus::Failure;
	}
	// The casts prevent integer division: 30 of 120 gives 0.25, not 0. A share exactly equal to
	// factor fails.
	const float share = static_cast<float>(weapon->AmmoTotal()) / static_cast<float>(weapon->MaxAmmo());
	return share > factor ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus RangeWeaponIsLoaded::OnUpdate()
{
	const Weapon* weapon = CurrentWeaponOf(OwnerUnit());
	return weapon != nullptr && weapon->AmmoMagazine() > 0 ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus WaitForReload::OnUpdate()
{
	const UnitWeaponController* weapons = WeaponsOf(OwnerUnit());
	// A unit without a weapon controller succeeds at once, so the tree does not wait for a reload
	// that cannot happen.
	return weapons != nullptr && weapons->Reloading() ? TaskStatus::Running : TaskStatus::Success;
}

TaskStatus HasRangeWeapon::OnUpdate()
{
	return CanShoot(WeaponsOf(OwnerUnit())) ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus Shoot::OnUpdate()
{
	UnitWeaponController* weapons = WeaponsOf(OwnerUnit());
	if (!CanShoot(weapons))
	{
		return TaskStatus::Failure;
	}
	weapons->TrySingleShot();
	return TaskStatus::Success;
}

TaskStatus AttackWithRangeWeapon::OnUpdate()
{
	UnitWeaponController* weapons = WeaponsOf(OwnerUnit());
	if (weapons == nullptr)
	{
		return TaskStatus::Failure;
	}
	// Unlike Shoot, this does not ask CanShoot first, so success means a shot was tried, not that
	// one was fired.
	weapons->TrySingleShot();
	return TaskStatus::Success;
}

TaskStatus AttackWithMeleeWeapon::OnUpdate()
{
	UnitMeleeController* melee = MeleeOf(OwnerUnit());
	if (melee == nullptr)
	{
		return TaskStatus::Failure;
	}
	melee->Attack();
	return TaskStatus::Success;
}

TaskStatus MeleeAttack::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	UnitMeleeController* melee = MeleeOf(unit);
	const MeleeWeapon* weapon = melee != nullptr ? melee->CurrentWeapon() : nullptr;
	const Unit* target = brain != nullptr ? brain->currentTargetData.Target.Get() : nullptr;
	if (weapon == nullptr || weapon->WeaponDef() == nullptr || target == nullptr)
	{
		return TaskStatus::Failure;
	}
	const float reach = rangeOverride > 0.0f ? rangeOverride : weapon->WeaponDef()->Range;
	std::array<platform::physics::RaycastHit, MaxHits> hits;
	const int count = platform::physics::Physics::RaycastNonAlloc(
		unit->position + platform::math::Vector3(0.0f, 0.5f, 0.0f), unit->forward, reach, LayerInfo::Units().mask,
		platform::physics::QueryTriggerInteraction::Collide, hits);
	// A hit anywhere along the ray counts, so other units standing in front of the target do not
	// prevent a strike.
	bool wantsToStrike = false;
	for (int i = 0; i < count; ++i)
	{
		// The null test keeps a hit without a collider from matching a target without a hit box.
		wantsToStrike = wantsToStrike || (hits[i].collider != nullptr && hits[i].collider == target->HitBox());
	}

	// brain is not null here, since target was reached through it.
	AIMeleeData& strike = brain->meleeData;
	const float now = platform::core::Time::GameTime();
	(wantsToStrike ? strike.LastTimeWantMelee : strike.LastTimeDontWantMelee) = now;
	if (!strike.MeleeAttacking)
	{
		// Every tick off the line refreshes LastTimeDontWantMelee, so the difference is the
		// unbroken time on it. With a delay of 0.3 and the target last off the line at 10.0, a
		// tick at 10.2 does not start the strike and one at 10.4 does.
		strike.MeleeAttacking = now - strike.LastTimeDontWantMelee > brain->meleeParameters.MeleeStartDelay;
	}
	else if (!wantsToStrike)
	{
		// Once a strike is on, the delay no longer matters: a single tick off the line ends it.
		strike.MeleeAttacking = false;
	}
	if (strike.MeleeAttacking)
	{
		melee->Attack();
	}
	if (oneTime)
	{
		return TaskStatus::Success;
	}
	// Waiting out the start delay also returns success, so the tree must run this task repeatedly
	// for the delay to pass.
	return strike.MeleeAttacking ? TaskStatus::Running : TaskStatus::Success;
}

TaskStatus MoveToFirePosition::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	const Weapon* weapon = CurrentWeaponOf(unit);
	// A weapon is only found through a unit, so this check also covers unit being nullptr.
	if (brain == nullptr || weapon == nullptr || weapon->Def() == nullptr)
	{
		return TaskStatus::Failure;
	}
	const platform::math::Vector3 target = brain->currentTargetData.LastTargetPosition;
	const platform::math::Vector3 away = unit->position - target;
	const float distance = away.Magnitude();
	const float reach = ReachShare * weapon->Def()->ProjectileFlyDist;
	AIMovementData& movement = brain->movementData;
	if (distance > reach)
	{
		// Scales the offset down to the reach: with a flight distance of 50 the reach is 40, and a
		// unit 100 away is sent to 0.4 of the way from the target to itself.
		movement.TargetPoint = target + away * (reach / distance);
		movement.StopDistance = StopDistance;
		movement.Gaz = 1.0f;
		return TaskStatus::Running;
	}
	movement.TargetPoint.reset();
	movement.Gaz = 0.0f;
	return TaskStatus::Success;
}

// Drops the movement request so that the unit does not go on walking to an outdated fire position.
void MoveToFirePosition::OnEnd()
{
	if (UnitAiBehaviour* brain = UnitOwner())
	{
		brain->movementData.Clear();
	}
}

} // namespace Zarnok
