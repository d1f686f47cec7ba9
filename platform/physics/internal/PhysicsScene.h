#pragma once

#include "platform/core/FrameLoop.h"
#include "platform/physics/PhysicsWorld.h"

#include <functional>
#include <vector>

namespace platform::core
{
class Engine;
}

namespace platform::physics
{
class Collider;
}

namespace platform::physics::internal
{

/// The physics world of one engine with its collider components. It exists while the engine has an enabled
/// collider: created by the first, destroyed when the last leaves (at the end of the step if that happens while
/// triggers are delivered), and steps in the engine's physics-step phase.
class PhysicsScene
{
public:
	/// The scene of the current engine, created on first use. Asserts when no engine is current.
	static PhysicsScene& Acquire();
	/// The scene of the current engine, or null when it has no enabled collider.
	static PhysicsScene* Find();
	/// Calls visit for every live scene (to apply global settings).
	static void ForEach(const std::function<void(PhysicsScene&)>& visit);

	explicit PhysicsScene(core::Engine& owner);
	~PhysicsScene();
	PhysicsScene(const PhysicsScene&) = delete;
	PhysicsScene& operator=(const PhysicsScene&) = delete;

	void Add(Collider& collider);
	/// May destroy this scene.
	void Remove(Collider& collider);
	/// Applies a changed shape or trigger flag.
	void Refresh(Collider& collider);
	/// Moves colliders whose transform changed, and follows changed object layers.
	void SyncTransforms();
	PhysicsWorld& World() { return world; }
	/// The owning component of a collider id; null when unknown.
	Collider* OwnerOf(ColliderId id) const;

private:
	void Step();
	void Deliver(const TriggerEvent& event);
	void Register(Collider& collider);
	void ReleaseIfEmpty();

	core::Engine& engine;
	core::PhaseHookId stepHook = 0;
	PhysicsWorld world;
	std::vector<Collider*> colliders;
	std::vector<TriggerEvent> events;
	bool isStepping = false;
};

} // namespace platform::physics::internal
