// One frame of the fog of war: 6 full-circle revealers (179 rays each) over a map of 60 walls, testing 100
// hideables, scheduled in the update and completed in the late update. The target is under 1 ms per frame on 8 cores
// (7 job workers and the main thread); the run with no worker shows the work itself on one core. Arguments:
// revealers, hideables, job workers.
#include "match/ai/fog/FogOfWarHideable.h"
#include "match/ai/fog/FogOfWarRevealer3D.h"
#include "match/ai/fog/FogOfWarWorld.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/Collider.h"

#include <benchmark/benchmark.h>

namespace
{

using platform::core::SceneObject;
using platform::math::Vector3;

constexpr int WallLayer = 3;

void FogOfWarFrame(benchmark::State& state)
{
	platform::jobs::JobSystem::SetDefaultWorkerThreads(static_cast<int>(state.range(2)));
	platform::core::HeadlessApp app;
	platform::core::Random random(17);
	auto spot = [&random](float half) { return Vector3{random.Range(-half, half), 0.0f, random.Range(-half, half)}; };
	SceneObject::Create("World").AddComponent<FOW::FogOfWarWorld>();
	for (int i = 0; i < 60; ++i)
	{
		SceneObject& wall = SceneObject::Create("Wall");
		wall.SetLayer(WallLayer);
		wall.GetTransform().SetPosition(spot(40.0f));
		wall.AddComponent<platform::physics::BoxCollider>().SetSize({random.Range(1.0f, 8.0f), 3.0f, 1.0f});
	}
	for (int i = 0; i < static_cast<int>(state.range(0)); ++i)
	{
		SceneObject& eye = SceneObject::Create("Eye");
		eye.SetActive(false);
		eye.GetTransform().SetPosition(spot(20.0f));
		FOW::FogOfWarRevealer3D& revealer = eye.AddComponent<FOW::FogOfWarRevealer3D>();
		revealer.SetObstacleMask(1u << WallLayer);
		eye.SetActive(true);
	}
	for (int i = 0; i < static_cast<int>(state.range(1)); ++i)
	{
		SceneObject& unit = SceneObject::Create("Unit");
		unit.GetTransform().SetPosition(spot(30.0f));
		unit.AddComponent<FOW::FogOfWarHideable>();
	}
	for (auto _ : state)
	{
		app.Step();
	}
	int visible = 0;
	for (const FOW::FogOfWarHideable* hideable : FOW::FogOfWarWorld::Hiders())
	{
		visible += hideable->IsHidden() ? 0 : 1;
	}
	state.counters["visible"] = visible;
}

BENCHMARK(FogOfWarFrame)->Args({6, 100, 7})->Args({6, 100, 0})->Args({2, 100, 7})->Unit(benchmark::kMicrosecond);

} // namespace
