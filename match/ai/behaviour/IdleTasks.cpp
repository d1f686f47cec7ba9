/*
 * Moves idling mobs along a patrol route or to random goals, and tests which idle behaviour a mob
 * has. The walking tasks write their goal to the owner's movementData at each update until the
 * unit is close enough, and stop the movement when they end. The wandering tasks share the walk of
 * Wander and differ in how OnStart fills wanderingTargetPosition, so the start must run before the
 * first update. Patrol keeps its place on the route in the owner, which lets a later run continue
 * from there.
 */
#include "match/ai/behaviour/IdleTasks.h"

#include "match/world/MobIdlePlaces.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;
using platform::math::Vector3;

void WalkTo(AIMovementData& movement, Vector3 point, float stopDistance, float gaz)
{
	movement.TargetPoint = point;
	movement.StopDistance = stopDistance;
	movement.Gaz = gaz;
	movement.LookInMooveDirection = true;
}

} // namespace

TaskStatus IdleBehaviourCheck::OnUpdate()
{
	const UnitAiBehaviour* brain = UnitOwner();
	return brain != nullptr && static_cast<int>(brain->idleBehaviour) == behaviour ? TaskStatus::Success
	                                                                             : TaskStatus::Failure;
}

void Patrol::OnStart()
{
	UnitAiBehaviour* brain = UnitOwner();
	const PatrolRoute* route = brain != nullptr ? brain->patrolRoute.Get() : nullptr;
	if (route == nullptr)
	{
		return;
	}
	const int count = static_cast<int>(route->points.size());
	// An index of 5 on a route of 4 points restarts at 0. An empty route also gets 0, which
	// OnUpdate still rejects because 0 is not below a count of 0.
	if (brain->patrolCurrentPointIndex < 0 || brain->patrolCurrentPointIndex >= count)
	{
		brain->patrolCurrentPointIndex = 0;
	}
}

TaskStatus Patrol::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	const PatrolRoute* route = brain != nullptr ? brain->patrolRoute.Get() : nullptr;
	const int count = route != nullptr ? static_cast<int>(route->points.size()) : 0;
	if (unit == nullptr || brain->patrolCurrentPointIndex < 0 || brain->patrolCurrentPointIndex >= count)
	{
		return TaskStatus::Failure;
	}
	const platform::core::SceneObject* point =
		route->points[static_cast<std::size_t>(brain->patrolCurrentPointIndex)].Get();
	if (point == nullptr)
	{
		return TaskStatus::Failure;
	}
	const Vector3 where = point->GetTransform().Position();
	if (Vector3::Distance(unit->position, where) <= SwitchDistance)
	{
		brain->movementData.Clear();
		// On a route of 4 points, index 3 becomes (3 + 1) % 4 = 0. The range check above has
		// already ruled out a count of 0.
		brain->patrolCurrentPointIndex = (brain->patrolCurrentPointIndex + 1) % count;
		return TaskStatus::Success;
	}
	WalkTo(brain->movementData, where, StopDistance, gaz);
	return TaskStatus::Running;
}

void Patrol::OnEnd()
{
	if (UnitAiBehaviour* brain = UnitOwner())
	{
		brain->movementData.Clear();
	}
}

TaskStatus Wander::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	if (brain == nullptr || unit == nullptr)
	{
		return TaskStatus::Failure;
	}
	if (Vector3::Distance(unit->position, brain->wanderingTargetPosition) <= SuccessDistance)
	{
		brain->movementData.Clear();
		return TaskStatus::Success;
	}
	WalkTo(brain->movementData, brain->wanderingTargetPosition, StopDistance, gaz);
	return TaskStatus::Running;
}

void Wander::OnEnd()
{
	if (UnitAiBehaviour* brain = UnitOwner())
	{
		brain->movementData.TargetPoint.reset();
		brain->movementData.Gaz = 0.0f;
	}
}

void WanderInbounds::OnStart()
{
	// Reset first, because both the early return and a bounds object that is gone must leave the
	// task without a goal.
	hasGoal = false;
	UnitAiBehaviour* brain = UnitOwner();
	if (brain == nullptr || brain->wanderingBounds.empty())
	{
		return;
	}
	const auto pick = static_cast<std::size_t>(
		brain->random.Range(0, static_cast<int>(brain->wanderingBounds.size())));
	if (const WanderingBounds* bounds = brain->wanderingBounds[pick].Get())
	{
		brain->wanderingTargetPosition = bounds->GetRandomPosition(brain->random);
		hasGoal = true;
	}
}

TaskStatus WanderInbounds::OnUpdate()
{
	// Without this check the unit would walk to whatever wanderingTargetPosition an earlier wander
	// left behind.
	return hasGoal ? Wander::OnUpdate() : TaskStatus::Failure;
}

void WanderAnywhere::OnStart()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	if (brain == nullptr || unit == nullptr)
	{
		return;
	}
	const float radius = brain->random.Range(randomRadiusMin, randomRadiusMax);
	const platform::math::Vector2 inside = brain->random.InsideUnitCircle();
	// The drawn offset is laid flat and scaled: (0.5, 0) with a radius of 6 puts the goal 3 m
	// along x, at the unit's own height.
	brain->wanderingTargetPosition = unit->position + Vector3(inside.x, 0.0f, inside.y) * radius;
}

} // namespace Zarnok
