/*
 * Turns a movement request into walking input. UpdateIfNeeded decides from the target, the clock
 * and the path status whether the stored path is stale, and has Calculate rebuild the path and its
 * waypoints. Follow then advances currentWaypointId along that list and writes direction and
 * throttle, with SteerDirection choosing the heading on longer stretches. The two halves share the
 * waypoints, the index and lastTargetPoint, which Follow clears to force a new calculation.
 */
#include "match/ai/behaviour/UnitPath.h"

#include "libs/utils/GeometryUtils.h"
#include "match/world/UnitMovementInput.h"
#include "platform/math/Vector2.h"
#include "platform/nav/NavMesh.h"

#include <algorithm>

namespace Zarnok
{
namespace
{

using platform::math::Vector2;
using platform::math::Vector3;

/// The unit vector of v, zero when v is shorter than 1e-5.
Vector3 SafeNormalized(Vector3 v)
{
	const float length = v.Magnitude();
	return length < 1e-5f ? Vector3() : v * (1.0f / length);
}

Vector2 Ground(Vector3 v)
{
	return {v.x, v.z};
}

} // namespace

UnitPath::UnitPath()
{
	waypoints.reserve(WaypointCapacity);
}

platform::nav::NavMeshPathStatus UnitPath::Calculate(const platform::nav::NavMesh& mesh, Vector3 from, Vector3 target,
                                                     float agentRadius, platform::nav::NavMeshPath& path,
                                                     std::vector<Vector3>* waypoints)
{
	path.ClearCorners();
	const platform::nav::NavMeshHit onMesh = mesh.SamplePosition(target, MeshSearchDistance, platform::nav::AllAreas);
	if (!onMesh.hit)
	{
		return platform::nav::NavMeshPathStatus::PathInvalid;
	}
	mesh.CalculatePath(from, onMesh.position, platform::nav::AllAreas, path);
	if (waypoints != nullptr)
	{
		const auto corners = path.Corners();
		waypoints->clear();
		if (!corners.empty())
		{
			// The first and last corners are kept unshifted; a path of one corner yields two equal
			// waypoints.
			waypoints->push_back(corners.front());
			for (std::size_t i = 1; i + 1 < corners.size(); ++i)
			{
				const Vector3 in = SafeNormalized(corners[i] - corners[i - 1]);
				const Vector3 out = SafeNormalized(corners[i + 1] - corners[i]);
				// in - out points to the outside of the turn. Going +x and then +z with radius 0.5
				// gives (1, 0, -1), so the corner moves 0.25 m along (0.71, 0, -0.71). On a
				// straight line the difference is zero and the corner stays.
				waypoints->push_back(corners[i] + SafeNormalized(in - out) * (agentRadius * 0.5f));
			}
			waypoints->push_back(corners.back());
		}
	}
	return path.Status();
}

void UnitPath::UpdateIfNeeded(AIMovementData& movement, const platform::nav::NavMesh& mesh, const PathPose& pose,
                              float now)
{
	if (!movement.TargetPoint)
	{
		return;
	}
	const Vector3 target = *movement.TargetPoint;
	movement.DestinationReached = Vector3::Distance(pose.position, target) <= movement.StopDistance;
	const bool unchanged = lastTargetPoint && Vector3::Distance(*lastTargetPoint, target) < 0.01f;
	const bool valid = path.Status() != platform::nav::NavMeshPathStatus::PathInvalid;
	// Arrival suspends only the timed recalculation; a moved target or an invalid path still gets
	// through.
	if (unchanged && valid && (movement.DestinationReached || now - lastPathCalculateTime < RecalculateSeconds))
	{
		return;
	}
	// Only a complete path is recorded. After any other result the old target and time stay, so
	// the condition that led here normally triggers another attempt on the next update.
	if (Calculate(mesh, pose.position, target, pose.agentRadius, path, &waypoints) ==
	    platform::nav::NavMeshPathStatus::PathComplete)
	{
		// Waypoint 0 is where the path begins, so walking starts at index 1.
		currentWaypointId = std::min(static_cast<int>(waypoints.size()) - 1, 1);
		lastPathCalculateTime = now;
		lastTargetPoint = target;
	}
}

void UnitPath::Follow(AIMovementData& movement, const PathPose& pose, UnitMovementInput& input, float& rotationDamping)
{
	if (!movement.TargetPoint)
	{
		input.gaz = 0.0f;
		return;
	}
	const int count = static_cast<int>(waypoints.size());
	if (count == 0)
	{
		// No path to walk: stand, and let the next update look for one.
		input.moveDirection = Vector3();
		input.gaz = 0.0f;
		lastTargetPoint.reset();
		return;
	}
	// A rebuild that was not complete replaces the waypoints without resetting the index: index 4
	// with 3 waypoints left becomes 2.
	currentWaypointId = std::min(currentWaypointId, count - 1);
	const bool last = currentWaypointId == count - 1;
	const float stopRadius = last ? movement.StopDistance : PassDistance;
	const Vector3 offset = waypoints[currentWaypointId] - pose.position;
	if (offset.Magnitude() < stopRadius)
	{
		if (last)
		{
			input.moveDirection = Vector3();
			input.gaz = 0.0f;
			movement.DestinationReached = true;
		}
		else
		{
			// Passing a waypoint writes no input, so direction and throttle keep their values
			// until the next call.
			++currentWaypointId;
		}
		return;
	}
	Vector3 move =
		offset.Magnitude() < 2.0f * pose.agentRadius ? SafeNormalized(offset) : SteerDirection(pose, currentWaypointId);
	movement.DestinationReached = false;
	rotationDamping = movement.RotationDampingFactor;
	if (movement.MoveInLookDirection)
	{
		move = pose.forward;
		input.lookDirection = pose.forward;
	}
	else if (movement.LookInMooveDirection)
	{
		input.lookDirection = move;
	}
	input.moveDirection = move;
	input.gaz = movement.Gaz;
}

// Aims at the point where the segment leaves a circle of two agent radii around the unit. With
// radius 0.5, a segment from (0, 0) along x and the unit at (3, 0.6), leave is 3.8 and the heading
// is (0.8, 0, -0.6), back towards the line. If the circle misses the segment, the unit heads for
// the segment's start.
Vector3 UnitPath::SteerDirection(const PathPose& pose, int index) const
{
	const Vector3 from = index > 0 ? waypoints[index - 1] : pose.position;
	const Vector3 to = waypoints[index];
	const Vector2 start = Ground(from);
	const Vector2 along = Ground(to) - start;
	const float length = along.Magnitude();
	const Vector2 direction = length < 1e-5f ? Vector2() : along * (1.0f / length);
	float enter = 0.0f;
	float leave = 0.0f;
	if (!GeometryUtils::TestLineCircle2D(start, direction, length, Ground(pose.position), 2.0f * pose.agentRadius,
	                                     enter, leave))
	{
		leave = 0.0f;
	}
	const Vector2 steer = start + direction * leave;
	return SafeNormalized(Vector3(steer.x - pose.position.x, 0.0f, steer.y - pose.position.z));
}

} // namespace Zarnok
