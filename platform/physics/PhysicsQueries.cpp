/*
 * Answers ray, line, sphere-sweep and overlap queries in two stages: a broad-phase walk yields
 * candidates, then an exact test decides on those that pass the layer and trigger filter. Rays and
 * sweeps first go through MakeQuery, which rejects unusable input and gives a unit direction and a
 * bounded length. Apart from Raycast and Linecast, which keep one best hit locally, the queries
 * collect results in scratch vectors of the shared WorldState, so two of them must not run on one
 * world at the same time. Results are then sorted, because the walk visits colliders in no useful
 * order.
 */
#include "platform/core/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BroadphaseWalk.h"
#include "platform/physics/internal/PrimitiveRay.h"
#include "platform/physics/internal/Shapes.h"
#include "platform/physics/internal/WorldState.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace platform::physics
{

namespace
{

using internal::ColliderRecord;
using internal::OrderedHit;
using internal::OrderedId;
using internal::WorldState;

// Longest query; keeps Bullet's ray arithmetic finite for "infinite" distances.
constexpr float MaxQueryDistance = 100000.0f;
// Bullet misses a surface exactly at the end of a ray, so rays run this much further and drop what lies beyond.
constexpr btScalar EndSlack = 1e-3f;

// A validated ray or sweep as MakeQuery fills it: from is finite, direction has unit length and
// length lies in (0, MaxQueryDistance].
struct RayQuery
{
	btVector3 from;
	btVector3 direction;
	/// The query distance; hits beyond it are dropped.
	btScalar length = 0;
	std::uint32_t layerMask = AllLayers;
	bool hitTriggers = true;

	// A 10 m query is cast over 10.001 m. Fractions from Bullet refer to this longer span, so they
	// are multiplied by CastLength() and not by length: 0.5 means 5.0005 m.
	btScalar CastLength() const { return length + EndSlack; }
	btVector3 To() const { return from + direction * CastLength(); }
};

// Collide overrides the world setting, UseGlobal follows it, and Ignore matches neither test and
// gives false.
bool HitsTriggers(const WorldState& state, QueryTriggerInteraction triggers)
{
	return triggers == QueryTriggerInteraction::Collide ||
	       (triggers == QueryTriggerInteraction::UseGlobal && state.queriesHitTriggers);
}

// Returns nothing for input that cannot be cast; callers turn that into an empty result instead of
// an error.
std::optional<RayQuery> MakeQuery(const WorldState& state, math::Vector3 origin, math::Vector3 direction,
                                  float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
	const float directionLength = direction.Magnitude();
	// The comparisons are negated so that NaN, which fails every comparison, is rejected as well.
	// An infinite maxDistance passes and is cut to MaxQueryDistance below.
	if (!(directionLength > 1e-5f) || !std::isfinite(directionLength) || !(maxDistance > 0.0f) ||
	    !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
	{
		return std::nullopt;
	}
	RayQuery query;
	query.from = internal::ToBullet(origin);
	// Direction (0, 0, 2) becomes (0, 0, 1), so maxDistance counts metres and not multiples of the
	// caller's vector.
	query.direction = internal::ToBullet(direction / directionLength);
	query.length = std::min(maxDistance, MaxQueryDistance);
	query.layerMask = layerMask;
	query.hitTriggers = HitsTriggers(state, triggers);
	return query;
}

// With hitTriggers false a trigger is dropped even when its layer is in the mask; for other
// colliders the mask alone decides.
bool Passes(const ColliderRecord& record, std::uint32_t layerMask, bool hitTriggers)
{
	return core::LayerMask::Contains(layerMask, record.desc.layer) && (hitTriggers || !record.desc.isTrigger);
}

// AddCollider stores the slot as the object's user index; together with the generation it forms
// the same id that AddCollider returned.
ColliderId IdOf(const ColliderRecord& record)
{
	return {static_cast<std::uint32_t>(record.object->getUserIndex()), record.generation};
}

RaycastHit MakeHit(const ColliderRecord& record, const btVector3& point, const btVector3& normal, btScalar distance)
{
	RaycastHit hit;
	hit.point = internal::FromBullet(point);
	// Normalizing a zero vector would divide by zero, so a degenerate normal is passed on
	// unchanged.
	hit.normal = internal::FromBullet(normal.fuzzyZero() ? normal : normal.normalized());
	hit.distance = static_cast<float>(distance);
	hit.colliderId = IdOf(record);
	hit.collider = record.desc.owner;
	hit.layer = record.desc.layer;
	return hit;
}

/// Keeps the nearest hit Bullet reports on one object (meshes report one per triangle).
struct NearestRayCallback : btCollisionWorld::RayResultCallback
{
	btVector3 normal{0, 0, 0};

	// The fraction starts at 1 and only shrinks. Returning it tells Bullet how much of the ray is
	// still of interest, so farther triangles can be skipped.
	btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
	{
		if (result.m_hitFraction < m_closestHitFraction)
		{
			m_closestHitFraction = result.m_hitFraction;
			m_collisionObject = result.m_collisionObject;
			// A normal in object space needs the rotation only; applying the full transform would
			// add the object's position to it.
			normal = normalInWorldSpace ? result.m_hitNormalLocal
			                            : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
		}
		return m_closestHitFraction;
	}
};

// Sweep counterpart of NearestRayCallback that also keeps the contact point. The comparison is
// strict, so of two equal fractions the one reported first stays.
struct NearestSweepCallback : btCollisionWorld::ConvexResultCallback
{
	btVector3 normal{0, 0, 0};
	btVector3 point{0, 0, 0};
	bool hasHit = false;

	btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
	{
		if (result.m_hitFraction < m_closestHitFraction)
		{
			m_closestHitFraction = result.m_hitFraction;
			normal = normalInWorldSpace
			             ? result.m_hitNormalLocal
			             : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
			point = result.m_hitPointLocal;
			hasHit = true;
		}
		return m_closestHitFraction;
	}
};

// Exact test of one collider, giving at most one hit. Primitives are solved directly, meshes
// through Bullet.
std::optional<RaycastHit> RayAgainst(const ColliderRecord& record, const RayQuery& query)
{
	const btCollisionObject& object = *record.object;
	// A collider that contains the ray's origin is not reported, so a ray can leave the volume it
	// starts in without hitting it.
	if (internal::ContainsPoint(object, query.from))
	{
		return std::nullopt;
	}
	if (internal::IsPrimitive(object))
	{
		// This test takes the query length without slack and yields a distance, not a fraction, so
		// no conversion or end check follows.
		const std::optional<internal::PrimitiveHit> hit =
			internal::RayPrimitive(object, query.from, query.direction, query.length);
		if (!hit)
		{
			return std::nullopt;
		}
		return MakeHit(record, query.from + query.direction * hit->distance, hit->normal, hit->distance);
	}
	// Meshes: Bullet's triangle ray test, front sides only.
	NearestRayCallback nearest;
	nearest.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
	const btTransform from(btQuaternion::getIdentity(), query.from);
	const btTransform to(btQuaternion::getIdentity(), query.To());
	btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), object.getCollisionShape(),
	                                object.getWorldTransform(), nearest);
	if (!nearest.hasHit())
	{
		return std::nullopt;
	}
	const btScalar distance = nearest.m_closestHitFraction * query.CastLength();
	// The slack can let in a surface past the end: with length 10, a hit at 10.0005 m is found by
	// the cast and dropped here.
	if (distance > query.length)
	{
		return std::nullopt;
	}
	return MakeHit(record, query.from + query.direction * distance, nearest.normal, distance);
}

/// Every hit of the ray, in no particular order, into state.hitScratch.
void CollectRayHits(WorldState& state, const RayQuery& query)
{
	state.hitScratch.clear();
	// Zero extents make the walk follow the bare ray; SphereCastNonAlloc passes its radius in the
	// same place.
	const btVector3 none(0, 0, 0);
	internal::WalkRay(state.broadphase, query.from, query.direction, query.CastLength(), none, none,
	                  [&](const btCollisionObject& object)
	                  {
						  const ColliderRecord& record = state.RecordOf(object);
						  if (!Passes(record, query.layerMask, query.hitTriggers))
						  {
							  return;
						  }
						  if (std::optional<RaycastHit> hit = RayAgainst(record, query))
						  {
							  state.hitScratch.push_back({*hit, record.sequence});
						  }
					  });
}

// Sorts everything before cutting to the caller's span, so a short span gets the earliest
// registered colliders, not the nearest ones. Hits with sequences 7, 2 and 5 and room for two give
// 2 and 5. An empty span gives 0.
int CopyInRegistrationOrder(std::vector<OrderedHit>& found, std::span<RaycastHit> hits)
{
	std::sort(found.begin(), found.end(),
	          [](const OrderedHit& a, const OrderedHit& b) { return a.sequence < b.sequence; });
	const std::size_t count = std::min(found.size(), hits.size());
	for (std::size_t i = 0; i < count; ++i)
	{
		hits[i] = found[i].hit;
	}
	return static_cast<int>(count);
}

// Same rule for overlap ids: colliders that do not fit are dropped from the late end of the
// registration order, and the count does not reveal them.
int CopyInRegistrationOrder(std::vector<OrderedId>& found, std::span<ColliderId> results)
{
	std::sort(found.begin(), found.end(),
	          [](const OrderedId& a, const OrderedId& b) { return a.sequence < b.sequence; });
	const std::size_t count = std::min(found.size(), results.size());
	for (std::size_t i = 0; i < count; ++i)
	{
		results[i] = found[i].id;
	}
	return static_cast<int>(count);
}

/// Colliders that pass the filter and touch probe, whose broad-phase box overlaps [aabbMin, aabbMax].
int Overlap(WorldState& state, btCollisionObject& probe, const btVector3& aabbMin, const btVector3& aabbMax,
            std::uint32_t layerMask, bool hitTriggers, std::span<ColliderId> results)
{
	// Candidates are gathered first, so the contact tests run after the walk has ended.
	state.candidateScratch.clear();
	internal::WalkBox(state.broadphase, aabbMin, aabbMax,
	                  [&](const btCollisionObject& object) { state.candidateScratch.push_back(&object); });
	state.idScratch.clear();
	for (const btCollisionObject* object : state.candidateScratch)
	{
		const ColliderRecord& record = state.RecordOf(*object);
		// The filter comes first because it is cheap; the contact test then runs only for
		// colliders that may be reported.
		if (Passes(record, layerMask, hitTriggers) && internal::Touches(state, probe, *object))
		{
			state.idScratch.push_back({IdOf(record), record.sequence});
		}
	}
	return CopyInRegistrationOrder(state.idScratch, results);
}

} // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(math::Vector3 origin, math::Vector3 direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggerInteraction triggers) const
{
	const std::optional<RayQuery> query = MakeQuery(*state, origin, direction, maxDistance, layerMask, triggers);
	if (!query)
	{
		return std::nullopt;
	}
	// A running best replaces the collect-and-sort of the other ray queries, so the hit scratch
	// stays untouched.
	std::optional<OrderedHit> best;
	const btVector3 none(0, 0, 0);
	const WorldState& s = *state;
	internal::WalkRay(s.broadphase, query->from, query->direction, query->CastLength(), none, none,
	                  [&](const btCollisionObject& object)
	                  {
						  const ColliderRecord& record = s.RecordOf(object);
						  if (!Passes(record, query->layerMask, query->hitTriggers))
						  {
							  return;
						  }
						  const std::optional<RaycastHit> hit = RayAgainst(record, *query);
						  // Equal distances go to the lower sequence, so the answer does not
						  // depend on the walk: colliders 3 and 8 both hit at 4 m give 3.
						  if (hit && (!best || hit->distance < best->hit.distance ||
		                              (hit->distance == best->hit.distance && record.sequence < best->sequence)))
						  {
							  best = OrderedHit{*hit, record.sequence};
						  }
					  });
	if (!best)
	{
		return std::nullopt;
	}
	return best->hit;
}

int PhysicsWorld::RaycastNonAlloc(math::Vector3 origin, math::Vector3 direction, float maxDistance,
                                  std::uint32_t layerMask, QueryTriggerInteraction triggers,
                                  std::span<RaycastHit> hits) const
{
	const std::optional<RayQuery> query = MakeQuery(*state, origin, direction, maxDistance, layerMask, triggers);
	if (!query)
	{
		return 0;
	}
	// The method is const, but state is a pointer, so the scratch behind it is still overwritten.
	CollectRayHits(*state, *query);
	return CopyInRegistrationOrder(state->hitScratch, hits);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(math::Vector3 origin, math::Vector3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggerInteraction triggers) const
{
	const std::optional<RayQuery> query = MakeQuery(*state, origin, direction, maxDistance, layerMask, triggers);
	if (!query)
	{
		return {};
	}
	CollectRayHits(*state, *query);
	std::vector<OrderedHit>& found = state->hitScratch;
	// std::sort is not stable, so equal distances are settled by sequence to keep the order
	// repeatable.
	std::sort(found.begin(), found.end(),
	          [](const OrderedHit& a, const OrderedHit& b)
	          { return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.sequence < b.sequence; });
	// The hits are copied out because the next collecting query clears the scratch.
	std::vector<RaycastHit> hits;
	hits.reserve(found.size());
	for (const OrderedHit& ordered : found)
	{
		hits.push_back(ordered.hit);
	}
	return hits;
}

// The difference serves as both direction and length. Equal start and end give a zero direction
// and therefore no hit, and a segment longer than MaxQueryDistance is searched only up to that
// limit.
std::optional<RaycastHit> PhysicsWorld::Linecast(math::Vector3 start, math::Vector3 end, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) const
{
	const math::Vector3 along = end - start;
	return Raycast(start, along, along.Magnitude(), layerMask, triggers);
}

// Treats each candidate in one of two ways: a collider touching the sphere at its start is a hit
// at distance 0, and the others are swept from start to end.
int PhysicsWorld::SphereCastNonAlloc(math::Vector3 origin, float radius, math::Vector3 direction, float maxDistance,
                                     std::uint32_t layerMask, QueryTriggerInteraction triggers,
                                     std::span<RaycastHit> hits) const
{
	const std::optional<RayQuery> query = MakeQuery(*state, origin, direction, maxDistance, layerMask, triggers);
	if (!query || !(radius > 0.0f) || !std::isfinite(radius))
	{
		return 0;
	}
	WorldState& s = *state;
	btSphereShape sphere(radius);
	btCollisionObject probe;
	probe.setCollisionShape(&sphere);
	probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), query->from));
	const btTransform from(btQuaternion::getIdentity(), query->from);
	const btTransform to(btQuaternion::getIdentity(), query->To());
	// The walk follows the sphere's centre. Without this widening, a collider beside the path but
	// closer than the radius would never become a candidate.
	const btVector3 grow(radius, radius, radius);

	s.candidateScratch.clear();
	internal::WalkRay(s.broadphase, query->from, query->direction, query->CastLength(), -grow, grow,
	                  [&](const btCollisionObject& object) { s.candidateScratch.push_back(&object); });
	s.hitScratch.clear();
	for (const btCollisionObject* object : s.candidateScratch)
	{
		const ColliderRecord& record = s.RecordOf(*object);
		if (!Passes(record, query->layerMask, query->hitTriggers))
		{
			continue;
		}
		if (internal::Touches(s, probe, *object))
		{
			// An initial overlap has no impact point or surface normal, so the point is zero and
			// the normal points back against the sweep.
			RaycastHit hit = MakeHit(record, btVector3(0, 0, 0), -query->direction, 0);
			s.hitScratch.push_back({hit, record.sequence});
			continue;
		}
		NearestSweepCallback nearest;
		btCollisionWorld::objectQuerySingle(&sphere, from, to, const_cast<btCollisionObject*>(object),
		                                    object->getCollisionShape(), object->getWorldTransform(), nearest, 0);
		const btScalar distance = nearest.m_closestHitFraction * query->CastLength();
		// As for mesh rays, the distance is measured over the lengthened cast, and a contact that
		// lies within the slack is dropped.
		if (nearest.hasHit && distance <= query->length)
		{
			s.hitScratch.push_back({MakeHit(record, nearest.point, nearest.normal, distance), record.sequence});
		}
	}
	return CopyInRegistrationOrder(s.hitScratch, hits);
}

int PhysicsWorld::OverlapSphereNonAlloc(math::Vector3 center, float radius, std::uint32_t layerMask,
                                        QueryTriggerInteraction triggers, std::span<ColliderId> results) const
{
	// Overlaps do not pass through MakeQuery, so NaN and infinite values have to be stopped here.
	if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y) ||
	    !std::isfinite(center.z))
	{
		return 0;
	}
	// Shape and probe live only for this call. The probe is never added to the world, so it cannot
	// appear among its own candidates.
	btSphereShape sphere(radius);
	btCollisionObject probe;
	probe.setCollisionShape(&sphere);
	probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), internal::ToBullet(center)));
	const btVector3 grow(radius, radius, radius);
	const btVector3 middle = internal::ToBullet(center);
	return Overlap(*state, probe, middle - grow, middle + grow, layerMask, HitsTriggers(*state, triggers), results);
}

int PhysicsWorld::OverlapBoxNonAlloc(math::Vector3 center, math::Vector3 halfExtents, std::uint32_t layerMask,
                                     QueryTriggerInteraction triggers, std::span<ColliderId> results) const
{
	// The check expects the full size, so half extents (1, 2, 3) are tested as (2, 4, 6). Bad
	// input gives an empty result here, whereas AddCollider asserts on it.
	if (!internal::CheckShape(BoxShape{center, halfExtents * 2.0f}).empty())
	{
		return 0;
	}
	// Bullet's box takes half extents, unlike BoxShape.
	btBoxShape box(internal::ToBullet(halfExtents));
	internal::FitMargin(box);
	btCollisionObject probe;
	probe.setCollisionShape(&box);
	probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), internal::ToBullet(center)));
	const btVector3 middle = internal::ToBullet(center);
	const btVector3 half = internal::ToBullet(halfExtents);
	return Overlap(*state, probe, middle - half, middle + half, layerMask, HitsTriggers(*state, triggers), results);
}

} // namespace platform::physics
