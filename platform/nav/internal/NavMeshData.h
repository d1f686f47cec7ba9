#pragma once

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildSettings.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <string>

namespace platform::nav
{
class NavMeshGeometry;
}

namespace platform::nav::internal
{

struct NavMeshDeleter
{
	void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};

struct NavMeshQueryDeleter
{
	void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

/// The Detour objects behind a NavMesh.
struct NavMeshData
{
	NavMeshBuildSettings settings;
	std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
	std::unique_ptr<dtNavMeshQuery, NavMeshQueryDeleter> query;
	int polygonCount = 0;
	math::Vector3 queryExtents{1.0f, 2.0f, 1.0f};
};

/// Runs the Recast pipeline over geometry and wraps the result; sets error and returns null on failure.
std::unique_ptr<NavMeshData> BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                              std::string& error);

/// Polygon flag of navigation area index `area`; the area mask tests these bits.
inline constexpr unsigned short AreaFlag(int area)
{
	return static_cast<unsigned short>(1u << area);
}

} // namespace platform::nav::internal
