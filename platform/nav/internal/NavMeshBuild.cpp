/*
 * Builds a single-tile Detour navigation mesh from triangles and solid boxes. BuildNavMeshData
 * checks the settings, converts them to voxel units and rasterises both kinds of geometry into one
 * height field. That field is filtered, eroded and split into regions, contours, polygons and a
 * detail mesh, which Detour packs into a tile with a query object on top. The stages feed each
 * other, so their order is fixed. A failing stage sets error and returns null, and the smart
 * pointers free what was built so far.
 */
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/nav/internal/NavMeshData.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace platform::nav::internal
{

namespace
{

// Recast objects come from its own allocation functions, so each unique_ptr needs the matching
// rcFree call instead of delete.
struct HeightfieldDeleter
{
	void operator()(rcHeightfield* field) const { rcFreeHeightField(field); }
};
struct CompactHeightfieldDeleter
{
	void operator()(rcCompactHeightfield* field) const { rcFreeCompactHeightfield(field); }
};
struct ContourSetDeleter
{
	void operator()(rcContourSet* contours) const { rcFreeContourSet(contours); }
};
struct PolyMeshDeleter
{
	void operator()(rcPolyMesh* mesh) const { rcFreePolyMesh(mesh); }
};
struct PolyMeshDetailDeleter
{
	void operator()(rcPolyMeshDetail* mesh) const { rcFreePolyMeshDetail(mesh); }
};

// Returns the message for the first unusable setting, or an empty string when all pass. The finite
// test is needed beside the range test because NaN compares false with everything and would slip
// through a plain "< 0".
std::string CheckSettings(const NavMeshBuildSettings& s)
{
	auto finite = [](float value) { return std::isfinite(value); };
	if (!finite(s.agentRadius) || s.agentRadius < 0.0f)
	{
		return "agentRadius must be >= 0";
	}
	if (!finite(s.agentHeight) || s.agentHeight <= 0.0f)
	{
		return "agentHeight must be > 0";
	}
	if (!finite(s.agentClimb) || s.agentClimb < 0.0f)
	{
		return "agentClimb must be >= 0";
	}
	if (!finite(s.agentSlope) || s.agentSlope < 0.0f || s.agentSlope > 90.0f)
	{
		return "agentSlope must be within 0..90";
	}
	if (!finite(s.cellSize) || s.cellSize <= 0.0f || !finite(s.cellHeight) || s.cellHeight <= 0.0f)
	{
		return "cellSize and cellHeight must be > 0";
	}
	if (!finite(s.minRegionArea) || s.minRegionArea < 0.0f || !finite(s.maxEdgeLength) || s.maxEdgeLength < 0.0f ||
	    !finite(s.maxSimplificationError) || s.maxSimplificationError < 0.0f)
	{
		return "minRegionArea, maxEdgeLength and maxSimplificationError must be >= 0";
	}
	return {};
}

/// World-space corners' bounds of box, grown into bmin/bmax.
void GrowBounds(const NavMeshBox& box, float* bmin, float* bmax)
{
	// The three low bits of corner pick the sign per axis: corner 5 (binary 101) is +x, -y, +z.
	for (int corner = 0; corner < 8; ++corner)
	{
		const math::Vector3 local{(corner & 1) != 0 ? box.halfExtents.x : -box.halfExtents.x,
		                          (corner & 2) != 0 ? box.halfExtents.y : -box.halfExtents.y,
		                          (corner & 4) != 0 ? box.halfExtents.z : -box.halfExtents.z};
		const math::Vector3 world = box.center + box.rotation * local;
		const float point[3] = {world.x, world.y, world.z};
		rcVmin(bmin, point);
		rcVmax(bmax, point);
	}
}

/// Fills, for every column whose centre line passes through box, the voxels from the box bottom to its top.
/// Heights round like Recast's triangle rasteriser, so a box top and a flat triangle at one height agree.
bool RasterizeBox(rcContext& context, rcHeightfield& solid, const NavMeshBox& box, float walkableSlopeAngle,
                  int flagMergeThreshold)
{
	// Working in the box's own frame turns a rotated box into an axis-aligned one, so each axis
	// can be tested separately.
	const math::Quaternion toLocal = math::Quaternion::Inverse(box.rotation);
	const math::Vector3 up = toLocal * math::Vector3::Up();
	const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
	const float upLocal[3] = {up.x, up.y, up.z};
	// The face most turned up is the one whose axis is closest to world up.
	const float steepestCosine = std::max({std::abs(upLocal[0]), std::abs(upLocal[1]), std::abs(upLocal[2])});
	// For a unit up vector the largest component is the cosine of that face's tilt. A box tilted
	// by 30 degrees gives 0.866, which passes a 45 degree limit (0.707). A box lying on its side
	// gives 1, since another face is now on top.
	const bool isGround = box.isWalkable && steepestCosine >= std::cos(walkableSlopeAngle * math::Mathf::Deg2Rad);
	const unsigned char area = isGround ? RC_WALKABLE_AREA : RC_NULL_AREA;

	float boxMin[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
	float boxMax[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
	GrowBounds(box, boxMin, boxMax);
	// The world bounds only narrow the columns to visit; the slab test below decides. With bmin 0
	// and cs 0.5, a box from 1.2 to 2.6 covers cells 2 to 5. Clamping keeps the indices inside the
	// grid.
	const int x0 = std::max(0, static_cast<int>(std::floor((boxMin[0] - solid.bmin[0]) / solid.cs)));
	const int x1 = std::min(solid.width - 1, static_cast<int>(std::floor((boxMax[0] - solid.bmin[0]) / solid.cs)));
	const int z0 = std::max(0, static_cast<int>(std::floor((boxMin[2] - solid.bmin[2]) / solid.cs)));
	const int z1 = std::min(solid.height - 1, static_cast<int>(std::floor((boxMax[2] - solid.bmin[2]) / solid.cs)));
	for (int z = z0; z <= z1; ++z)
	{
		for (int x = x0; x <= x1; ++x)
		{
			// The column starts at world height 0, so the distance t along up is itself a world
			// height, and low and high can be used as heights without converting back.
			const math::Vector3 column{solid.bmin[0] + (static_cast<float>(x) + 0.5f) * solid.cs, 0.0f,
			                           solid.bmin[2] + (static_cast<float>(z) + 0.5f) * solid.cs};
			const math::Vector3 origin = toLocal * (column - box.center);
			const float start[3] = {origin.x, origin.y, origin.z};
			// Slab test of the vertical line y = t against the box in its own frame.
			float low = -FLT_MAX;
			float high = FLT_MAX;
			bool crosses = true;
			for (int axis = 0; axis < 3 && crosses; ++axis)
			{
				// The line runs parallel to this pair of faces, so dividing would blow up. It
				// either lies between them for its whole length or misses the box.
				if (std::abs(upLocal[axis]) < 1e-6f)
				{
					crosses = std::abs(start[axis]) <= half[axis];
					continue;
				}
				float enter = (-half[axis] - start[axis]) / upLocal[axis];
				float leave = (half[axis] - start[axis]) / upLocal[axis];
				// A negative up component makes the line meet the far face first, so the two
				// values are put in order.
				if (enter > leave)
				{
					std::swap(enter, leave);
				}
				// The box is where all three slabs overlap; once low passes high, the column
				// misses it.
				low = std::max(low, enter);
				high = std::min(high, leave);
				crosses = low <= high;
			}
			if (!crosses)
			{
				continue;
			}
			// With bmin at 0 and ch 0.25, a box from 0 to 1.1 gets bottom 0 and top floor(4.4) + 1
			// = 5.
			const int bottom = std::max(0, static_cast<int>(std::floor((low - solid.bmin[1]) / solid.ch)));
			const int top = std::clamp(static_cast<int>(std::floor((high - solid.bmin[1]) / solid.ch)) + 1, bottom + 1,
			                           RC_SPAN_MAX_HEIGHT);
			if (bottom >= RC_SPAN_MAX_HEIGHT)
			{
				continue;
			}
			if (!rcAddSpan(&context, solid, x, z, static_cast<unsigned short>(bottom), static_cast<unsigned short>(top),
			               area, flagMergeThreshold))
			{
				return false;
			}
		}
	}
	return true;
}

} // namespace

std::unique_ptr<NavMeshData> BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                              std::string& error)
{
	error = CheckSettings(settings);
	if (!error.empty())
	{
		return nullptr;
	}
	// Without geometry the bounds computed below would stay inverted, from FLT_MAX to -FLT_MAX.
	if (geometry.IsEmpty())
	{
		error = "no geometry";
		return nullptr;
	}
	// False turns off Recast's logging and timers.
	rcContext context(false);
	const float* vertices = geometry.Vertices().data();
	const int vertexCount = static_cast<int>(geometry.Vertices().size() / 3);
	const int triangleCount = geometry.TriangleCount();

	rcConfig config{};
	config.cs = settings.cellSize;
	config.ch = settings.cellHeight;
	config.walkableSlopeAngle = settings.agentSlope;
	// Height and radius round up and climb rounds down, so rounding never grants the agent more
	// room or reach than it has. Height 2 at ch 0.15 is 13.3 and becomes 14 voxels, climb 0.4 is
	// 2.67 and becomes 2, and radius 0.5 at cs 0.2 becomes 3 cells.
	config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
	config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / config.ch));
	config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
	config.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / config.cs);
	config.maxSimplificationError = settings.maxSimplificationError;
	// Areas are counted in cells, hence the division by the squared cell size: 2 square metres at
	// cs 0.5 are 8 cells, and the merge limit is then 32.
	config.minRegionArea = static_cast<int>(settings.minRegionArea / (config.cs * config.cs));
	config.mergeRegionArea = config.minRegionArea * 4;
	config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
	config.detailSampleDist = config.cs * 6.0f;
	config.detailSampleMaxError = config.ch;
	// Inverted bounds let the first box corner replace them when there are no vertices.
	for (int axis = 0; axis < 3; ++axis)
	{
		config.bmin[axis] = FLT_MAX;
		config.bmax[axis] = -FLT_MAX;
	}
	// rcCalcBounds reads the first vertex unconditionally and overwrites the bounds. It therefore
	// needs at least one vertex and must run before the boxes grow them.
	if (vertexCount > 0)
	{
		rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
	}
	for (const NavMeshBox& box : geometry.Boxes())
	{
		GrowBounds(box, config.bmin, config.bmax);
	}
	rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
	// Polygon vertices are stored as 16-bit cell coordinates.
	if (config.width >= 0xffff || config.height >= 0xffff)
	{
		error = "geometry too large for one tile at this cell size";
		return nullptr;
	}

	// rcMarkWalkableTriangles only sets the triangles that pass the slope test and leaves the
	// others alone, so all start as not walkable.
	std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
	rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, geometry.Triangles().data(),
	                        triangleCount, areas.data());
	// The slope test knows nothing of the geometry's own flags, so flat obstacle triangles are
	// cleared again here.
	for (int triangle = 0; triangle < triangleCount; ++triangle)
	{
		if (geometry.Walkable()[static_cast<std::size_t>(triangle)] == 0)
		{
			areas[static_cast<std::size_t>(triangle)] = RC_NULL_AREA;
		}
	}

	std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
	if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
	                                   config.cs, config.ch))
	{
		error = "height field allocation failed";
		return nullptr;
	}
	if (!rcRasterizeTriangles(&context, vertices, vertexCount, geometry.Triangles().data(), areas.data(), triangleCount,
	                          *solid, config.walkableClimb))
	{
		error = "rasterisation failed";
		return nullptr;
	}
	// Boxes go into the same height field with the same merge threshold as the triangles, so
	// overlapping spans of both kinds merge by one rule.
	for (const NavMeshBox& box : geometry.Boxes())
	{
		if (!RasterizeBox(context, *solid, box, config.walkableSlopeAngle, config.walkableClimb))
		{
			error = "box rasterisation failed";
			return nullptr;
		}
	}
	// The filters need every solid in place. The first can make spans walkable again, so it runs
	// before the two that take ground away; in another order it would undo part of the ledge
	// filter.
	rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
	rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
	rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

	std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> compact(rcAllocCompactHeightfield());
	// The chain stops at the first failure. Erosion pulls ground back from walls by the agent
	// radius, so that paths can treat the agent as a point. It has to precede the distance field,
	// from which the regions are grown.
	if (!compact ||
	    !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) ||
	    !rcErodeWalkableArea(&context, config.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
	    !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea))
	{
		error = "region building failed";
		return nullptr;
	}
	// The compact field has its own copy of the open spans, so the solid one can be freed before
	// the remaining stages allocate.
	solid.reset();

	std::unique_ptr<rcContourSet, ContourSetDeleter> contours(rcAllocContourSet());
	if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours,
	                                  RC_CONTOUR_TESS_WALL_EDGES))
	{
		error = "contour building failed";
		return nullptr;
	}
	std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polygons(rcAllocPolyMesh());
	if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons))
	{
		error = "polygon mesh building failed";
		return nullptr;
	}
	// dtCreateNavMeshData would refuse an empty mesh, and one with too many vertices, without
	// saying why. Checking both here gives the caller a specific message.
	if (polygons->npolys == 0)
	{
		error = "no walkable area";
		return nullptr;
	}
	if (polygons->nverts >= 0xffff)
	{
		error = "too many polygon vertices for one tile";
		return nullptr;
	}
	std::unique_ptr<rcPolyMeshDetail, PolyMeshDetailDeleter> detail(rcAllocPolyMeshDetail());
	if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
	                                      config.detailSampleMaxError, *detail))
	{
		error = "detail mesh building failed";
		return nullptr;
	}

	// Recast marks ground with its own walkable id; the mesh has one area, index 0.
	for (int polygon = 0; polygon < polygons->npolys; ++polygon)
	{
		polygons->areas[polygon] = 0;
		// Detour's default filter accepts a polygon only if its flags share a bit with the include
		// mask, so flags of 0 would hide it from queries. AreaFlag(0) is 1.
		polygons->flags[polygon] = AreaFlag(0);
	}
	dtNavMeshCreateParams params{};
	params.verts = polygons->verts;
	params.vertCount = polygons->nverts;
	params.polys = polygons->polys;
	params.polyAreas = polygons->areas;
	params.polyFlags = polygons->flags;
	params.polyCount = polygons->npolys;
	params.nvp = polygons->nvp;
	params.detailMeshes = detail->meshes;
	params.detailVerts = detail->verts;
	params.detailVertsCount = detail->nverts;
	params.detailTris = detail->tris;
	params.detailTriCount = detail->ntris;
	// Detour takes the agent sizes in world units, so the settings are passed and not the voxel
	// counts in config.
	params.walkableHeight = settings.agentHeight;
	params.walkableRadius = settings.agentRadius;
	params.walkableClimb = settings.agentClimb;
	// Recast puts ground one voxel above a surface that lies on a voxel boundary; move it back down.
	for (int vertex = 0; vertex < detail->nverts; ++vertex)
	{
		detail->verts[vertex * 3 + 1] -= config.ch;
	}
	rcVcopy(params.bmin, polygons->bmin);
	rcVcopy(params.bmax, polygons->bmax);
	// Polygon vertices are stored relative to bmin, so lowering the bounds moves them by the same
	// voxel as the detail vertices, which are in world units.
	params.bmin[1] -= config.ch;
	params.bmax[1] -= config.ch;
	params.cs = config.cs;
	params.ch = config.ch;
	params.buildBvTree = true;

	unsigned char* tileData = nullptr;
	int tileSize = 0;
	if (!dtCreateNavMeshData(&params, &tileData, &tileSize))
	{
		error = "navigation data creation failed";
		return nullptr;
	}
	auto data = std::make_unique<NavMeshData>();
	data->settings = settings;
	data->polygonCount = polygons->npolys;
	data->mesh.reset(dtAllocNavMesh());
	// With DT_TILE_FREE_DATA the mesh owns the tile buffer once init succeeds. After a failure it
	// is still ours, hence the dtFree below.
	if (!data->mesh || dtStatusFailed(data->mesh->init(tileData, tileSize, DT_TILE_FREE_DATA)))
	{
		dtFree(tileData);
		error = "navigation mesh initialisation failed";
		return nullptr;
	}
	data->query.reset(dtAllocNavMeshQuery());
	// The node pool bounds the memory and length of a search; one that runs out of nodes ends with
	// a partial result.
	constexpr int MaxSearchNodes = 4096;
	// The query keeps a pointer to the mesh. NavMeshData declares it after the mesh, so it is
	// destroyed first.
	if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), MaxSearchNodes)))
	{
		error = "navigation query initialisation failed";
		return nullptr;
	}
	return data;
}

} // namespace platform::nav::internal
