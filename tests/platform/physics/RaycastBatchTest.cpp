/*
 * Checks ScheduleRaycastBatch against single PhysicsWorld::Raycast calls on seeded random scenes,
 * then covers its edge cases. Rays and results are parallel arrays, so slot i of the results
 * answers ray i. Where results are read, Complete is called on the returned handle first, since
 * jobs may still be writing the slots until then.
 */
#include "platform/physics/RaycastBatch.h"

#include "platform/core/Assert.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/RandomScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using platform::jobs::JobHandle;
using platform::jobs::JobSystem;
using namespace platform::physics;

TEST(RaycastBatch, GivesTheSameHitsAsSingleCastsAtEveryWorkerCount)
{
	PhysicsWorld world;
	scenes::FillRandomScene(world, 1000, 7);
	const std::vector<RaycastCommand> rays = scenes::MakeRandomRays(10000, 11);

	std::vector<RaycastResult> single(rays.size());
	int hitCount = 0;
	for (std::size_t i = 0; i < rays.size(); ++i)
	{
		const RaycastCommand& ray = rays[i];
		const auto hit = world.Raycast(ray.from, ray.direction, ray.distance, ray.layerMask, ray.triggers);
		// A miss is stored as a default RaycastResult, so the batch must also produce exactly that
		// for a ray that hits nothing.
		single[i] = hit ? RaycastResult{true, *hit} : RaycastResult{};
		hitCount += hit ? 1 : 0;
	}
	// The scene must make the comparison meaningful: many hits and many misses.
	ASSERT_GT(hitCount, 2000);
	ASSERT_LT(hitCount, 9000);

	for (const int workers : {0, 1, 7})
	{
		JobSystem jobs(workers);
		std::vector<RaycastResult> batched(rays.size());
		ScheduleRaycastBatch(jobs, world, rays, batched, 64, JobHandle()).Complete();
		int differences = 0;
		for (std::size_t i = 0; i < rays.size(); ++i)
		{
			differences += batched[i] == single[i] ? 0 : 1;
		}
		EXPECT_EQ(differences, 0) << "workers " << workers;
	}
}

TEST(RaycastBatch, FlagsAHitAtDistanceZero)
{
	PhysicsWorld world;
	ColliderDesc box;
	box.shape = BoxShape{{}, {2, 2, 2}};
	// The box is 2 deep and centred at z = 1, so it spans z 0 to 2 and both rays start exactly on
	// its near face. Distance 0 is a real hit here, so only hasHit can tell it from a miss.
	box.pose.position = {0, 0, 1};
	world.AddCollider(box);
	const std::vector<RaycastCommand> rays{
		{{0, 0, 0}, {0, 0, 1}, 5.0f, AllLayers, QueryTriggerInteraction::UseGlobal},  // starts on the face
		{{0, 0, 0}, {0, 0, -1}, 5.0f, AllLayers, QueryTriggerInteraction::UseGlobal}, // leaves the face
	};
	JobSystem jobs(2);
	std::vector<RaycastResult> results(rays.size());
	ScheduleRaycastBatch(jobs, world, rays, results, 1, JobHandle()).Complete();
	EXPECT_TRUE(results[0].hasHit);
	EXPECT_EQ(results[0].hit.distance, 0.0f);
	EXPECT_FALSE(results[1].hasHit);
}

TEST(RaycastBatch, ChangingTheWorldCompletesTheBatchFirst)
{
	PhysicsWorld world;
	scenes::FillRandomScene(world, 200, 3);
	const std::vector<RaycastCommand> rays = scenes::MakeRandomRays(20000, 5);
	std::vector<RaycastResult> results(rays.size());
	JobSystem jobs(3);
	const JobHandle batch = ScheduleRaycastBatch(jobs, world, rays, results, 16, JobHandle());
	ColliderDesc extra;
	extra.shape = SphereShape{{}, 1.0f};
	// The test never calls Complete, so AddCollider has to finish the pending batch before it
	// changes the colliders those jobs read.
	world.AddCollider(extra);
	EXPECT_TRUE(batch.IsCompleted());
}

TEST(RaycastBatch, RefusesTooFewResultSlots)
{
	PhysicsWorld world;
	JobSystem jobs(0);
	const std::vector<RaycastCommand> rays(3);
	std::vector<RaycastResult> results(2);
	EXPECT_THROW(ScheduleRaycastBatch(jobs, world, rays, results, 1, JobHandle()), platform::core::AssertionException);
	// Three slots now fit three rays, so the last argument, 0 instead of 1, is what gets refused.
	results.resize(3);
	EXPECT_THROW(ScheduleRaycastBatch(jobs, world, rays, results, 0, JobHandle()), platform::core::AssertionException);
}

} // namespace
