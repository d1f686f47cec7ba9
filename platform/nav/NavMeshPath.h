#pragma once

#include "platform/math/Vector3.h"

#include <span>
#include <vector>

namespace platform::nav
{

enum class NavMeshPathStatus
{
	/// The path ends at the target.
	PathComplete,
	/// The target cannot be reached; the path ends at the mesh point nearest to it.
	PathPartial,
	/// No path: an end is not on the mesh, or the query failed. The path has no corners.
	PathInvalid,
};

/// Result of NavMesh::CalculatePath, kept by the caller and reused between queries (its storage only grows).
class NavMeshPath
{
public:
	NavMeshPathStatus Status() const { return status; }
	/// World points from the start (on the mesh) to the end, both included; empty when invalid.
	std::span<const math::Vector3> Corners() const { return corners; }
	/// Copies up to out.size() corners into out; returns how many were copied.
	int GetCornersNonAlloc(std::span<math::Vector3> out) const;
	/// Drops the corners and marks the path invalid.
	void ClearCorners();

private:
	friend class NavMesh;

	NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
	std::vector<math::Vector3> corners;
};

} // namespace platform::nav
