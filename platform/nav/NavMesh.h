#pragma once

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::nav
{

class NavMeshGeometry;
class NavMeshPath;

namespace internal
{
struct NavMeshData;
}

/// Area mask that accepts every area; the only one the game passes.
inline constexpr int AllAreas = -1;

/// Result of a sample or a mesh ray cast.
struct NavMeshHit
{
	/// SamplePosition: a mesh point was found. Raycast: the walk was blocked before the target.
	bool hit = false;
	/// The mesh point found, the point where the walk stopped, or the target when not blocked.
	math::Vector3 position;
	/// Raycast only: horizontal normal of the wall that blocked the walk; zero otherwise.
	math::Vector3 normal;
	/// Metres from the source (or the source's mesh point for Raycast) to position.
	float distance = 0.0f;
};

/// A point on the mesh together with the polygon it lies on; what agents keep between moves. The polygon id is
/// only meaningful for the mesh that produced it.
struct NavMeshLocation
{
	std::uint64_t polygon = 0;
	math::Vector3 position;

	bool IsValid() const { return polygon != 0; }
};

struct NavMeshBuildResult;

/// A navigation mesh (one Recast tile) with its Detour queries. Main thread only: the queries share one search
/// state.
class NavMesh
{
public:
	/// Voxelises geometry and builds the mesh. On failure navMesh is null and error says which step failed.
	static NavMeshBuildResult Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
	/// Clears Active() when it is this mesh.
	~NavMesh();
	NavMesh(const NavMesh&) = delete;
	NavMesh& operator=(const NavMesh&) = delete;

	const NavMeshBuildSettings& Settings() const;
	/// Number of polygons; at least 1 for a built mesh.
	int PolygonCount() const;

	/// Nearest mesh point within maxDistance metres of source. hit is false when there is none (then position is
	/// source). [Limit: maxDistance > 0]
	NavMeshHit SamplePosition(math::Vector3 source, float maxDistance, int areaMask) const;
	/// Finds a path from source to target into path. Both ends are first snapped to the mesh within
	/// QueryExtents(); returns false (path invalid, no corners) when either cannot be, true for a complete or a
	/// partial path.
	bool CalculatePath(math::Vector3 source, math::Vector3 target, int areaMask, NavMeshPath& path) const;
	/// Walks straight along the surface from source (snapped to the mesh) towards target. hit is true when a wall
	/// or the mesh edge stops the walk, and also when source is not on the mesh (then position is source).
	NavMeshHit Raycast(math::Vector3 source, math::Vector3 target, int areaMask) const;

	/// The mesh point nearest to position within QueryExtents(); invalid when there is none.
	NavMeshLocation Locate(math::Vector3 position, int areaMask) const;
	/// Moves from towards target along the surface, sliding along walls and mesh edges; no path finding. The
	/// result lies on the mesh with the surface height. An invalid from is returned unchanged.
	NavMeshLocation MoveAlongSurface(const NavMeshLocation& from, math::Vector3 target, int areaMask) const;

	/// Half size (metres) of the box in which query ends are snapped to the mesh; (1, 2, 1) unless set.
	math::Vector3 QueryExtents() const;
	void SetQueryExtents(math::Vector3 halfExtents);

	/// The mesh of the loaded map, which agents use; null when none.
	static NavMesh* Active();
	/// Sets the mesh agents use (null clears it). The caller keeps ownership.
	static void SetActive(NavMesh* navMesh);

private:
	explicit NavMesh(std::unique_ptr<internal::NavMeshData> meshData);

	std::unique_ptr<internal::NavMeshData> data;
};

struct NavMeshBuildResult
{
	std::unique_ptr<NavMesh> navMesh;
	/// Empty on success.
	std::string error;
};

} // namespace platform::nav
