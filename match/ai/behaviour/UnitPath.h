#pragma once

#include "match/ai/behaviour/AiMovement.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshPath.h"

#include <optional>
#include <vector>

namespace platform::nav
{
class NavMesh;
}

namespace Zarnok
{

struct UnitMovementInput;

/// Where the unit stands and how it is steered, as the path follower reads and writes it.
struct PathPose
{
	platform::math::Vector3 position;
	platform::math::Vector3 forward;
	/// Radius of the unit's navigation agent, metres.
	float agentRadius = 0.5f;
};

/// A unit's path on the navigation mesh: recalculated when its target moves (or every RecalculateSeconds while
/// walking), smoothed into waypoints that keep half an agent radius off the corners, and followed by steering at a
/// look-ahead circle. Main thread only.
class UnitPath
{
public:
	/// Seconds between recalculations while the target stays put.
	static constexpr float RecalculateSeconds = 4.0f;
	/// Metres within which a waypoint before the last is passed.
	static constexpr float PassDistance = 0.5f;
	/// Metres around a target point in which a mesh point is looked for.
	static constexpr float MeshSearchDistance = 10.0f;
	/// Waypoints kept without reallocating.
	static constexpr std::size_t WaypointCapacity = 300;

	UnitPath();

	/// A path from from to the mesh point nearest to target into path (cleared first). With waypoints, they are
	/// rebuilt from the corners. Without a mesh point within MeshSearchDistance the path stays empty and waypoints
	/// are left as they were. Returns the path's status.
	static platform::nav::NavMeshPathStatus Calculate(const platform::nav::NavMesh& mesh, platform::math::Vector3 from,
	                                                  platform::math::Vector3 target, float agentRadius,
	                                                  platform::nav::NavMeshPath& path,
	                                                  std::vector<platform::math::Vector3>* waypoints);

	/// Sets DestinationReached and recalculates the path when the target moved, the path is invalid, or
	/// RecalculateSeconds passed while the destination is not reached. Nothing without a target point.
	void UpdateIfNeeded(AIMovementData& movement, const platform::nav::NavMesh& mesh, const PathPose& pose, float now);
	/// Writes the input that walks the unit along the waypoints; rotationDamping receives the request's factor
	/// while walking. Without waypoints the unit stops and the next update calculates a new path.
	void Follow(AIMovementData& movement, const PathPose& pose, UnitMovementInput& input, float& rotationDamping);

	platform::nav::NavMeshPath& Path() { return path; }
	const std::vector<platform::math::Vector3>& Waypoints() const { return waypoints; }
	int CurrentWaypoint() const { return currentWaypointId; }

private:
	platform::math::Vector3 SteerDirection(const PathPose& pose, int index) const;

	platform::nav::NavMeshPath path;
	std::vector<platform::math::Vector3> waypoints;
	std::optional<platform::math::Vector3> lastTargetPoint;
	int currentWaypointId = 0;
	float lastPathCalculateTime = 0.0f;
};

} // namespace Zarnok
