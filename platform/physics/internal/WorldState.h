#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::physics::internal
{

struct ColliderRecord
{
	/// Grows each time the slot is reused; ids carry it so stale ids are caught.
	std::uint32_t generation = 0;
	bool inUse = false;
	/// Registration order: unique and growing, the order of buffer queries and trigger events.
	std::uint64_t sequence = 0;
	ColliderDesc desc;
	/// Null when the shape is a mesh's own shared shape.
	std::unique_ptr<btCollisionShape> ownedShape;
	std::unique_ptr<btCollisionObject> object;
	/// Scaled shape centre in the pose's frame.
	btVector3 offset{0, 0, 0};
	bool inBroadphase = false;
};

/// A trigger pair, first registered before second.
struct ContactPair
{
	std::uint64_t firstSequence = 0;
	std::uint64_t secondSequence = 0;
	ColliderId first;
	ColliderId second;

	bool operator<(const ContactPair& other) const
	{
		return firstSequence != other.firstSequence ? firstSequence < other.firstSequence
		                                            : secondSequence < other.secondSequence;
	}
	bool operator==(const ContactPair& other) const
	{
		return firstSequence == other.firstSequence && secondSequence == other.secondSequence;
	}
};

/// A hit with the registration order of its collider, for ordering.
struct OrderedHit
{
	RaycastHit hit;
	std::uint64_t sequence = 0;
};

struct OrderedId
{
	ColliderId id;
	std::uint64_t sequence = 0;
};

struct WorldState
{
	// Declared before the Bullet world so that the world is destroyed first, while the objects still exist.
	std::vector<ColliderRecord> records;
	std::vector<std::uint32_t> freeSlots;
	std::uint64_t nextSequence = 1;
	int colliderCount = 0;

	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher{&configuration};
	// Pairs are never cached: queries and contacts run their own narrow phase.
	btNullPairCache pairCache;
	btDbvtBroadphase broadphase{&pairCache};
	btCollisionWorld world{&dispatcher, &broadphase, &configuration};

	bool queriesHitTriggers = true;
	core::LayerCollisionMatrix layerCollisions;
	std::vector<ContactPair> contacts;
	std::vector<ContactPair> nextContacts;
	std::vector<TriggerEvent> events;
	std::vector<jobs::JobHandle> readers;

	// Main-thread query scratch, kept to avoid allocation once warm.
	std::vector<OrderedHit> hitScratch;
	std::vector<OrderedId> idScratch;
	std::vector<const btCollisionObject*> candidateScratch;

	WorldState() { broadphase.m_deferedcollide = true; }

	const ColliderRecord& RecordOf(const btCollisionObject& object) const
	{
		return records[static_cast<std::size_t>(object.getUserIndex())];
	}
};

/// True when the shapes of a and b touch or overlap (narrow phase only). Main thread only.
bool Touches(WorldState& state, const btCollisionObject& a, const btCollisionObject& b);

} // namespace platform::physics::internal
