#include "match/ai/behaviour/TargetConditions.h"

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

} // namespace Zarnok
