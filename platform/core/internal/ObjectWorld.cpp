/*
 * Keeps each component's state flags, the phase lists and the start and destroy queues in step
 * while user callbacks change the hierarchy. Activation runs top down: ApplyActivation updates one
 * object, wakes and enables its components, then recurses into its children. A component enabled
 * for the first time waits in the start queue, and RunStarts lets it into the phase lists that
 * RunFrameCallbacks steps through. Destruction marks, disables, raises OnDestroy, unregisters and
 * then parks the memory until ReleaseDestroyed. Flags are set before the callback they belong to,
 * so a nested call sees the new state and does not repeat the step.
 */
#include "platform/core/internal/ObjectWorld.h"

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TreeChanges.h"
#include "platform/core/internal/CallbackGuard.h"
#include "platform/core/internal/RoutineScheduler.h"
#include "platform/core/internal/SceneSystem.h"

#include <algorithm>
#include <utility>

namespace platform::core::internal
{
namespace
{

// One bit per callback, used in implementedPhases and listedPhases: FixedUpdate is 1, Update 2,
// LateUpdate 4.
constexpr std::uint8_t Bit(FrameCallback callback)
{
	return static_cast<std::uint8_t>(1u << static_cast<unsigned>(callback));
}

// Reads the parent's cached flag rather than walking up to the root, so a parent must be brought
// up to date before its children. A root depends on its scene being loaded instead.
bool ShouldBeActive(const SceneObject& object)
{
	if (!object.ActiveSelf())
	{
		return false;
	}
	const Transform* parent = object.GetTransform().Parent();
	return parent != nullptr ? parent->Object().ActiveInHierarchy() : object.GetScene().IsLoaded();
}

// The cast is unchecked: the caller must know which kind of object the id was taken from.
template <typename Target>
Target* ResolveAs(ObjectId id)
{
	return static_cast<Target*>(EngineObject::Resolve(id));
}

} // namespace

ObjectWorld::ObjectWorld(Engine& owningEngine) : engine(owningEngine) {}

ObjectWorld::~ObjectWorld()
{
	for (PhaseList& list : phaseLists)
	{
		list.Clear();
	}
}

// With a parent given, the object joins the parent's scene and the scene argument is not used.
SceneObject& ObjectWorld::CreateObject(std::string_view name, Transform* parent, Scene& scene)
{
	Assert(parent == nullptr || !parent->Object().destroyed, "Cannot create an object under a destroyed parent");
	std::unique_ptr<SceneObject> created(new SceneObject(*this, name));
	SceneObject& object = *created;
	object.storeIndex = objects.size();
	objects.push_back(std::move(created));

	auto transform = std::make_unique<Transform>();
	transform->owner = &object;
	object.transform = transform.get();
	// The transform is the first component of every object; ReplaceTransform relies on finding it
	// at the front.
	object.components.push_back(std::move(transform));
	object.scene = parent != nullptr ? parent->Object().scene : &scene;
	object.transform->AttachTo(parent, *object.scene);
	// Activation comes last because it can run Awake, which may already use the owner, scene and
	// parent set above.
	ApplyActivation(object);
	return object;
}

Component& ObjectWorld::Attach(SceneObject& object, std::unique_ptr<Component> component)
{
	Assert(component != nullptr, "AttachComponent needs a component");
	Assert(component->owner == nullptr, "The component is already attached to an object");
	Assert(dynamic_cast<Transform*>(component.get()) == nullptr, "An object has exactly one transform");
	Assert(!object.destroyed, "Cannot add a component to a destroyed object: " + object.FullPath());
	Component& attached = *component;
	attached.owner = &object;
	// Read once and kept, because the phase lists find an entry by this value again on removal; a
	// changing order would make the entry unfindable.
	attached.order = attached.ExecutionOrder();
	object.components.push_back(std::move(component));
	if (object.activeInHierarchy)
	{
		// On an active object Awake and OnEnable run before Attach returns. Should they destroy
		// the component, the returned reference still points at memory held in deadComponents
		// until ReleaseDestroyed.
		ActivateComponent(attached);
	}
	NotifyTreeChanged(*object.transform, TreeChange::Place);
	return attached;
}

// Puts another transform in the place of the current one, keeping parent, children, sibling
// position and local values, so the rest of the hierarchy needs no change beyond the children's
// parent pointers.
Transform& ObjectWorld::ReplaceTransform(SceneObject& object, std::unique_ptr<Transform> replacement)
{
	Assert(replacement != nullptr, "ReplaceTransform needs a transform");
	Assert(replacement->owner == nullptr, "The transform is already attached to an object");
	Assert(!object.destroyed, "Cannot replace the transform of a destroyed object: " + object.FullPath());
	Transform& old = *object.transform;
	Transform& fresh = *replacement;
	fresh.owner = &object;
	fresh.parent = old.parent;
	fresh.children = std::move(old.children);
	old.children.clear();
	for (Transform* child : fresh.children)
	{
		child->parent = &fresh;
	}
	// The entry is overwritten in place rather than erased and added, which keeps the sibling
	// order.
	std::vector<Transform*>& siblings = old.Siblings();
	*std::find(siblings.begin(), siblings.end(), &old) = &fresh;
	fresh.localPosition = old.localPosition;
	fresh.localRotation = old.localRotation;
	fresh.localScale = old.localScale;
	fresh.MarkChanged();

	old.destroyed = true;
	old.Unregister();
	// The old transform is moved out before its place is filled; assigning over it would free it
	// at once, while callers may still hold references to it.
	deadComponents.push_back(std::move(object.components.front()));
	object.components.front() = std::move(replacement);
	object.transform = &fresh;
	if (object.activeInHierarchy)
	{
		ActivateComponent(fresh);
	}
	NotifyTreeChanged(fresh, TreeChange::Place);
	return fresh;
}

// Under an inactive parent this only records the flag: the object stays inactive in the hierarchy,
// and the stored value counts once the parent becomes active.
void ObjectWorld::SetActive(SceneObject& object, bool value)
{
	if (object.destroyed || object.activeSelf == value)
	{
		return;
	}
	object.activeSelf = value;
	ApplyActivation(object);
	NotifyTreeChanged(*object.transform, TreeChange::Place);
}

void ObjectWorld::RefreshActivation(SceneObject& object)
{
	ApplyActivation(object);
}

void ObjectWorld::ApplyActivation(SceneObject& object)
{
	const bool desired = !object.destroyed && ShouldBeActive(object);
	if (desired == object.activeInHierarchy)
	{
		return; // the subtree below depends only on this flag, so it is unchanged too
	}
	// Set before any callback, so that nested calls compare against the new state and the
	// component loop below can notice when one of them flips it back.
	object.activeInHierarchy = desired;

	// Snapshots by id on the scratch stack: callbacks may add, remove or destroy components and children.
	const std::size_t base = scratch.size();
	// Nested calls push above this call's range and cut back to their own base. With base 5 and
	// three ids, this call owns entries 5 to 7 and a nested one starts at 8. Entries are read by
	// index because a nested push may reallocate the vector.
	for (const std::unique_ptr<Component>& component : object.components)
	{
		scratch.push_back(component->Id());
	}
	const std::size_t componentEnd = scratch.size();
	for (Transform* child : object.transform->children)
	{
		scratch.push_back(child->Id());
	}
	const std::size_t childEnd = scratch.size();

	// Stops once a callback has flipped the object's state: the nested call has then already
	// handled the components, and going on would apply the outdated state to the rest.
	for (std::size_t i = base; i < componentEnd && object.activeInHierarchy == desired; ++i)
	{
		Component* component = ResolveAs<Component>(scratch[i]);
		if (component != nullptr && component->owner == &object)
		{
			desired ? ActivateComponent(*component) : DeactivateComponent(*component);
		}
	}
	if (!desired)
	{
		engine.Routines().StopAllOn(object);
	}
	// No check of the flag is needed here, since each child is recomputed from its parent's
	// current state and returns early if nothing changed.
	for (std::size_t i = componentEnd; i < childEnd; ++i)
	{
		Transform* child = ResolveAs<Transform>(scratch[i]);
		// A child that a callback moved to another parent is skipped.
		if (child != nullptr && child->parent == object.transform)
		{
			ApplyActivation(child->Object());
		}
	}
	scratch.resize(base);
}

// Brings a component as far as its state allows: Awake once in its life, then OnEnable, then a
// place in the start queue if it has not started yet.
void ObjectWorld::ActivateComponent(Component& component)
{
	if (component.destroyed)
	{
		return;
	}
	if (!component.awoken)
	{
		component.awoken = true;
		GuardedCall(component, "Awake", [&] { component.Awake(); });
	}
	// Everything is tested again because Awake may have destroyed or disabled the component,
	// deactivated its object, or already enabled it through a nested call.
	if (component.destroyed || component.enabledNow || !component.enabled || !component.owner->activeInHierarchy)
	{
		return;
	}
	component.enabledNow = true;
	GuardedCall(component, "OnEnable", [&] { component.OnEnable(); });
	if (component.destroyed || !component.enabledNow)
	{
		return; // disabled again inside its own enable callback
	}
	// Start runs once, so a component that has started is not queued again. startQueued prevents a
	// second entry when it is disabled and enabled again before RunStarts.
	if (!component.started && !component.startQueued)
	{
		component.startQueued = true;
		startQueue.push_back(component.Id());
	}
	// Has an effect here only for a component that has already started, which rejoins its lists; a
	// new one joins after Start.
	RefreshPhases(component);
}

void ObjectWorld::DeactivateComponent(Component& component)
{
	if (!component.enabledNow)
	{
		return;
	}
	// Cleared before OnDisable, so a nested deactivation from that callback returns at the check
	// above.
	component.enabledNow = false;
	RefreshPhases(component);
	GuardedCall(component, "OnDisable", [&] { component.OnDisable(); });
}

void ObjectWorld::SetEnabled(Component& component, bool value)
{
	if (component.enabled == value || component.destroyed)
	{
		return;
	}
	component.enabled = value;
	if (component.owner != nullptr)
	{
		NotifyTreeChanged(*component.owner->transform, TreeChange::Place);
	}
	if (component.owner == nullptr || !component.awoken || !component.owner->activeInHierarchy)
	{
		return; // the flag takes effect at activation (or inside AddComponent, after wake)
	}
	value ? ActivateComponent(component) : DeactivateComponent(component);
}

void ObjectWorld::SetUpdateEnabled(Component& component, bool value)
{
	component.updateEnabled = value;
	RefreshPhases(component);
}

// Compares wanted with actual membership for each phase and changes only the differences, so it
// can be called after any flag change. A running component with implementedPhases 2 and
// listedPhases 0 is added to the Update list alone, and listedPhases becomes 2.
void ObjectWorld::RefreshPhases(Component& component)
{
	const bool running = component.enabledNow && component.started && component.updateEnabled && !component.destroyed;
	for (int index = 0; index < FrameCallbackCount; ++index)
	{
		const std::uint8_t bit = Bit(static_cast<FrameCallback>(index));
		const bool wanted = running && (component.implementedPhases & bit) != 0;
		const bool listed = (component.listedPhases & bit) != 0;
		if (wanted == listed)
		{
			continue;
		}
		if (wanted)
		{
			phaseLists[index].Add(component, component.order, component.InstanceId());
			component.listedPhases |= bit;
		}
		else
		{
			phaseLists[index].Remove(component, component.order, component.InstanceId());
			component.listedPhases &= static_cast<std::uint8_t>(~bit);
		}
	}
}

// The object stays alive until ProcessDestroyRequests; the flag keeps it from being queued twice
// and makes RunStarts pass over its components.
void ObjectWorld::RequestDestroy(SceneObject& object)
{
	if (object.destroyed || object.destroyRequested)
	{
		return;
	}
	object.destroyRequested = true;
	destroyQueue.push_back(DestroyRequest{object.Id(), true});
}

void ObjectWorld::RequestDestroy(Component& component)
{
	if (component.destroyed || component.destroyRequested)
	{
		return;
	}
	if (dynamic_cast<Transform*>(&component) != nullptr)
	{
		Log::Error("A transform cannot be destroyed alone; destroy its object instead: " +
		           component.Object().FullPath());
		return;
	}
	component.destroyRequested = true;
	destroyQueue.push_back(DestroyRequest{component.Id(), false});
}

// For A with children B and C, where B has child D, preOrder becomes A, B, D, C and postOrder D,
// B, C, A.
void ObjectWorld::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& preOrder,
                                 std::vector<SceneObject*>& postOrder)
{
	preOrder.push_back(&object);
	for (Transform* child : object.transform->children)
	{
		CollectSubtree(child->Object(), preOrder, postOrder);
	}
	postOrder.push_back(&object);
}

void ObjectWorld::DestroyNow(SceneObject& root)
{
	if (root.destroyed)
	{
		return;
	}
	std::vector<SceneObject*> preOrder;
	std::vector<SceneObject*> postOrder;
	CollectSubtree(root, preOrder, postOrder);
	// Marked first: requests made by the callbacks below are ignored and nothing can join the subtree, so the
	// collected lists stay exact.
	for (SceneObject* object : preOrder)
	{
		object->destroyed = true;
		for (const std::unique_ptr<Component>& component : object->components)
		{
			component->destroyed = true;
		}
	}
	// All OnDisable calls of the subtree, parents first, come before the first OnDestroy.
	for (SceneObject* object : preOrder)
	{
		for (std::size_t i = 0; i < object->components.size(); ++i)
		{
			DeactivateComponent(*object->components[i]);
		}
	}
	for (SceneObject* object : preOrder)
	{
		object->activeInHierarchy = false;
		engine.Routines().StopAllOn(*object);
	}
	// Children get OnDestroy before their parents, while the whole subtree is still linked and
	// attached to its place in the hierarchy.
	for (SceneObject* object : postOrder)
	{
		for (std::size_t i = 0; i < object->components.size(); ++i)
		{
			DestroyComponentCallbacks(*object->components[i]);
		}
	}
	// Only the root is unlinked; links inside the subtree are left as they are because all of it
	// is released together.
	root.transform->Detach();
	for (SceneObject* object : postOrder)
	{
		Release(*object);
	}
}

void ObjectWorld::DestroyNow(Component& component)
{
	if (component.destroyed || component.owner == nullptr)
	{
		return;
	}
	if (dynamic_cast<Transform*>(&component) != nullptr)
	{
		Log::Error("A transform cannot be destroyed alone; destroy its object instead: " +
		           component.Object().FullPath());
		return;
	}
	component.destroyed = true;
	DeactivateComponent(component);
	engine.Routines().StopAllOf(component);
	DestroyComponentCallbacks(component);
	std::vector<std::unique_ptr<Component>>& list = component.owner->components;
	// Looked up after the callbacks, which may have added or removed other components and shifted
	// the positions.
	const auto found = std::find_if(list.begin(), list.end(),
	                                [&](const std::unique_ptr<Component>& entry) { return entry.get() == &component; });
	// Parked instead of freed, since the call may come from one of this component's own methods.
	deadComponents.push_back(std::move(*found));
	list.erase(found);
}

void ObjectWorld::DestroyComponentCallbacks(Component& component)
{
	// A component that never woke gets no OnDestroy, so the two callbacks stay paired.
	if (component.awoken)
	{
		GuardedCall(component, "OnDestroy", [&] { component.OnDestroy(); });
	}
	RefreshPhases(component);
	component.Unregister();
}

void ObjectWorld::Release(SceneObject& object)
{
	object.Unregister();
	const std::size_t index = object.storeIndex;
	std::unique_ptr<SceneObject> owned = std::move(objects[index]);
	// The last object fills the gap, so removal takes constant time but does not keep the order.
	// Releasing index 1 of 5 moves the object at 4 to 1 and updates its storeIndex. When the
	// released object is itself the last, its entry is already empty and must not be dereferenced.
	if (index + 1 != objects.size())
	{
		objects[index] = std::move(objects.back());
		objects[index]->storeIndex = index;
	}
	objects.pop_back();
	deadObjects.push_back(std::move(owned));
}

void ObjectWorld::RunStarts()
{
	while (!startQueue.empty())
	{
		// Components enabled by a Start callback land in the emptied queue and are handled in the
		// next round, after the current batch.
		startBatch.swap(startQueue);
		startQueue.clear();
		startOrder.clear();
		for (ObjectId id : startBatch)
		{
			if (const Component* component = ResolveAs<Component>(id))
			{
				startOrder.push_back(StartEntry{component->order, id});
			}
		}
		// Lower order first, then the older component: (0, serial 8), (-5, serial 9), (0, serial
		// 3) run as serials 9, 3, 8.
		std::sort(startOrder.begin(), startOrder.end(),
		          [](const StartEntry& a, const StartEntry& b)
		          { return a.Order != b.Order ? a.Order < b.Order : a.Id.Serial < b.Id.Serial; });
		for (const StartEntry& entry : startOrder)
		{
			// Resolved again: an earlier start callback may have destroyed it.
			Component* component = ResolveAs<Component>(entry.Id);
			if (component == nullptr)
			{
				continue;
			}
			// Cleared before the checks, so a component skipped here can be queued again later.
			component->startQueued = false;
			if (component->started || !component->enabledNow || component->destroyRequested ||
			    component->owner->destroyRequested)
			{
				continue; // a component disabled before its start is queued again when enabled
			}
			// Set before the call, so disabling and enabling inside Start does not queue a second
			// one.
			component->started = true;
			GuardedCall(*component, "Start", [&] { component->Start(); });
			RefreshPhases(*component);
		}
	}
}

void ObjectWorld::RunFrameCallbacks(FrameCallback callback)
{
	static constexpr const char* names[FrameCallbackCount] = {"FixedUpdate", "Update", "LateUpdate"};
	static constexpr void (Component::*callbacks[FrameCallbackCount])() = {&Component::FixedUpdate, &Component::Update,
	                                                                       &Component::LateUpdate};
	const auto index = static_cast<std::size_t>(callback);
	const std::uint8_t bit = Bit(callback);
	auto member = callbacks[index];
	const char* name = names[index];
	phaseLists[index].Run(
		[&](Component& component)
		{
			GuardedCall(component, name, [&] { (component.*member)(); });
			// Tested after the call because the bit can be cleared during it; RefreshPhases then
			// takes the component off this list.
			if ((component.implementedPhases & bit) == 0)
			{
				RefreshPhases(component); // the base callback ran: the type has none
			}
		});
}

void ObjectWorld::ProcessDestroyRequests()
{
	// The size is read again each round so that requests added by callbacks are handled in the
	// same pass, and each request is copied because adding one may reallocate the queue. A
	// component whose object was destroyed earlier in the queue no longer resolves and is skipped.
	for (std::size_t i = 0; i < destroyQueue.size(); ++i)
	{
		const DestroyRequest request = destroyQueue[i];
		if (request.IsObject)
		{
			if (SceneObject* object = ResolveAs<SceneObject>(request.Id))
			{
				DestroyNow(*object);
			}
		}
		else if (Component* component = ResolveAs<Component>(request.Id))
		{
			DestroyNow(*component);
		}
	}
	destroyQueue.clear();
}

// Must not run inside a lifecycle callback: it could free the component whose method is still
// executing.
void ObjectWorld::ReleaseDestroyed()
{
	deadComponents.clear();
	deadObjects.clear();
}

void ObjectWorld::RaiseApplicationCallback(Broadcast callback, bool value)
{
	// Targets are collected before the first call, so callbacks may change the hierarchy.
	// Components added meanwhile are not reached, while disabled ones, or those whose object was
	// deactivated after collection, still are.
	std::vector<ObjectId> targets;
	engine.Scenes().VisitActiveObjects(
		[](SceneObject& object, void* context)
		{
			for (const std::unique_ptr<Component>& component : object.Components())
			{
				static_cast<std::vector<ObjectId>*>(context)->push_back(component->Id());
			}
			return true;
		},
		&targets);
	for (ObjectId id : targets)
	{
		Component* component = ResolveAs<Component>(id);
		if (component == nullptr || !component->awoken || component->destroyed)
		{
			continue;
		}
		switch (callback)
		{
			case Broadcast::Pause:
				GuardedCall(*component, "OnApplicationPause", [&] { component->OnApplicationPause(value); });
				break;
			case Broadcast::Focus:
				GuardedCall(*component, "OnApplicationFocus", [&] { component->OnApplicationFocus(value); });
				break;
			case Broadcast::Quit:
				GuardedCall(*component, "OnApplicationQuit", [&] { component->OnApplicationQuit(); });
				break;
		}
	}
}

std::size_t ObjectWorld::ListedCount(FrameCallback callback) const
{
	return phaseLists[static_cast<std::size_t>(callback)].Count();
}

} // namespace platform::core::internal
