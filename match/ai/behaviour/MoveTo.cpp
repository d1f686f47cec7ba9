/*
 * Steers a unit by writing a movement order into the brain's shared movementData, which the
 * brain's Walk passes to its path follower. OnStart fixes the point for the types whose goal stays
 * put, while CurrentPoint works out the others anew on each tick. OnUpdate refreshes the order and
 * reads DestinationReached back from the same data; OnEnd clears it.
 */
#include "match/ai/behaviour/MoveTo.h"

#include "match/ai/behaviour/HearingConditions.h"
#include "match/ai/behaviour/UnitHearing.h"
#include "match/world/Unit.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;
using platform::math::Vector3;

// Marked noreturn so that CurrentPoint can end its default branch without a value. OnStart lets an
// unknown type pass, so the error surfaces on the first OnUpdate.
[[noreturn]] void ThrowUnmatched(int movementType)
{
	throw std::invalid_argument("MoveTo: movement type " + std::to_string(movementType) + " is not handled");
}

} // namespace

float MoveTo::PathLength(const platform::nav::NavMeshPath& path)
{
	const auto corners = path.Corners();
	float length = 0.0f;
	for (std::size_t i = 1; i < corners.size(); ++i)
	{
		length += Vector3::Distance(corners[i - 1], corners[i]);
	}
	return length;
}

Vector3 MoveTo::RandomPointNear(UnitAiBehaviour& brain, const Unit& unit) const
{
	// The circle lies on the ground plane: with a radius of 5, an offset of (0.6, -0.8) moves the
	// point by (3, 0, -4) and keeps the unit's height.
	const platform::math::Vector2 offset = brain.random.InsideUnitCircle();
	return unit.position + Vector3(offset.x * randomWalkRadius, 0.0f, offset.y * randomWalkRadius);
}

// Takes the first candidate with a complete path no longer than maxPathLength. When every attempt
// fails, or no mesh is active, the last candidate is returned anyway, so callers can't rely on it
// being reachable. The tests overwrite the brain's own path object.
Vector3 MoveTo::RandomReachablePoint(UnitAiBehaviour& brain, const Unit& unit) const
{
	const platform::nav::NavMesh* mesh = platform::nav::NavMesh::Active();
	Vector3 candidate;
	for (int attempt = 0; attempt < NavmeshPointAttempts; ++attempt)
	{
		candidate = RandomPointNear(brain, unit);
		if (mesh != nullptr &&
		    UnitPath::Calculate(*mesh, unit.position, candidate, 0.5f, brain.path.Path(), nullptr) ==
		        platform::nav::NavMeshPathStatus::PathComplete &&
		    PathLength(brain.path.Path()) <= maxPathLength)
		{
			break;
		}
	}
	return candidate;
}

void MoveTo::OnStart()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	if (brain == nullptr || unit == nullptr)
	{
		return;
	}
	// Cleared here so that an arrival left from an earlier walk can't end this one on its first
	// tick.
	brain->movementData.DestinationReached = false;
	timeoutTimer = timeout;
	switch (static_cast<MovementType>(movementType))
	{
		case MovementType::RandomPointsIdle:
			targetPoint = RandomPointNear(*brain, *unit);
			break;
		case MovementType::RandomPointOnNavmesh:
			targetPoint = RandomReachablePoint(*brain, *unit);
			break;
		case MovementType::NoisePos:
		{
			const UnitHearing* hearing = HearingOf(*brain);
			// With nothing heard the unit's own position becomes the goal.
			targetPoint = hearing == nullptr || hearing->hearingData.empty() ? unit->position
			                                                                 : hearing->hearingData.front().WorldPos;
			break;
		}
		case MovementType::DamagerPosition:
			targetPoint = brain->damagesData.empty() ? unit->position : brain->damagesData.front().position;
			break;
		case MovementType::ExtractionZone:
			targetPoint = brain->GetClosestExtractionZone();
			break;
		default:
			break;
	}
}

std::optional<Vector3> MoveTo::CurrentPoint(const UnitAiBehaviour& brain, const Unit& unit) const
{
	switch (static_cast<MovementType>(movementType))
	{
		case MovementType::RandomPointsIdle:
		case MovementType::RandomPointOnNavmesh:
		case MovementType::NoisePos:
		case MovementType::DamagerPosition:
		case MovementType::ExtractionZone:
			return targetPoint;
		case MovementType::Retreat:
		{
			// The goal is one unit of length directly away from the last target position, and
			// moves ahead of the unit as it is recomputed each tick. Standing exactly on that
			// position gives no direction, so the unit's own position is used.
			const Vector3 away = unit.position - brain.currentTargetData.LastTargetPosition;
			const float length = away.Magnitude();
			return length > 0.0f ? unit.position + away * (1.0f / length) : unit.position;
		}
		case MovementType::LastTargetPos:
			return brain.currentTargetData.LastTargetPosition;
		case MovementType::TargetOverride:
			if (!brain.targetOverride)
			{
				throw std::logic_error("MoveTo: TargetOverride without a target override");
			}
			return brain.targetOverride->LastTargetPosition;
		default:
			ThrowUnmatched(movementType);
	}
}

TaskStatus MoveTo::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	if (brain == nullptr || unit == nullptr)
	{
		return TaskStatus::Failure;
	}
	AIMovementData& movement = brain->movementData;
	movement.LookInMooveDirection = lookInMooveDirection;
	const std::optional<Vector3> point = CurrentPoint(*brain, *unit);
	timeoutTimer -= platform::core::Time::DeltaTime();
	// No point: a map without extraction zones.
	if (!point || timeoutTimer <= 0.0f)
	{
		// Tested before arrival, so a walk that arrives on the tick its time runs out still fails.
		return TaskStatus::Failure;
	}
	movement.TargetPoint = *point;
	movement.StopDistance = stopDistance;
	movement.MoveInLookDirection = moveInLookDirection;
	// With startMoveSpeed 1, moveSpeed 3, accelerationTime 2 and 0.5 seconds left, k is 0.25 and
	// the speed 1.5. A zero accelerationTime would divide by zero, so it means full speed
	// throughout.
	const float k = accelerationTime > 0.0f ? std::clamp(timeoutTimer / accelerationTime, 0.0f, 1.0f) : 1.0f;
	movement.Gaz = startMoveSpeed + (moveSpeed - startMoveSpeed) * k;
	return movement.DestinationReached ? TaskStatus::Success : TaskStatus::Running;
}

void MoveTo::OnEnd()
{
	if (UnitAiBehaviour* brain = UnitOwner())
	{
		// The brain reads movementData every frame, whether or not a MoveTo is running.
		brain->movementData.Clear();
	}
}

} // namespace Zarnok
