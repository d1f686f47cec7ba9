/*
 * Answers navigation queries on one built mesh by driving Detour. CalculatePath and Raycast first
 * pass their start through Locate, which turns a world position into a polygon and a point on it,
 * while MoveAlongSurface takes such a pair from its caller. CalculatePath then gets a corridor of
 * polygons, corrects its end when the target was not reached, and pulls it tight into corners. The
 * queries share one search state, so the partial-path correction must run directly after the
 * search it reads. One file-wide pointer, which does not own its mesh, names the mesh that agents
 * use.
 */
#include "platform/nav/NavMesh.h"

#include "platform/nav/NavMeshPath.h"
#include "platform/nav/internal/NavMeshData.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <span>

namespace platform::nav
{

namespace
{

// Longest polygon corridor of one query; longer searches end as partial paths.
constexpr int MaxPathPolygons = 1024;
constexpr int MaxCorners = 256;
// Running past this is tolerated: MoveAlongSurface sees the truncation flag and looks the polygon
// up again.
constexpr int MaxMoveVisited = 64;
constexpr int MaxNearbyPolygons = 256;

NavMesh* activeMesh = nullptr;

using Floats = std::array<float, 3>;

Floats ToFloats(math::Vector3 v)
{
	return {v.x, v.y, v.z};
}

math::Vector3 ToVector(const float* v)
{
	return {v[0], v[1], v[2]};
}

// The low 16 bits of the mask become Detour include flags, and a polygon passes when it shares at
// least one of them. AllAreas (-1) gives 0xffff, which accepts any polygon with a flag set; a mask
// of 0 accepts none.
dtQueryFilter MakeFilter(int areaMask)
{
	dtQueryFilter filter;
	filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu));
	filter.setExcludeFlags(0);
	return filter;
}

/// position with its height replaced by the surface height of polygon, when the polygon covers it.
math::Vector3 OnSurface(const dtNavMeshQuery& query, dtPolyRef polygon, math::Vector3 position)
{
	const Floats point = ToFloats(position);
	float height = position.y;
	if (dtStatusSucceed(query.getPolyHeight(polygon, point.data(), &height)))
	{
		position.y = height;
	}
	return position;
}

/// Moves the end of a partial corridor to the reachable polygon nearest to target, with endPoint its closest
/// point there. False when Detour fails.
bool EndNearestToTarget(const dtNavMeshQuery& query, math::Vector3 target, const dtQueryFilter& filter,
                        std::span<dtPolyRef> corridor, int& corridorSize, Floats& endPoint)
{
	// The search ended on the polygon its heuristic liked best, which need not hold the reachable point nearest
	// to the target. Every polygon it reached is in its closed list, so look among those near the target.
	const Floats goal = ToFloats(target);
	dtPolyRef best = corridor[static_cast<std::size_t>(corridorSize - 1)];
	if (dtStatusFailed(query.closestPointOnPoly(best, goal.data(), endPoint.data(), nullptr)))
	{
		return false;
	}
	// The corridor's own end is the fallback, and its distance sizes the search box: a point
	// nearer to the target cannot lie outside a box with that half size around it.
	const float bestDistance = math::Vector3::Distance(ToVector(endPoint.data()), target);
	float nearest = bestDistance;
	const Floats extents{bestDistance, bestDistance, bestDistance};
	std::array<dtPolyRef, MaxNearbyPolygons> nearby{};
	int nearbyCount = 0;
	query.queryPolygons(goal.data(), extents.data(), &filter, nearby.data(), &nearbyCount, MaxNearbyPolygons);
	for (int i = 0; i < nearbyCount; ++i)
	{
		const dtPolyRef candidate = nearby[static_cast<std::size_t>(i)];
		Floats point{};
		// The closed list belongs to the last findPath on this query object, so no other search
		// may run between that call and this loop. Polygons outside the list were not reached from
		// the start and would give an end the agent cannot walk to.
		if (!query.isInClosedList(candidate) ||
		    dtStatusFailed(query.closestPointOnPoly(candidate, goal.data(), point.data(), nullptr)))
		{
			continue;
		}
		const float distance = math::Vector3::Distance(ToVector(point.data()), target);
		// The strict comparison keeps the existing end on a tie, which avoids rebuilding the
		// corridor for no gain.
		if (distance < nearest)
		{
			nearest = distance;
			best = candidate;
			endPoint = point;
		}
	}
	if (best != corridor[static_cast<std::size_t>(corridorSize - 1)])
	{
		// The corridor still leads to the old end polygon. This rebuilds it by following the
		// parent links left by the search back from best; endPoint already lies on best.
		return dtStatusSucceed(
			query.getPathFromDijkstraSearch(best, corridor.data(), &corridorSize, static_cast<int>(corridor.size())));
	}
	return true;
}

} // namespace

NavMeshBuildResult NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings)
{
	NavMeshBuildResult result;
	std::unique_ptr<internal::NavMeshData> meshData = internal::BuildNavMeshData(geometry, settings, result.error);
	if (meshData != nullptr)
	{
		// The constructor is private, so std::make_unique cannot reach it.
		result.navMesh.reset(new NavMesh(std::move(meshData)));
	}
	return result;
}

NavMesh::NavMesh(std::unique_ptr<internal::NavMeshData> meshData) : data(std::move(meshData)) {}

NavMesh::~NavMesh()
{
	// The check matters when meshes are swapped: destroying the old one after a new one became
	// active must leave the new one in place.
	if (activeMesh == this)
	{
		activeMesh = nullptr;
	}
}

const NavMeshBuildSettings& NavMesh::Settings() const
{
	return data->settings;
}

int NavMesh::PolygonCount() const
{
	return data->polygonCount;
}

NavMeshHit NavMesh::SamplePosition(math::Vector3 source, float maxDistance, int areaMask) const
{
	NavMeshHit result;
	result.position = source;
	// Written as a negated comparison so that NaN is rejected along with zero and negative
	// distances.
	if (!(maxDistance > 0.0f) || !std::isfinite(maxDistance))
	{
		return result;
	}
	const dtQueryFilter filter = MakeFilter(areaMask);
	const Floats center = ToFloats(source);
	const Floats extents{maxDistance, maxDistance, maxDistance};
	dtPolyRef polygon = 0;
	Floats nearest{};
	// Detour reports success with polygon 0 when the box holds nothing, so the status alone does
	// not prove a find.
	if (dtStatusFailed(
			data->query->findNearestPoly(center.data(), extents.data(), &filter, &polygon, nearest.data())) ||
	    polygon == 0)
	{
		return result;
	}
	const math::Vector3 point = ToVector(nearest.data());
	const float distance = math::Vector3::Distance(source, point);
	// The search box is a cube and reaches further at its corners than maxDistance. With
	// maxDistance 2, a point offset by (1.5, 1.5, 0) fits the box but is about 2.12 away, so it is
	// rejected here.
	if (distance > maxDistance)
	{
		return result;
	}
	result.hit = true;
	result.position = point;
	result.distance = distance;
	return result;
}

NavMeshLocation NavMesh::Locate(math::Vector3 position, int areaMask) const
{
	const dtQueryFilter filter = MakeFilter(areaMask);
	const Floats center = ToFloats(position);
	const math::Vector3 box = data->queryExtents;
	const Floats extents = ToFloats(box);
	dtPolyRef polygon = 0;
	Floats nearest{};
	if (dtStatusFailed(
			data->query->findNearestPoly(center.data(), extents.data(), &filter, &polygon, nearest.data())) ||
	    polygon == 0)
	{
		return {};
	}
	// Detour clamps the search box to the tile, so a box beside or below the mesh can still return a polygon.
	const math::Vector3 point = ToVector(nearest.data());
	const math::Vector3 offset = point - position;
	// Each axis is checked on its own. With extents (1, 2, 1), a point 1.5 below position is
	// accepted, while one 1.2 to the side is not.
	if (std::abs(offset.x) > box.x || std::abs(offset.y) > box.y || std::abs(offset.z) > box.z)
	{
		return {};
	}
	return {polygon, point};
}

bool NavMesh::CalculatePath(math::Vector3 source, math::Vector3 target, int areaMask, NavMeshPath& path) const
{
	// Cleared before any early return, so a failed call cannot leave corners of an earlier path
	// behind.
	path.ClearCorners();
	const NavMeshLocation start = Locate(source, areaMask);
	const NavMeshLocation end = Locate(target, areaMask);
	if (!start.IsValid() || !end.IsValid())
	{
		return false;
	}
	const dtQueryFilter filter = MakeFilter(areaMask);
	const Floats startPoint = ToFloats(start.position);
	Floats endPoint = ToFloats(end.position);
	std::array<dtPolyRef, MaxPathPolygons> corridor{};
	int corridorSize = 0;
	const dtStatus status = data->query->findPath(
		static_cast<dtPolyRef>(start.polygon), static_cast<dtPolyRef>(end.polygon), startPoint.data(), endPoint.data(),
		&filter, corridor.data(), &corridorSize, MaxPathPolygons);
	if (dtStatusFailed(status) || corridorSize == 0)
	{
		return false;
	}
	NavMeshPathStatus pathStatus = NavMeshPathStatus::PathComplete;
	// findPath also succeeds when it cannot reach the target and then returns a corridor towards
	// it. Comparing the last polygon with the wanted one tells a partial path from a complete one.
	if (corridor[static_cast<std::size_t>(corridorSize - 1)] != static_cast<dtPolyRef>(end.polygon))
	{
		pathStatus = NavMeshPathStatus::PathPartial;
		if (!EndNearestToTarget(*data->query, end.position, filter, corridor, corridorSize, endPoint))
		{
			return false;
		}
	}
	std::array<float, MaxCorners * 3> cornerPoints{};
	int cornerCount = 0;
	if (dtStatusFailed(data->query->findStraightPath(startPoint.data(), endPoint.data(), corridor.data(), corridorSize,
	                                                 cornerPoints.data(), nullptr, nullptr, &cornerCount, MaxCorners,
	                                                 0)) ||
	    cornerCount == 0)
	{
		return false;
	}
	path.corners.reserve(static_cast<std::size_t>(cornerCount));
	for (int corner = 0; corner < cornerCount; ++corner)
	{
		// Each corner takes three floats, so corner 2 starts at index 6. Corner 0 is the snapped
		// start point, which callers following the path can skip.
		path.corners.push_back(ToVector(&cornerPoints[static_cast<std::size_t>(corner) * 3]));
	}
	path.status = pathStatus;
	return true;
}

NavMeshHit NavMesh::Raycast(math::Vector3 source, math::Vector3 target, int areaMask) const
{
	NavMeshHit result;
	const NavMeshLocation start = Locate(source, areaMask);
	if (!start.IsValid())
	{
		result.hit = true;
		result.position = source;
		return result;
	}
	const dtQueryFilter filter = MakeFilter(areaMask);
	const Floats startPoint = ToFloats(start.position);
	const Floats endPoint = ToFloats(target);
	std::array<dtPolyRef, MaxPathPolygons> visited{};
	int visitedCount = 0;
	float t = 0.0f;
	Floats normal{};
	if (dtStatusFailed(data->query->raycast(static_cast<dtPolyRef>(start.polygon), startPoint.data(), endPoint.data(),
	                                        &filter, &t, normal.data(), visited.data(), &visitedCount,
	                                        MaxPathPolygons)) ||
	    visitedCount == 0)
	{
		// A failed cast counts as blocked at the snapped start, with distance left at 0, so
		// callers do not take it for a clear line.
		result.hit = true;
		result.position = start.position;
		return result;
	}
	const dtPolyRef last = visited[static_cast<std::size_t>(visitedCount - 1)];
	// Detour sets t to FLT_MAX when the ray reaches its end unblocked; otherwise t is the fraction
	// travelled. From x = 0 towards x = 10, a t of 0.25 puts the stop at x = 2.5. The ray is
	// followed in the horizontal plane, so the height comes from the last polygon visited.
	if (t == FLT_MAX)
	{
		result.position = OnSurface(*data->query, last, target);
	}
	else
	{
		result.hit = true;
		result.normal = ToVector(normal.data());
		result.position = OnSurface(*data->query, last, math::Vector3::LerpUnclamped(start.position, target, t));
	}
	// Measured after the height correction, as a straight line from the snapped start rather than
	// from source.
	result.distance = math::Vector3::Distance(start.position, result.position);
	return result;
}

NavMeshLocation NavMesh::MoveAlongSurface(const NavMeshLocation& from, math::Vector3 target, int areaMask) const
{
	if (!from.IsValid())
	{
		return from;
	}
	const dtQueryFilter filter = MakeFilter(areaMask);
	const Floats startPoint = ToFloats(from.position);
	const Floats endPoint = ToFloats(target);
	Floats moved{};
	std::array<dtPolyRef, MaxMoveVisited> visited{};
	int visitedCount = 0;
	const dtStatus status =
		data->query->moveAlongSurface(static_cast<dtPolyRef>(from.polygon), startPoint.data(), endPoint.data(), &filter,
	                                  moved.data(), visited.data(), &visitedCount, MaxMoveVisited);
	if (dtStatusFailed(status) || visitedCount == 0)
	{
		// Returning from keeps the caller's last location when the search fails, so the result can
		// be assigned straight back.
		return from;
	}
	const math::Vector3 position = ToVector(moved.data());
	if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL))
	{
		// The visited list was cut short, so its last polygon may not hold the result.
		const NavMeshLocation located = Locate(position, areaMask);
		return located.IsValid() ? located : from;
	}
	const dtPolyRef polygon = visited[static_cast<std::size_t>(visitedCount - 1)];
	// Detour does not project the moved point onto the surface, so its height is looked up on the
	// polygon where the move ended.
	return {polygon, OnSurface(*data->query, polygon, position)};
}

math::Vector3 NavMesh::QueryExtents() const
{
	return data->queryExtents;
}

void NavMesh::SetQueryExtents(math::Vector3 halfExtents)
{
	// Affects later Locate calls, and through them the ends of paths, the start of ray casts and
	// where agents are placed.
	data->queryExtents = halfExtents;
}

NavMesh* NavMesh::Active()
{
	return activeMesh;
}

void NavMesh::SetActive(NavMesh* navMesh)
{
	activeMesh = navMesh;
}

} // namespace platform::nav
