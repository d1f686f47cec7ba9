/*
 * Times the building of a navigation mesh from a generated map, and then 1000 path searches over a
 * mesh built once. Both benchmarks use the same map, and fixed seeds repeat the map and the query
 * points from run to run. Query ends are snapped to the mesh before timing starts, so only the
 * searches count. If the build gives no mesh, the benchmark stops with the builder's error instead
 * of reporting a time.
 */
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/nav/NavMeshPath.h"
#include "tests/platform/physics/RandomScene.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace
{

using platform::math::Quaternion;
using platform::math::Vector3;
using namespace platform::nav;

/// 100 m x 100 m ground with 80 walls and pillars at random places and angles.
NavMeshGeometry MakeMap()
{
	NavMeshGeometry geometry;
	const std::array<Vector3, 4> ground{{{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}}};
	// Two triangles share the diagonal from corner 0 to corner 2. Both are wound so that (b - a) x
	// (c - a) points up; reversing the order would turn the ground's face downwards.
	const std::array<int, 6> triangles{0, 1, 2, 0, 2, 3};
	(void)geometry.AddTriangles(ground, triangles, true);
	platform::physics::scenes::SceneRandom random(21);
	for (int i = 0; i < 80; ++i)
	{
		const bool isWall = i % 2 == 0;
		// These are half sizes: walls are 4 to 16 m long and 1 m thick, pillars 2 m square, and
		// both 3 m high. A centre at y = 1.5 rests them on the ground. Braces evaluate left to
		// right, which fixes the order of the random draws.
		const Vector3 half = isWall ? Vector3{random.Range(2, 8), 1.5f, 0.5f} : Vector3{1, 1.5f, 1};
		const Vector3 center{random.Range(-45, 45), 1.5f, random.Range(-45, 45)};
		(void)geometry.AddBox({center, half, Quaternion::Euler(0, random.Range(0, 180), 0), false});
	}
	return geometry;
}

void NavMeshBuild100m(benchmark::State& state)
{
	const NavMeshGeometry map = MakeMap();
	for (auto _ : state)
	{
		NavMeshBuildResult result = NavMesh::Build(map, NavMeshBuildSettings{});
		if (result.navMesh == nullptr)
		{
			state.SkipWithError(result.error.c_str());
			return;
		}
		benchmark::DoNotOptimize(result.navMesh.get());
	}
}

void NavPathQueries1000(benchmark::State& state)
{
	NavMeshBuildResult result = NavMesh::Build(MakeMap(), NavMeshBuildSettings{});
	if (result.navMesh == nullptr)
	{
		state.SkipWithError(result.error.c_str());
		return;
	}
	NavMesh& mesh = *result.navMesh;
	platform::physics::scenes::SceneRandom random(5);
	std::vector<std::array<Vector3, 2>> queries;
	// A pair is kept only when both points find the mesh within 3 m, so the loop may draw more
	// than 1000 pairs but always leaves with exactly 1000.
	while (queries.size() < 1000)
	{
		const NavMeshHit a = mesh.SamplePosition({random.Range(-48, 48), 0, random.Range(-48, 48)}, 3.0f, AllAreas);
		const NavMeshHit b = mesh.SamplePosition({random.Range(-48, 48), 0, random.Range(-48, 48)}, 3.0f, AllAreas);
		if (a.hit && b.hit)
		{
			queries.push_back({a.position, b.position});
		}
	}
	NavMeshPath path;
	int complete = 0;
	for (auto _ : state)
	{
		// Reset on every pass, so the counter shows the complete paths of one pass, at most 1000,
		// and not a sum over iterations.
		complete = 0;
		for (const auto& query : queries)
		{
			mesh.CalculatePath(query[0], query[1], AllAreas, path);
			complete += path.Status() == NavMeshPathStatus::PathComplete ? 1 : 0;
		}
		benchmark::DoNotOptimize(complete);
	}
	state.counters["complete"] = complete;
	state.counters["polygons"] = mesh.PolygonCount();
	state.SetItemsProcessed(state.iterations() * static_cast<long>(queries.size()));
}

BENCHMARK(NavMeshBuild100m)->Unit(benchmark::kMillisecond);
BENCHMARK(NavPathQueries1000)->Unit(benchmark::kMillisecond);

} // namespace
