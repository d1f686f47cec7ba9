#pragma once

#include "platform/core/LayerCollisionMatrix.h"
#include "platform/jobs/JobHandle.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform::physics
{

namespace internal
{
struct WorldState;
}

/// A description of a collider to add.
struct ColliderDesc
{
	ColliderShape shape;
	Pose pose;
	/// 0..31.
	int layer = 0;
	bool isTrigger = false;
	/// Starts in the world's queries and contacts.
	bool isEnabled = true;
	/// Reported in hits and trigger events; null for colliders registered in code.
	Collider* owner = nullptr;
};

enum class TriggerEventType
{
	Enter,
	Exit,
};

/// A trigger pair that started or stopped overlapping. first was registered before second.
struct TriggerEvent
{
	TriggerEventType type = TriggerEventType::Enter;
	ColliderId first;
	ColliderId second;
	Collider* firstOwner = nullptr;
	Collider* secondOwner = nullptr;
};

/// Collision queries and trigger contacts over static and moved colliders, on Bullet's collision world (no
/// dynamics). Poses are given explicitly; the collider components sync theirs from transforms before each query
/// and step. Main thread only, except that ray batches read the world from workers: any change first completes
/// the batches registered with AddReader.
class PhysicsWorld
{
public:
	PhysicsWorld();
	~PhysicsWorld();
	PhysicsWorld(const PhysicsWorld&) = delete;
	PhysicsWorld& operator=(const PhysicsWorld&) = delete;

	// Colliders.

	/// Adds a collider. Asserts on a layer outside 0..31, a non-positive or non-finite size, a mesh shape without
	/// a mesh, or a pose that is not finite.
	ColliderId AddCollider(const ColliderDesc& desc);
	/// Removes a collider; its contacts end without exit events. A stale id does nothing.
	void RemoveCollider(ColliderId id);
	bool Contains(ColliderId id) const;
	/// Number of colliders, enabled or not.
	int ColliderCount() const;
	/// The following setters assert on a stale id and validate as AddCollider does; they take effect for the
	/// next query.
	void SetPose(ColliderId id, const Pose& pose);
	void SetShape(ColliderId id, const ColliderShape& shape);
	void SetLayer(ColliderId id, int layer);
	void SetTrigger(ColliderId id, bool isTrigger);
	/// A disabled collider is in no query and its contacts end without exit events; enabling it again inside a
	/// trigger gives a new enter.
	void SetEnabled(ColliderId id, bool isEnabled);
	const ColliderDesc& Describe(ColliderId id) const;

	// Settings.

	/// Whether QueryTriggerInteraction::UseGlobal reports triggers; true unless set.
	bool QueriesHitTriggers() const;
	void SetQueriesHitTriggers(bool value);
	/// Which layer pairs produce trigger contacts (queries use layer masks instead).
	const core::LayerCollisionMatrix& LayerCollisions() const;
	void SetLayerCollisions(const core::LayerCollisionMatrix& matrix);

	// Queries. Directions need not be unit length (a zero direction hits nothing); distances are metres and may
	// be infinite (capped at 1e5 m).

	/// The nearest hit along the ray; ties go to the collider registered first. A collider containing the origin
	/// is not hit; meshes are hit on their front side only. Safe to call from several threads at once while the
	/// world does not change (ray batches do).
	std::optional<RaycastHit> Raycast(math::Vector3 origin, math::Vector3 direction, float maxDistance,
	                                  std::uint32_t layerMask, QueryTriggerInteraction triggers) const;
	/// Every collider the ray hits, one hit each (its nearest), into hits in collider registration order; hits
	/// past hits.size() are dropped. Returns the count written.
	int RaycastNonAlloc(math::Vector3 origin, math::Vector3 direction, float maxDistance, std::uint32_t layerMask,
	                    QueryTriggerInteraction triggers, std::span<RaycastHit> hits) const;
	/// Every hit along the ray, nearest first.
	std::vector<RaycastHit> RaycastAll(math::Vector3 origin, math::Vector3 direction, float maxDistance,
	                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) const;
	/// Raycast from start towards end, no further than end.
	std::optional<RaycastHit> Linecast(math::Vector3 start, math::Vector3 end, std::uint32_t layerMask,
	                                   QueryTriggerInteraction triggers) const;
	/// Sweeps a sphere of radius metres; every collider it touches, into hits in registration order (dropping
	/// those past hits.size()). A collider the sphere already overlaps at origin gets distance 0, point zero and
	/// the normal opposite to direction. Returns the count written. [Limit: radius > 0]
	int SphereCastNonAlloc(math::Vector3 origin, float radius, math::Vector3 direction, float maxDistance,
	                       std::uint32_t layerMask, QueryTriggerInteraction triggers, std::span<RaycastHit> hits) const;
	/// Colliders whose shape touches the sphere, into results in registration order (dropping those past
	/// results.size()). Returns the count written; no allocation once warm.
	int OverlapSphereNonAlloc(math::Vector3 center, float radius, std::uint32_t layerMask,
	                          QueryTriggerInteraction triggers, std::span<ColliderId> results) const;
	/// As OverlapSphereNonAlloc for an axis-aligned box of the given half extents.
	int OverlapBoxNonAlloc(math::Vector3 center, math::Vector3 halfExtents, std::uint32_t layerMask,
	                       QueryTriggerInteraction triggers, std::span<ColliderId> results) const;

	// Triggers.

	/// Finds the trigger pairs overlapping now (on colliding layers) and returns what changed since the last call:
	/// exits, then enters, each ordered by the pairs' registration order. The span lives until the next call.
	std::span<const TriggerEvent> UpdateContacts();

	// Workers.

	/// Registers a job that reads the world; the next change completes it first.
	void AddReader(const jobs::JobHandle& reader);
	/// Completes every registered reader.
	void CompleteReaders();

private:
	std::unique_ptr<internal::WorldState> state;
};

} // namespace platform::physics
