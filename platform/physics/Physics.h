#pragma once

#include "platform/core/LayerCollisionMatrix.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastBatch.h"

#include <optional>
#include <span>
#include <vector>

namespace platform::physics
{

/// Queries over the collider components of the current engine (see PhysicsWorld for the exact rules). Every query
/// first syncs the colliders whose transform changed, so it sees current poses. With no enabled collider every
/// query finds nothing. Main thread only.
class Physics
{
public:
	/// The nearest hit along the ray; none when nothing is hit.
	static std::optional<RaycastHit> Raycast(math::Vector3 origin, math::Vector3 direction, float maxDistance,
	                                         std::uint32_t layerMask, QueryTriggerInteraction triggers);
	/// Every collider hit, one hit each, in registration order into hits; returns the count written.
	static int RaycastNonAlloc(math::Vector3 origin, math::Vector3 direction, float maxDistance,
	                           std::uint32_t layerMask, QueryTriggerInteraction triggers, std::span<RaycastHit> hits);
	/// Every hit, nearest first.
	static std::vector<RaycastHit> RaycastAll(math::Vector3 origin, math::Vector3 direction, float maxDistance,
	                                          std::uint32_t layerMask, QueryTriggerInteraction triggers);
	/// The first hit from start to end.
	static std::optional<RaycastHit> Linecast(math::Vector3 start, math::Vector3 end, std::uint32_t layerMask,
	                                          QueryTriggerInteraction triggers);
	/// Colliders a swept sphere touches, into hits; returns the count written. [Limit: radius > 0]
	static int SphereCastNonAlloc(math::Vector3 origin, float radius, math::Vector3 direction, float maxDistance,
	                              std::uint32_t layerMask, QueryTriggerInteraction triggers,
	                              std::span<RaycastHit> hits);
	/// Colliders touching the sphere, into results in registration order; returns the count written.
	static int OverlapSphereNonAlloc(math::Vector3 center, float radius, std::uint32_t layerMask,
	                                 QueryTriggerInteraction triggers, std::span<Collider*> results);
	/// Colliders touching the axis-aligned box, into results in registration order; returns the count written.
	static int OverlapBoxNonAlloc(math::Vector3 center, math::Vector3 halfExtents, std::uint32_t layerMask,
	                              QueryTriggerInteraction triggers, std::span<Collider*> results);
	/// ScheduleRaycastBatch over the current engine's colliders (synced first). With no collider every result is
	/// a miss and the returned handle is already complete.
	static jobs::JobHandle ScheduleRaycastBatch(jobs::JobSystem& jobSystem, std::span<const RaycastCommand> commands,
	                                            std::span<RaycastResult> results, int batchSize,
	                                            const jobs::JobHandle& dependsOn);

	/// Moves colliders whose transform changed; queries and the physics step do it themselves.
	static void SyncTransforms();

	/// Whether queries with QueryTriggerInteraction::UseGlobal report triggers; true unless set. Process-wide.
	static bool QueriesHitTriggers();
	static void SetQueriesHitTriggers(bool value);
	/// Which layer pairs produce trigger contacts; every pair unless set. Process-wide.
	static const core::LayerCollisionMatrix& LayerCollisions();
	static void SetLayerCollisions(const core::LayerCollisionMatrix& matrix);
};

} // namespace platform::physics
