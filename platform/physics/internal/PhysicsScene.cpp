/*
 * Keeps one physics world per engine in a process-wide list and ties collider components to it.
 * Adding a collider registers it with the world; the physics step then brings changed transforms
 * and layers over, updates the contacts and tells trigger listeners on both objects. An invalid id
 * marks a collider whose shape is unusable: it stays listed but is absent from the world.
 * Callbacks may remove colliders, so owners are looked up by id again before use, and a scene
 * emptied during delivery is destroyed only afterwards.
 */
#include "platform/physics/internal/PhysicsScene.h"

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/internal/PhaseHooks.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ITriggerListener.h"
#include "platform/physics/internal/PhysicsSettings.h"
#include "platform/physics/internal/Shapes.h"

#include <algorithm>
#include <memory>
#include <string>

namespace platform::physics::internal
{

namespace
{

std::vector<std::unique_ptr<PhysicsScene>>& Scenes()
{
	static std::vector<std::unique_ptr<PhysicsScene>> scenes;
	return scenes;
}

Pose PoseOf(const core::Transform& transform)
{
	return {transform.Position(), transform.Rotation(), transform.LossyScale()};
}

/// Tells every trigger listener on self's object that other entered or left.
void Notify(Collider& self, Collider& other, TriggerEventType type)
{
	// Listeners are gathered as handles first, since a callback may add or destroy components
	// while they are being told. Each handle is resolved right before its call, so a listener
	// destroyed by an earlier one is skipped.
	std::vector<core::Handle<ITriggerListener>> listeners;
	for (const std::unique_ptr<core::Component>& component : self.Object().Components())
	{
		if (auto* listener = dynamic_cast<ITriggerListener*>(component.get()))
		{
			listeners.emplace_back(listener);
		}
	}
	const core::Handle<Collider> otherHandle(other);
	// Taken now because a callback may destroy self before the log needs the path.
	const std::string path = self.Object().FullPath();
	for (const core::Handle<ITriggerListener>& handle : listeners)
	{
		ITriggerListener* listener = handle.Get();
		Collider* otherNow = otherHandle.Get();
		if (listener == nullptr || otherNow == nullptr)
		{
			continue;
		}
		try
		{
			if (type == TriggerEventType::Enter)
			{
				listener->OnTriggerEnter(*otherNow);
			}
			else
			{
				listener->OnTriggerExit(*otherNow);
			}
		}
		catch (const std::exception& exception)
		{
			// Logged here so that one failing listener does not keep the others from being told.
			core::Log::Exception(exception,
			                     (type == TriggerEventType::Enter ? "OnTriggerEnter on " : "OnTriggerExit on ") + path);
		}
	}
}

} // namespace

PhysicsSettings& GlobalSettings()
{
	static PhysicsSettings settings;
	return settings;
}

PhysicsScene& PhysicsScene::Acquire()
{
	if (PhysicsScene* scene = Find())
	{
		return *scene;
	}
	core::Engine& engine = core::Engine::Require();
	Scenes().push_back(std::make_unique<PhysicsScene>(engine));
	return *Scenes().back();
}

PhysicsScene* PhysicsScene::Find()
{
	core::Engine* engine = core::Engine::Current();
	for (const std::unique_ptr<PhysicsScene>& scene : Scenes())
	{
		if (&scene->engine == engine)
		{
			return scene.get();
		}
	}
	return nullptr;
}

void PhysicsScene::ForEach(const std::function<void(PhysicsScene&)>& visit)
{
	for (const std::unique_ptr<PhysicsScene>& scene : Scenes())
	{
		visit(*scene);
	}
}

PhysicsScene::PhysicsScene(core::Engine& owner) : engine(owner)
{
	world.SetQueriesHitTriggers(GlobalSettings().queriesHitTriggers);
	world.SetLayerCollisions(GlobalSettings().layerCollisions);
	stepHook = engine.Hooks().Add(core::FramePhase::PhysicsStep, [this] { Step(); });
}

PhysicsScene::~PhysicsScene()
{
	engine.Hooks().Remove(stepHook);
}

void PhysicsScene::Add(Collider& collider)
{
	collider.scene = this;
	// Listed even when Register finds the shape unusable, so that a later Refresh can register it.
	colliders.push_back(&collider);
	Register(collider);
}

void PhysicsScene::Remove(Collider& collider)
{
	if (collider.id.IsValid())
	{
		world.RemoveCollider(collider.id);
	}
	collider.id = {};
	collider.scene = nullptr;
	std::erase(colliders, &collider);
	ReleaseIfEmpty();
}

void PhysicsScene::Refresh(Collider& collider)
{
	const ColliderShape shape = collider.Shape();
	const bool isUsable = CheckShape(shape).empty();
	// Without an id the collider is not in the world; Register checks the shape itself and leaves
	// the id invalid if it is still unusable.
	if (!collider.id.IsValid())
	{
		Register(collider);
		return;
	}
	if (!isUsable)
	{
		// A shape that turned unusable takes the collider out of the world until a later Refresh
		// finds it usable.
		world.RemoveCollider(collider.id);
		collider.id = {};
		return;
	}
	world.SetShape(collider.id, shape);
	world.SetTrigger(collider.id, collider.isTrigger);
}

void PhysicsScene::SyncTransforms()
{
	for (Collider* collider : colliders)
	{
		const core::Transform& transform = collider->GetTransform();
		const std::uint64_t stamp = transform.ChangeStamp();
		const int layer = collider->Object().Layer();
		// Comparing stamps spares unmoved colliders a SetPose, which would complete running ray
		// batches.
		if (collider->id.IsValid() && stamp != collider->seenStamp)
		{
			world.SetPose(collider->id, PoseOf(transform));
		}
		if (collider->id.IsValid() && layer != collider->seenLayer)
		{
			world.SetLayer(collider->id, layer);
		}
		collider->seenStamp = stamp;
		collider->seenLayer = layer;
	}
}

Collider* PhysicsScene::OwnerOf(ColliderId id) const
{
	return world.Contains(id) ? world.Describe(id).owner : nullptr;
}

void PhysicsScene::Step()
{
	// While set, ReleaseIfEmpty does nothing, so a callback that removes the last collider cannot
	// destroy the scene under this loop.
	isStepping = true;
	try
	{
		SyncTransforms();
		const std::span<const TriggerEvent> found = world.UpdateContacts();
		events.assign(found.begin(), found.end());
		for (const TriggerEvent& event : events)
		{
			Deliver(event);
		}
	}
	catch (...)
	{
		// Cleared here too, or the scene could not be released later.
		isStepping = false;
		throw;
	}
	isStepping = false;
	ReleaseIfEmpty(); // may destroy this scene: nothing may follow
}

void PhysicsScene::Deliver(const TriggerEvent& event)
{
	Collider* first = OwnerOf(event.first);
	Collider* second = OwnerOf(event.second);
	// An earlier event of this step may have led a listener to remove either collider; the pair is
	// then dropped.
	if (first == nullptr || second == nullptr)
	{
		return;
	}
	Notify(*first, *second, event.type);
	// The first notices may have disabled or destroyed either collider.
	first = OwnerOf(event.first);
	second = OwnerOf(event.second);
	if (first != nullptr && second != nullptr)
	{
		Notify(*second, *first, event.type);
	}
}

void PhysicsScene::Register(Collider& collider)
{
	const core::Transform& transform = collider.GetTransform();
	// Pose and layer go in with the description below, so SyncTransforms need not send them again
	// until they change.
	collider.seenStamp = transform.ChangeStamp();
	collider.seenLayer = collider.Object().Layer();
	ColliderDesc desc;
	desc.shape = collider.Shape();
	if (!CheckShape(desc.shape).empty())
	{
		collider.id = {};
		return;
	}
	desc.pose = PoseOf(transform);
	desc.layer = collider.seenLayer;
	desc.isTrigger = collider.isTrigger;
	desc.owner = &collider;
	collider.id = world.AddCollider(desc);
}

void PhysicsScene::ReleaseIfEmpty()
{
	if (!colliders.empty() || isStepping)
	{
		return;
	}
	std::vector<std::unique_ptr<PhysicsScene>>& scenes = Scenes();
	const auto own = std::find_if(scenes.begin(), scenes.end(),
	                              [this](const std::unique_ptr<PhysicsScene>& scene) { return scene.get() == this; });
	if (own != scenes.end())
	{
		scenes.erase(own); // destroys this
	}
}

} // namespace platform::physics::internal
