#pragma once

#include "platform/core/EngineObject.h"
#include "platform/core/internal/PhaseList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::core
{
class Component;
class Engine;
class Scene;
class SceneObject;
class Transform;
} // namespace platform::core

namespace platform::core::internal
{

/// The per-frame callbacks that have a phase list.
enum class FrameCallback : std::uint8_t
{
	FixedUpdate,
	Update,
	LateUpdate,
};
inline constexpr int FrameCallbackCount = 3;

/// Owns every scene object of one engine and drives the component lifecycle: wake, enable, start, the per-frame
/// callbacks, disable, destroy. Callbacks may create, activate, reparent and destroy objects while it runs them:
/// lists are stepped by index or by id snapshots, and freed memory is only released after the frame.
class ObjectWorld
{
public:
	explicit ObjectWorld(Engine& owningEngine);
	~ObjectWorld();
	ObjectWorld(const ObjectWorld&) = delete;
	ObjectWorld& operator=(const ObjectWorld&) = delete;

	Engine& GetEngine() const { return engine; }

	/// A new object with its transform, under parent (nullptr: a root of scene).
	SceneObject& CreateObject(std::string_view name, Transform* parent, Scene& scene);
	Component& Attach(SceneObject& object, std::unique_ptr<Component> component);
	Transform& ReplaceTransform(SceneObject& object, std::unique_ptr<Transform> replacement);

	void SetActive(SceneObject& object, bool value);
	/// Recomputes active-in-hierarchy through object's subtree and raises the callbacks of every change.
	void RefreshActivation(SceneObject& object);
	void SetEnabled(Component& component, bool value);
	void SetUpdateEnabled(Component& component, bool value);

	void RequestDestroy(SceneObject& object);
	void RequestDestroy(Component& component);
	void DestroyNow(SceneObject& object);
	void DestroyNow(Component& component);

	/// Phase 5: start callbacks until none is pending.
	void RunStarts();
	void RunFrameCallbacks(FrameCallback callback);
	/// Phase 16: destroys what was requested, including requests made meanwhile.
	void ProcessDestroyRequests();
	/// Frees the memory of objects and components destroyed so far (end of frame, teardown).
	void ReleaseDestroyed();

	enum class Broadcast
	{
		Pause,
		Focus,
		Quit,
	};
	/// Raises an application callback on every woken component of every active object, in find order.
	void RaiseApplicationCallback(Broadcast callback, bool value);

	std::size_t ObjectCount() const { return objects.size(); }
	std::size_t ListedCount(FrameCallback callback) const;

private:
	void ApplyActivation(SceneObject& object);
	void ActivateComponent(Component& component);
	void DeactivateComponent(Component& component);
	void RefreshPhases(Component& component);
	void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& preOrder, std::vector<SceneObject*>& postOrder);
	void DestroyComponentCallbacks(Component& component);
	void Release(SceneObject& object);

	struct StartEntry
	{
		int Order = 0;
		ObjectId Id;
	};
	struct DestroyRequest
	{
		ObjectId Id;
		bool IsObject = true;
	};

	Engine& engine;
	std::vector<std::unique_ptr<SceneObject>> objects; // live objects; each knows its index
	std::array<PhaseList, FrameCallbackCount> phaseLists;
	std::vector<ObjectId> startQueue;
	std::vector<ObjectId> startBatch;
	std::vector<StartEntry> startOrder;
	std::vector<DestroyRequest> destroyQueue;
	std::vector<ObjectId> scratch; // id snapshots of components and children, used as a stack
	std::vector<std::unique_ptr<SceneObject>> deadObjects;
	std::vector<std::unique_ptr<Component>> deadComponents;
};

} // namespace platform::core::internal
