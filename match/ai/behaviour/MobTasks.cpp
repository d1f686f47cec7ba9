/*
 * Gives mob behaviour trees two actions: one looks up the unit's monster controller at start and
 * hands it a mode on each update, the other makes the owning brain scream.
 */
#include "match/ai/behaviour/MobTasks.h"

#include "match/world/MonsterController.h"
#include "match/world/Unit.h"

namespace Zarnok
{

using platform::bt::TaskStatus;

void SetAttentionMode::OnStart()
{
	const Unit* unit = OwnerUnit();
	monster = unit != nullptr ? unit->GetComponent<MonsterController>() : nullptr;
}

TaskStatus SetAttentionMode::OnUpdate()
{
	if (MonsterController* controller = monster.Get())
	{
		controller->SetAttentionMode(static_cast<MobAttentionMode>(AttentionMode));
	}
	return TaskStatus::Success;
}

TaskStatus MakeNoise::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	if (brain == nullptr)
	{
		return TaskStatus::Failure;
	}
	brain->Scream();
	return TaskStatus::Success;
}

} // namespace Zarnok
