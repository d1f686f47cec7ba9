/*
 * Builds a navigation mesh once from the scene's colliders and makes it the active one, while the
 * component keeps ownership. The agent limits are read in Start, so changing them later does not
 * alter the mesh.
 */
#include "match/world/MapNavMesh.h"

#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshColliderSource.h"
#include "platform/nav/NavMeshGeometry.h"

#include <string>

namespace Zarnok
{

// Defined here because unique_ptr needs the complete NavMesh type to delete it.
MapNavMesh::MapNavMesh() = default;
MapNavMesh::~MapNavMesh() = default;

void MapNavMesh::Start()
{
	platform::nav::NavMeshGeometry geometry;
	const int colliders =
		platform::nav::AddSceneColliders(geometry, platform::core::LayerMask::GetMask({"Default", "Terrain"}));
	platform::nav::NavMeshBuildSettings settings;
	settings.agentRadius = agentRadius;
	settings.agentClimb = agentClimb;
	settings.agentSlope = agentSlope;
	platform::nav::NavMeshBuildResult built = platform::nav::NavMesh::Build(geometry, settings);
	if (built.navMesh == nullptr)
	{
		platform::core::Log::Error("MapNavMesh: no navigation mesh from " + std::to_string(colliders) +
		                           " colliders: " + built.error);
		return;
	}
	// Ownership moves to the member first, since SetActive receives only a raw pointer.
	navMesh = std::move(built.navMesh);
	platform::nav::NavMesh::SetActive(navMesh.get());
}

} // namespace Zarnok
