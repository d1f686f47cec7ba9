/*
 * Forwards physics queries to the current engine's world. Casts and batches go through SyncedWorld
 * and overlaps through OverlapComponents; both first sync the collider transforms, so a query sees
 * objects where they are now. Without a scene the queries report no hits instead of failing. The
 * trigger and layer settings live in one global record, and their setters also push the new value
 * to the existing scenes.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsScene.h"
#include "platform/physics/internal/PhysicsSettings.h"

#include <algorithm>

namespace platform::physics
{

namespace
{

/// The current engine's world with its colliders synced; null when it has none.
PhysicsWorld* SyncedWorld()
{
	internal::PhysicsScene* scene = internal::PhysicsScene::Find();
	if (scene == nullptr)
	{
		return nullptr;
	}
	scene->SyncTransforms();
	return &scene->World();
}

} // namespace

std::optional<RaycastHit> Physics::Raycast(math::Vector3 origin, math::Vector3 direction, float maxDistance,
                                           std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
	PhysicsWorld* world = SyncedWorld();
	// An empty result means either a miss or no scene; the caller can't tell them apart.
	return world != nullptr ? world->Raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

int Physics::RaycastNonAlloc(math::Vector3 origin, math::Vector3 direction, float maxDistance, std::uint32_t layerMask,
                             QueryTriggerInteraction triggers, std::span<RaycastHit> hits)
{
	PhysicsWorld* world = SyncedWorld();
	return world != nullptr ? world->RaycastNonAlloc(origin, direction, maxDistance, layerMask, triggers, hits) : 0;
}

std::vector<RaycastHit> Physics::RaycastAll(math::Vector3 origin, math::Vector3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
	PhysicsWorld* world = SyncedWorld();
	return world != nullptr ? world->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
	                        : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> Physics::Linecast(math::Vector3 start, math::Vector3 end, std::uint32_t layerMask,
                                            QueryTriggerInteraction triggers)
{
	PhysicsWorld* world = SyncedWorld();
	return world != nullptr ? world->Linecast(start, end, layerMask, triggers) : std::nullopt;
}

int Physics::SphereCastNonAlloc(math::Vector3 origin, float radius, math::Vector3 direction, float maxDistance,
                                std::uint32_t layerMask, QueryTriggerInteraction triggers, std::span<RaycastHit> hits)
{
	PhysicsWorld* world = SyncedWorld();
	return world != nullptr
	           ? world->SphereCastNonAlloc(origin, radius, direction, maxDistance, layerMask, triggers, hits)
	           : 0;
}

namespace
{

/// Writes the owning component of each id into results, in the same order; returns the count.
int ToOwners(const internal::PhysicsScene& scene, std::span<const ColliderId> ids, std::span<Collider*> results)
{
	// results must hold at least as many entries as ids. OverlapComponents ensures this by sizing
	// its id buffer from results.
	for (std::size_t i = 0; i < ids.size(); ++i)
	{
		results[i] = scene.OwnerOf(ids[i]);
	}
	return static_cast<int>(ids.size());
}

/// Runs an overlap into an id buffer as large as results, then maps ids to components.
template <typename Query>
int OverlapComponents(std::span<Collider*> results, Query&& query)
{
	internal::PhysicsScene* scene = internal::PhysicsScene::Find();
	// An empty results span could take no hit, so it returns before paying for the sync.
	if (scene == nullptr || results.empty())
	{
		return 0;
	}
	scene->SyncTransforms();
	// The buffer is kept per thread and reused, so it allocates only when a call needs more room
	// than earlier ones. Its size equals that of results, which caps what the query can write.
	thread_local std::vector<ColliderId> ids;
	ids.resize(results.size());
	const int count = query(scene->World(), std::span<ColliderId>(ids));
	// Only the first count ids are from this query. With 8 slots and 3 hits, slots 0 to 2 are
	// written and the other 5 keep their old contents, so callers must go by the returned count.
	return ToOwners(*scene, std::span<const ColliderId>(ids.data(), static_cast<std::size_t>(count)), results);
}

} // namespace

int Physics::OverlapSphereNonAlloc(math::Vector3 center, float radius, std::uint32_t layerMask,
                                   QueryTriggerInteraction triggers, std::span<Collider*> results)
{
	// Capturing by reference is fine because OverlapComponents runs the query before it returns.
	return OverlapComponents(results, [&](PhysicsWorld& world, std::span<ColliderId> ids)
	                         { return world.OverlapSphereNonAlloc(center, radius, layerMask, triggers, ids); });
}

int Physics::OverlapBoxNonAlloc(math::Vector3 center, math::Vector3 halfExtents, std::uint32_t layerMask,
                                QueryTriggerInteraction triggers, std::span<Collider*> results)
{
	return OverlapComponents(results, [&](PhysicsWorld& world, std::span<ColliderId> ids)
	                         { return world.OverlapBoxNonAlloc(center, halfExtents, layerMask, triggers, ids); });
}

jobs::JobHandle Physics::ScheduleRaycastBatch(jobs::JobSystem& jobSystem, std::span<const RaycastCommand> commands,
                                              std::span<RaycastResult> results, int batchSize,
                                              const jobs::JobHandle& dependsOn)
{
	// Transforms are synced here, on the calling thread, when the batch is scheduled.
	PhysicsWorld* world = SyncedWorld();
	if (world == nullptr)
	{
		// Without a world no job runs, so the results are reset at once and hold no values of an
		// earlier batch. Only entries with a command are touched: with 10 results and 4 commands,
		// the first 4.
		std::fill(results.begin(),
		          results.begin() + static_cast<std::ptrdiff_t>(std::min(results.size(), commands.size())),
		          RaycastResult{});
		return {};
	}
	return physics::ScheduleRaycastBatch(jobSystem, *world, commands, results, batchSize, dependsOn);
}

void Physics::SyncTransforms()
{
	// Called only for its sync; the returned world is not needed.
	SyncedWorld();
}

bool Physics::QueriesHitTriggers()
{
	return internal::GlobalSettings().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value)
{
	// The global record is what QueriesHitTriggers reads. Worlds that already exist are told
	// separately, since writing the record does not call them.
	internal::GlobalSettings().queriesHitTriggers = value;
	internal::PhysicsScene::ForEach([value](internal::PhysicsScene& scene)
	                                { scene.World().SetQueriesHitTriggers(value); });
}

const core::LayerCollisionMatrix& Physics::LayerCollisions()
{
	// This refers into the shared settings, so a later SetLayerCollisions shows through it; copy
	// the matrix to keep a snapshot.
	return internal::GlobalSettings().layerCollisions;
}

void Physics::SetLayerCollisions(const core::LayerCollisionMatrix& matrix)
{
	internal::GlobalSettings().layerCollisions = matrix;
	internal::PhysicsScene::ForEach([&matrix](internal::PhysicsScene& scene)
	                                { scene.World().SetLayerCollisions(matrix); });
}

} // namespace platform::physics
