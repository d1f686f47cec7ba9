#pragma once

#include "platform/core/Component.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::core
{

class Scene;

/// A named object of a scene: tag, layer, active flag, a transform (always its first component) and an ordered
/// list of components it owns. Created through Create (or Scene::CreateObject), destroyed through Destroy; game
/// code that keeps one across frames holds a Handle<SceneObject>. Main thread only.
class SceneObject final : public EngineObject
{
public:
	/// Layers are 0..31.
	static constexpr int LayerCount = 32;

	~SceneObject() override;

	/// Makes an empty active object named name under parent, or as a root of the active scene (of the scene being
	/// populated while a scene loads) when parent is nullptr. Needs a current engine (asserts otherwise).
	static SceneObject& Create(std::string_view name, SceneObject* parent = nullptr);
	/// Makes an empty root object directly in the persistent scene.
	static SceneObject& CreatePersistent(std::string_view name);

	const std::string& Name() const { return name; }
	void SetName(std::string_view value) { name = value; }
	/// "Untagged" unless set.
	const std::string& Tag() const { return tag; }
	void SetTag(std::string_view value) { tag = value; }
	bool CompareTag(std::string_view value) const { return tag == value; }
	int Layer() const { return layer; }
	/// [Limit: 0 <= value < LayerCount; asserts otherwise]
	void SetLayer(int value);

	/// The object's own active flag.
	bool ActiveSelf() const { return activeSelf; }
	/// True when this object and all its ancestors are active and its scene is loaded.
	bool ActiveInHierarchy() const { return activeInHierarchy; }
	/// Sets the own flag. Deactivation disables every enabled component of the subtree that was active in
	/// hierarchy (disable callback) and ends their routines; activation enables them again (waking those that never
	/// woke). The same value again does nothing.
	void SetActive(bool value);
	bool IsDestroyRequested() const override { return destroyRequested; }

	/// The parent object, nullptr for a root.
	SceneObject* Parent() const;
	Scene& GetScene() const { return *scene; }
	Transform& GetTransform() const { return *transform; }
	/// Names from the root down, joined by '/': "Root/Child/Leaf".
	std::string FullPath() const;

	/// The components in list order; the transform is first.
	std::span<const std::unique_ptr<Component>> Components() const { return components; }
	/// Creates a T(args...) and appends it. On an active object its wake (and enable, when enabled) run inside
	/// this call. The reference stays usable until the end of the frame even if a callback destroys it.
	template <typename T, typename... Args>
	requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args)
	{
		return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
	}
	/// AddComponent for a component made elsewhere (a type registry's factory). Field values should be set before
	/// attaching to an active object, since wake runs inside. Asserts on null, a transform, or a destroyed object.
	Component& AttachComponent(std::unique_ptr<Component> component);

	/// Replaces the transform by a T (a transform subclass such as a UI rect transform), keeping the parent, the
	/// children, the sibling index and the local pose; handles to the old transform become none.
	template <typename T>
	requires std::is_base_of_v<Transform, T> T& ReplaceTransform()
	{
		return static_cast<T&>(ReplaceTransform(std::make_unique<T>()));
	}
	/// ReplaceTransform for a transform made elsewhere. Asserts on null or a destroyed object.
	Transform& ReplaceTransform(std::unique_ptr<Transform> replacement);

	/// First component that is (or implements) T, in list order; nullptr when none.
	template <typename T>
	T* GetComponent() const
	{
		return detail::FirstOfType<T>(Components());
	}
	/// Every component that is (or implements) T, in list order.
	template <typename T>
	std::vector<T*> GetComponents() const
	{
		std::vector<T*> found;
		detail::AppendOfType<T>(Components(), found);
		return found;
	}
	/// First T on this object, then depth first through the children in sibling order. Inactive objects (and their
	/// subtrees) are skipped unless includeInactive.
	template <typename T>
	T* GetComponentInChildren(bool includeInactive = false) const;
	/// Every T in the same order.
	template <typename T>
	std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
	{
		std::vector<T*> found;
		CollectInChildren<T>(includeInactive, found);
		return found;
	}
	/// First T on this object, then on the nearest ancestor that has one. Inactive objects are skipped unless
	/// includeInactive.
	template <typename T>
	T* GetComponentInParent(bool includeInactive = false) const;

	/// The active object at path "Root/Child" (from a root), or the first active object named name at any depth, in
	/// find order (scene load order, then depth first in sibling order). nullptr when none.
	static SceneObject* Find(std::string_view nameOrPath);
	/// The first active root object named name.
	static SceneObject* FindRoot(std::string_view name);
	/// The first active object with tag, in find order.
	static SceneObject* FindWithTag(std::string_view tag);
	/// Every active object with tag, in find order.
	static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

private:
	friend class internal::ObjectWorld;
	friend class internal::RoutineScheduler;
	friend class internal::SceneSystem;
	friend class EngineObject;
	friend class Transform;
	friend class Component;

	SceneObject(internal::ObjectWorld& objectWorld, std::string_view objectName);
	void RequestDestroy() override;
	void DestroyImmediately() override;

	template <typename T>
	void CollectInChildren(bool includeInactive, std::vector<T*>& found) const;

	internal::ObjectWorld& world;
	std::string name;
	std::string tag = "Untagged";
	std::vector<std::unique_ptr<Component>> components;
	Transform* transform = nullptr;
	Scene* scene = nullptr;
	std::size_t storeIndex = 0;        // position in the world's object store
	std::uint32_t runningRoutines = 0; // routines owned by this object's components
	int layer = 0;
	bool activeSelf = true;
	bool activeInHierarchy = false;
	bool destroyRequested = false;
	bool destroyed = false;
};

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const
{
	if (!includeInactive && !activeInHierarchy)
	{
		return nullptr;
	}
	if (T* own = GetComponent<T>())
	{
		return own;
	}
	for (int i = 0; i < transform->ChildCount(); ++i)
	{
		if (T* found = transform->GetChild(i).Object().GetComponentInChildren<T>(includeInactive))
		{
			return found;
		}
	}
	return nullptr;
}

template <typename T>
void SceneObject::CollectInChildren(bool includeInactive, std::vector<T*>& found) const
{
	if (!includeInactive && !activeInHierarchy)
	{
		return;
	}
	detail::AppendOfType<T>(Components(), found);
	for (int i = 0; i < transform->ChildCount(); ++i)
	{
		transform->GetChild(i).Object().CollectInChildren<T>(includeInactive, found);
	}
}

template <typename T>
T* SceneObject::GetComponentInParent(bool includeInactive) const
{
	for (const SceneObject* object = this; object != nullptr; object = object->Parent())
	{
		if (includeInactive || object->activeInHierarchy)
		{
			if (T* found = object->GetComponent<T>())
			{
				return found;
			}
		}
	}
	return nullptr;
}

} // namespace platform::core
