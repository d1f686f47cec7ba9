/*
 * Controls for short moments where a bot looks and walks, and probes for terrain ahead. LookAt and
 * MoveInDirection act through the owner tree's fields, whereas LookAround writes the input of the
 * unit's movement controller directly. The timed tasks count down by the frame time at each
 * update.
 */
#include "match/ai/behaviour/LookTasks.h"

#include "libs/utils/LayerInfo.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace Zarnok
{

using platform::bt::TaskStatus;
using platform::math::Vector3;

void LookAt::OnStart()
{
	if (UnitAiBehaviour* brain = UnitOwner())
	{
		brain->lookAtMovementType = static_cast<MovementType>(movementType);
		brain->movementData.RotationDampingFactor = rotationDampingFactor;
	}
}

TaskStatus LookAt::OnUpdate()
{
	return TaskStatus::Success;
}

void LookAround::OnStart()
{
	timer = duration;
	directions = directionsCount;
}

TaskStatus LookAround::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	Unit* unit = OwnerUnit();
	// Checked before the timer, so the update after the last glance succeeds without waiting for
	// another duration.
	if (directions <= 0.0f)
	{
		return TaskStatus::Success;
	}
	if (timer < 0.0f && brain != nullptr && unit != nullptr)
	{
		directions -= 1.0f;
		timer = duration;
		const platform::math::Vector2 inside = brain->random.InsideUnitCircle();
		Vector3 glance(inside.x, 0.0f, inside.y);
		// Always over the shoulder: the rear half.
		if (Vector3::Dot(glance, unit->forward) > 0.0f)
		{
			// With forward (0, 0, 1), a glance of (0.3, 0, 0.6) has a dot product of 0.6 and is
			// turned into (-0.3, 0, -0.6).
			glance = glance * -1.0f;
		}
		if (UnitMovementController* movement = unit->MovementController())
		{
			movement->input.lookDirection = glance;
			movement->input.moveDirection = Vector3();
			movement->input.gaz = 0.0f;
			movement->input.isLookingAround = false;
		}
	}
	timer -= platform::core::Time::DeltaTime();
	return TaskStatus::Running;
}

void MoveInDirection::OnStart()
{
	UnitAiBehaviour* brain = UnitOwner();
	timer = brain != nullptr ? brain->random.Range(0.5f, 2.0f) : 0.0f;
	direction = Vector3(0.0f, 0.0f, static_cast<float>(sign));
	sign = -sign;
}

TaskStatus MoveInDirection::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	if (brain == nullptr || unit == nullptr)
	{
		return TaskStatus::Failure;
	}
	brain->movementData.LookInMooveDirection = true;
	brain->movementData.Gaz = 1.0f;
	// The goal is set anew from the unit's current position and so moves along with it; the timer,
	// not arrival, ends the walk.
	brain->movementData.TargetPoint = unit->position + direction;
	timer -= platform::core::Time::DeltaTime();
	return timer > 0.0f ? TaskStatus::Running : TaskStatus::Success;
}

TaskStatus HasObstacle::OnUpdate()
{
	const Unit* unit = OwnerUnit();
	if (unit == nullptr)
	{
		return TaskStatus::Failure;
	}
	// Colliders on layers outside the terrain mask do not count as obstacles.
	const bool blocked =
		platform::physics::Physics::Raycast(unit->position, unit->forward, checkRange, LayerInfo::Terrain().mask,
	                                        platform::physics::QueryTriggerInteraction::Ignore)
			.has_value();
	return blocked ? TaskStatus::Success : TaskStatus::Failure;
}

} // namespace Zarnok
