/*
 * Answers yes-or-no questions for a behaviour tree about the unit, its current target and the
 * tutorial. Each check reads the present state afresh and changes nothing, and a missing unit,
 * tree or component gives Failure.
 */
#include "match/ai/behaviour/UnitConditions.h"

#include "match/world/StorageController.h"
#include "match/world/Unit.h"
#include "match/world/UnitStorages.h"
#include "match/world/VitalityComponent.h"

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;

/// False for a unit without vitality or with no maximum health: no fraction to compare.
bool HealthBelow(const Unit* unit, float factor)
{
	const VitalityComponent* vitality = unit != nullptr ? unit->Vitality() : nullptr;
	if (vitality == nullptr || vitality->MaxHealth() <= 0)
	{
		return false;
	}
	// The comparison is strict: 25 of 100 health gives 0.25, which fails a factor of 0.25 and
	// passes 0.3.
	return static_cast<float>(vitality->CurrentHealth()) / static_cast<float>(vitality->MaxHealth()) < factor;
}

} // namespace

TaskStatus IsMyHealthLowerThan::OnUpdate()
{
	return HealthBelow(OwnerUnit(), healthFactor) ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus IsTargetHealthLowerThan::OnUpdate()
{
	const UnitAiBehaviour* brain = UnitOwner();
	const Unit* target = brain != nullptr ? brain->currentTargetData.Target.Get() : nullptr;
	return HealthBelow(target, healthFactor) ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus AmIInTheBush::OnUpdate()
{
	const Unit* unit = OwnerUnit();
	return unit != nullptr && unit->isInBush ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus IsBackPackFull::OnUpdate()
{
	const Unit* unit = OwnerUnit();
	const UnitStorages* storages = unit != nullptr ? unit->GetComponent<UnitStorages>() : nullptr;
	const StorageController* backpack = storages != nullptr ? storages->Backpack : nullptr;
	if (backpack == nullptr)
	{
		return TaskStatus::Failure;
	}
	// A backpack without a load limit is full only by its slots.
	const bool overloaded = !backpack->InfiniteLoad() && backpack->GetTotalWeight() >= backpack->LoadCapacity();
	// Either limit is enough: at a load capacity of 20, a weight of 20 counts as full even with
	// slots free.
	return !backpack->HasAnyEmptySlot() || overloaded ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus TutorialFlagCheck::OnUpdate()
{
	const UnitAiBehaviour* brain = UnitOwner();
	// One shared bit is enough: flag 6 succeeds on story flags 4. A flag of 0 never succeeds.
	return brain != nullptr && (brain->TutorialStoryFlags() & flag) != 0 ? TaskStatus::Success : TaskStatus::Failure;
}

} // namespace Zarnok
