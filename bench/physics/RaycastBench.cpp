/*
 * Casts the same 10,000 random rays into a world of 1,000 colliders, first one by one on the
 * calling thread and then as batches on a job system. Both ways read one shared scene and write
 * into a result array allocated before timing, so their items per second can be compared directly.
 */
#include "platform/jobs/JobSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastBatch.h"
#include "tests/platform/physics/RandomScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace
{

using namespace platform::physics;

constexpr int ColliderCount = 1000;
constexpr int RayCount = 10000;

struct Scene
{
	PhysicsWorld world;
	std::vector<RaycastCommand> rays;

	Scene() : rays(scenes::MakeRandomRays(RayCount, 11)) { scenes::FillRandomScene(world, ColliderCount, 7); }
};

Scene& SharedScene()
{
	// Built on the first call and kept until the program ends, so the benchmarks must leave it
	// unchanged. Both fetch it before their timed loops, which keeps its construction out of the
	// results.
	static Scene scene;
	return scene;
}

void RaycastSingleThreaded(benchmark::State& state)
{
	Scene& scene = SharedScene();
	std::vector<RaycastResult> results(scene.rays.size());
	for (auto _ : state)
	{
		for (std::size_t i = 0; i < scene.rays.size(); ++i)
		{
			const RaycastCommand& ray = scene.rays[i];
			const auto hit = scene.world.Raycast(ray.from, ray.direction, ray.distance, ray.layerMask, ray.triggers);
			results[i] = hit ? RaycastResult{true, *hit} : RaycastResult{};
		}
		benchmark::DoNotOptimize(results.data());
	}
	state.SetItemsProcessed(state.iterations() * RayCount);
}

void RaycastBatchedAllCores(benchmark::State& state)
{
	Scene& scene = SharedScene();
	// hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. One
	// thread is left for the caller: 8 hardware threads give 7 workers.
	const int hardwareThreads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
	platform::jobs::JobSystem jobs(hardwareThreads - 1);
	std::vector<RaycastResult> results(scene.rays.size());
	for (auto _ : state)
	{
		ScheduleRaycastBatch(jobs, scene.world, scene.rays, results, static_cast<int>(state.range(0)),
		                     platform::jobs::JobHandle())
			.Complete();
		benchmark::DoNotOptimize(results.data());
	}
	state.SetItemsProcessed(state.iterations() * RayCount);
	state.counters["threads"] = hardwareThreads;
}

BENCHMARK(RaycastSingleThreaded)->Unit(benchmark::kMillisecond);
// Wall-clock time is used because the rays are cast on other threads too, and the main thread's
// CPU time would leave their work out.
BENCHMARK(RaycastBatchedAllCores)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
