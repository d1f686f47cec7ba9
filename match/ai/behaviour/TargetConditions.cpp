/*
 * Answers yes-or-no questions for the behaviour tree from what the brain already remembers. The
 * conditions change nothing: target, visibility and damage memory are kept up to date by
 * UnitAiBehaviour, and each check reads them afresh. A missing brain or target counts as a
 * failure.
 */
#include "match/ai/behaviour/TargetConditions.h"

#include "libs/utils/MathUtils.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Transform.h"

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;

TaskStatus Result(bool holds)
{
	return holds ? TaskStatus::Success : TaskStatus::Failure;
}

// Returns null both for a missing brain and for a target that is gone. A non-null result thus
// proves that the brain exists, which lets callers use it without a second check.
Unit* TargetOf(const UnitAiBehaviour* brain)
{
	return brain != nullptr ? brain->currentTargetData.Target.Get() : nullptr;
}

} // namespace

TaskStatus HasTarget::OnUpdate()
{
	const Unit* target = TargetOf(UnitOwner());
	return Result(target != nullptr && target->Vitality() != nullptr && target->Vitality()->IsAlive() &&
	              ContainsTargetType(targetMask, target->UnitType()));
}

TaskStatus CanSeeTarget::OnUpdate()
{
	const UnitAiBehaviour* brain = UnitOwner();
	const Unit* target = TargetOf(brain);
	return Result(target != nullptr && brain->currentTargetData.isVisible &&
	              ContainsTargetType(targetMask, target->UnitType()));
}

TaskStatus IsInRange::OnUpdate()
{
	const UnitAiBehaviour* brain = UnitOwner();
	const Unit* target = TargetOf(brain);
	return Result(target != nullptr && platform::math::Vector3::Distance(target->GetTransform().Position(),
	                                                                     brain->GetTransform().Position()) < range);
}

TaskStatus GotDamaged::OnUpdate()
{
	const UnitAiBehaviour* brain = UnitOwner();
	if (brain == nullptr)
	{
		return TaskStatus::Failure;
	}
	// Any matching hit is enough, whatever its place in the memory. Hits whose damager no longer
	// exists are passed over.
	for (const AIDamageData& hit : brain->damagesData)
	{
		const Unit* damager = hit.damager.Get();
		if (damager != nullptr && ContainsTargetType(targetMask, damager->UnitType()))
		{
			return TaskStatus::Success;
		}
	}
	return TaskStatus::Failure;
}

TaskStatus IsAimingTarget::OnUpdate()
{
	const UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	const Unit* target = TargetOf(brain);
	if (unit == nullptr || target == nullptr || !ContainsTargetType(targetMask, target->UnitType()))
	{
		return TaskStatus::Failure;
	}
	// Both positions come from transforms, but the facing is the unit's own forward. The margin
	// applies to either side: 5 accepts 4.9 degrees left or right and rejects exactly 5.
	const platform::math::Vector3 towards = target->GetTransform().Position() - brain->GetTransform().Position();
	return Result(OlvernLib::Utilities::MathUtils::RelativeUnsignedAngleXZ(unit->forward, towards) < angularMargin);
}

} // namespace Zarnok
