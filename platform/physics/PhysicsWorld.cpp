/*
 * Stores colliders in reusable slots, mirrors each one as a Bullet collision object, and derives
 * trigger events by comparing the contacts of successive updates. Changes to a collider follow one
 * pattern: check the input, wait for the registered reader jobs, then alter the record and its
 * Bullet object. An enabled collider is in the broad phase and a disabled one is not, with
 * inBroadphase recording which holds. Slots are reused, so ids carry a generation, while the
 * ever-growing sequence gives the registration order used for contacts.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/internal/BroadphaseWalk.h"
#include "platform/physics/internal/Shapes.h"
#include "platform/physics/internal/WorldState.h"

#include <algorithm>
#include <string>

namespace platform::physics
{

namespace
{

using internal::ColliderRecord;
using internal::ContactPair;

void CheckLayer(int layer)
{
	core::Assert(layer >= 0 && layer < core::LayerMask::LayerCount,
	             "PhysicsWorld: layer " + std::to_string(layer) + " is outside 0..31");
}

void CheckDesc(const ColliderDesc& desc)
{
	CheckLayer(desc.layer);
	const std::string shapeError = internal::CheckShape(desc.shape);
	core::Assert(shapeError.empty(), "PhysicsWorld: " + shapeError);
	const std::string poseError = internal::CheckPose(desc.pose);
	core::Assert(poseError.empty(), "PhysicsWorld: " + poseError);
}

/// Detects any touching point (distance <= 0) between two objects.
struct TouchCallback : btCollisionWorld::ContactResultCallback
{
	// Stays true once a touching point was seen, since one pair can report several points and
	// later ones may be apart.
	bool touches = false;

	// Skips Bullet's own group filter; callers have already applied the layer and trigger rules.
	bool needsCollision(btBroadphaseProxy*) const override { return true; }
	btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
	                         const btCollisionObjectWrapper*, int, int) override
	{
		touches = touches || point.getDistance() <= btScalar(0);
		return 0;
	}
};

} // namespace

namespace internal
{

// Calls on one thread get the same vector, which keeps its capacity between walks, and different
// threads never share one.
std::vector<const btDbvtNode*>& WalkStack()
{
	thread_local std::vector<const btDbvtNode*> stack;
	return stack;
}

// The casts only satisfy Bullet's signature. Neither object has to be in the world, which lets
// queries pass a temporary probe.
bool Touches(WorldState& state, const btCollisionObject& a, const btCollisionObject& b)
{
	TouchCallback touch;
	state.world.contactPairTest(const_cast<btCollisionObject*>(&a), const_cast<btCollisionObject*>(&b), touch);
	return touch.touches;
}

} // namespace internal

namespace
{

// Asserts on a stale id, where Contains merely returns false. A matching slot is not enough,
// because it may have been handed out again.
internal::ColliderRecord& Live(internal::WorldState& state, ColliderId id)
{
	const bool live = id.index < state.records.size() && state.records[id.index].inUse &&
	                  state.records[id.index].generation == id.generation;
	core::Assert(live, "PhysicsWorld: stale or unknown collider id");
	return state.records[id.index];
}

void LeaveBroadphase(internal::WorldState& state, ColliderRecord& record)
{
	if (record.inBroadphase)
	{
		state.world.removeCollisionObject(record.object.get());
		record.inBroadphase = false;
	}
}

void EnterBroadphase(internal::WorldState& state, ColliderRecord& record)
{
	if (!record.inBroadphase && record.desc.isEnabled)
	{
		state.world.addCollisionObject(record.object.get());
		record.inBroadphase = true;
	}
}

/// Drops the contacts of a collider without exit events.
void ForgetContacts(internal::WorldState& state, std::uint64_t sequence)
{
	// Matches by sequence and not by slot, since a sequence is never given to a second collider.
	std::erase_if(state.contacts, [&](const ContactPair& pair)
	              { return pair.firstSequence == sequence || pair.secondSequence == sequence; });
}

/// Rebuilds the Bullet shape and transform from the record's description.
void Rebuild(internal::WorldState& state, ColliderRecord& record)
{
	const bool wasIn = record.inBroadphase;
	// The object leaves the broad phase before its shape is replaced, and entering again gives it
	// a box that fits the new shape.
	LeaveBroadphase(state, record);
	internal::BuiltShape built = internal::BuildShape(record.desc.shape, record.desc.pose.scale);
	record.ownedShape = std::move(built.owned);
	record.offset = built.offset;
	record.object->setCollisionShape(built.shape);
	record.object->setWorldTransform(internal::ShapeTransform(record.desc.pose, built.offset));
	if (wasIn)
	{
		EnterBroadphase(state, record);
	}
}

} // namespace

PhysicsWorld::PhysicsWorld() : state(std::make_unique<internal::WorldState>()) {}

// Jobs may still be reading the colliders, so they finish first. Objects then leave the Bullet
// world before the records that own them are destroyed; free slots are skipped because their
// inBroadphase is false.
PhysicsWorld::~PhysicsWorld()
{
	CompleteReaders();
	for (ColliderRecord& record : state->records)
	{
		LeaveBroadphase(*state, record);
	}
}

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc)
{
	CheckDesc(desc);
	CompleteReaders();
	std::uint32_t slot = 0;
	if (state->freeSlots.empty())
	{
		slot = static_cast<std::uint32_t>(state->records.size());
		state->records.emplace_back();
	}
	else
	{
		slot = state->freeSlots.back();
		state->freeSlots.pop_back();
	}
	ColliderRecord& record = state->records[slot];
	// Reusing a slot whose last id was {3, 1} hands out {3, 2}, so the old id no longer matches.
	++record.generation;
	record.inUse = true;
	record.sequence = state->nextSequence++;
	record.desc = desc;
	record.object = std::make_unique<btCollisionObject>();
	record.object->setUserIndex(static_cast<int>(slot));
	record.inBroadphase = false;
	// Rebuild only re-enters objects that were in the broad phase before, so a new collider needs
	// the explicit EnterBroadphase, which in turn leaves a disabled one out.
	Rebuild(*state, record);
	EnterBroadphase(*state, record);
	++state->colliderCount;
	return {slot, record.generation};
}

// A stale id is ignored, so removing twice is harmless. The order matters: leaving the broad phase
// needs the object, and the object is freed before the shape it points to.
void PhysicsWorld::RemoveCollider(ColliderId id)
{
	if (!Contains(id))
	{
		return;
	}
	CompleteReaders();
	ColliderRecord& record = state->records[id.index];
	LeaveBroadphase(*state, record);
	// Exit events look up owners by slot, so a remembered pair could name whichever collider takes
	// this slot next.
	ForgetContacts(*state, record.sequence);
	record.object.reset();
	record.ownedShape.reset();
	record.desc = {};
	record.inUse = false;
	state->freeSlots.push_back(id.index);
	--state->colliderCount;
}

bool PhysicsWorld::Contains(ColliderId id) const
{
	return id.index < state->records.size() && state->records[id.index].inUse &&
	       state->records[id.index].generation == id.generation;
}

int PhysicsWorld::ColliderCount() const
{
	return state->colliderCount;
}

void PhysicsWorld::SetPose(ColliderId id, const Pose& pose)
{
	ColliderRecord& record = Live(*state, id);
	const std::string poseError = internal::CheckPose(pose);
	core::Assert(poseError.empty(), "PhysicsWorld: " + poseError);
	CompleteReaders();
	// The built shape and its offset depend on the scale, so a new scale needs a rebuild. A move
	// or rotation only shifts the object and refreshes its box.
	const bool scaleChanged = !(pose.scale.x == record.desc.pose.scale.x && pose.scale.y == record.desc.pose.scale.y &&
	                            pose.scale.z == record.desc.pose.scale.z);
	record.desc.pose = pose;
	if (scaleChanged)
	{
		Rebuild(*state, record);
		return;
	}
	record.object->setWorldTransform(internal::ShapeTransform(pose, record.offset));
	// A disabled collider has no broad-phase box to refresh; it gets one from the current pose
	// when it is enabled.
	if (record.inBroadphase)
	{
		state->world.updateSingleAabb(record.object.get());
	}
}

void PhysicsWorld::SetShape(ColliderId id, const ColliderShape& shape)
{
	ColliderRecord& record = Live(*state, id);
	const std::string shapeError = internal::CheckShape(shape);
	core::Assert(shapeError.empty(), "PhysicsWorld: " + shapeError);
	CompleteReaders();
	record.desc.shape = shape;
	Rebuild(*state, record);
}

void PhysicsWorld::SetLayer(ColliderId id, int layer)
{
	ColliderRecord& record = Live(*state, id);
	CheckLayer(layer);
	CompleteReaders();
	// Existing contacts stay until the next UpdateContacts, which reports an exit for pairs the
	// matrix no longer allows.
	record.desc.layer = layer;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger)
{
	ColliderRecord& record = Live(*state, id);
	CompleteReaders();
	// Likewise takes effect at the next UpdateContacts: a touching pair left without any trigger
	// then exits.
	record.desc.isTrigger = isTrigger;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool isEnabled)
{
	ColliderRecord& record = Live(*state, id);
	if (record.desc.isEnabled == isEnabled)
	{
		return;
	}
	CompleteReaders();
	record.desc.isEnabled = isEnabled;
	if (isEnabled)
	{
		EnterBroadphase(*state, record);
		return;
	}
	LeaveBroadphase(*state, record);
	// No exit event follows a disable, and enabling the collider while it still touches gives a
	// new enter event.
	ForgetContacts(*state, record.sequence);
}

// The reference is to the live record, so later setters show through it.
const ColliderDesc& PhysicsWorld::Describe(ColliderId id) const
{
	return Live(*state, id).desc;
}

bool PhysicsWorld::QueriesHitTriggers() const
{
	return state->queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool value)
{
	state->queriesHitTriggers = value;
}

const core::LayerCollisionMatrix& PhysicsWorld::LayerCollisions() const
{
	return state->layerCollisions;
}

void PhysicsWorld::SetLayerCollisions(const core::LayerCollisionMatrix& matrix)
{
	state->layerCollisions = matrix;
}

// Builds the full set of touching pairs, then compares it with the previous set: pairs only in the
// old one exit, pairs only in the new one enter. The returned span is overwritten by the next
// call.
std::span<const TriggerEvent> PhysicsWorld::UpdateContacts()
{
	internal::WorldState& s = *state;
	s.nextContacts.clear();
	for (const ColliderRecord& trigger : s.records)
	{
		if (!trigger.inUse || !trigger.inBroadphase || !trigger.desc.isTrigger)
		{
			continue;
		}
		btVector3 aabbMin;
		btVector3 aabbMax;
		trigger.object->getCollisionShape()->getAabb(trigger.object->getWorldTransform(), aabbMin, aabbMax);
		s.candidateScratch.clear();
		internal::WalkBox(s.broadphase, aabbMin, aabbMax,
		                  [&](const btCollisionObject& object) { s.candidateScratch.push_back(&object); });
		for (const btCollisionObject* object : s.candidateScratch)
		{
			const ColliderRecord& other = s.RecordOf(*object);
			// A trigger pair is found from both sides; keep the side of the one registered first.
			if (&other == &trigger || (other.desc.isTrigger && other.sequence < trigger.sequence) ||
			    !s.layerCollisions.ShouldCollide(trigger.desc.layer, other.desc.layer) ||
			    !internal::Touches(s, *trigger.object, *object))
			{
				continue;
			}
			// The earlier registered collider goes first, so a pair has the same key in every
			// update, whichever side is the trigger.
			const bool triggerFirst = trigger.sequence < other.sequence;
			const ColliderRecord& first = triggerFirst ? trigger : other;
			const ColliderRecord& second = triggerFirst ? other : trigger;
			s.nextContacts.push_back({first.sequence,
			                          second.sequence,
			                          {static_cast<std::uint32_t>(first.object->getUserIndex()), first.generation},
			                          {static_cast<std::uint32_t>(second.object->getUserIndex()), second.generation}});
		}
	}
	// Both binary searches below need sorted input; s.contacts is sorted because it was sorted
	// here in the previous update.
	std::sort(s.nextContacts.begin(), s.nextContacts.end());

	s.events.clear();
	auto emit = [&](TriggerEventType type, const ContactPair& pair)
	{
		s.events.push_back({type, pair.first, pair.second, s.records[pair.first.index].desc.owner,
		                    s.records[pair.second.index].desc.owner});
	};
	// Exits are emitted before enters, each group in pair order.
	for (const ContactPair& pair : s.contacts)
	{
		if (!std::binary_search(s.nextContacts.begin(), s.nextContacts.end(), pair))
		{
			emit(TriggerEventType::Exit, pair);
		}
	}
	for (const ContactPair& pair : s.nextContacts)
	{
		if (!std::binary_search(s.contacts.begin(), s.contacts.end(), pair))
		{
			emit(TriggerEventType::Enter, pair);
		}
	}
	// The new set becomes the old one for the next update, and the swapped-out vector keeps its
	// storage for reuse.
	s.contacts.swap(s.nextContacts);
	return s.events;
}

void PhysicsWorld::AddReader(const jobs::JobHandle& reader)
{
	// Invalid handles are left out, so CompleteReaders waits on valid ones only.
	if (reader.IsValid())
	{
		state->readers.push_back(reader);
	}
}

void PhysicsWorld::CompleteReaders()
{
	std::vector<jobs::JobHandle> readers;
	// The list is emptied before waiting, so a handle is completed once and a reader added
	// meanwhile stays for the next call.
	readers.swap(state->readers);
	for (const jobs::JobHandle& reader : readers)
	{
		reader.Complete();
	}
}

} // namespace platform::physics
