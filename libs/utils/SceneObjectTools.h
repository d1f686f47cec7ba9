#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{
class Transform;
}

namespace TavrikLib::Utils
{

/// Layer tests and layer changes down a hierarchy.
struct LayerUtils
{
	/// Bit (layer mod 32) of layermask is set.
	static constexpr bool IsIntersect(std::uint32_t layermask, int layer)
	{
		return (layermask & (1u << (static_cast<unsigned>(layer) & 31u))) != 0;
	}
	/// Sets the layer of the object, then of every descendant, depth first in child order.
	static void ChangeLayersRecursively(platform::core::SceneObject& object, int layer);
	static void ChangeLayersRecursively(platform::core::Transform& transform, int layer);
	/// The same with the layer looked up by name. Throws std::invalid_argument for an unknown name.
	static void ChangeLayersRecursively(platform::core::SceneObject& object, std::string_view layerName);
};

/// Components by interface on an object (a component's or transform's object).
struct EngineObjectExtension
{
	/// The first component implementing T; nullptr when none.
	template <class T>
	static T* GetInterface(const platform::core::SceneObject& object)
	{
		return object.GetComponent<T>();
	}
	template <class T>
	static T* GetInterface(const platform::core::Component& component)
	{
		return GetInterface<T>(component.Object());
	}
	/// Every component implementing T, in component order.
	template <class T>
	static std::vector<T*> GetInterfaces(const platform::core::SceneObject& object)
	{
		return object.GetComponents<T>();
	}
	template <class T>
	static std::vector<T*> GetInterfaces(const platform::core::Component& component)
	{
		return GetInterfaces<T>(component.Object());
	}
};

/// Hierarchy search and paths.
struct ExtensionMethods
{
	/// Depth-first search of the descendants (not transform itself): each child, then inside it; nullptr when none.
	static platform::core::Transform* FindInChildren(const platform::core::Transform& transform, std::string_view name);
	static platform::core::SceneObject* FindInChildren(const platform::core::SceneObject& object,
	                                                   std::string_view name);
	/// Names from the root down to transform joined with "/".
	static std::string FullPath(const platform::core::Transform& transform);
};

/// Follows a target once per frame after all updates (and at once when the target is set): position = target
/// position + Offset, and the target's rotation when IsInheritRotation.
class LinkTransform : public platform::core::Component
{
public:
	platform::math::Vector3 Offset;
	bool IsInheritRotation = false;

	platform::core::Transform* Target() const { return target; }
	void SetTarget(platform::core::Transform* value);
	void LateUpdate() override { Follow(); }

private:
	void Follow();

	platform::core::Transform* target = nullptr;
};

/// Turns its transform about its own axes by Speed (degrees per second of scaled time) every frame.
class SimpleRotateTransform : public platform::core::Component
{
public:
	platform::math::Vector3 Speed;

	void Update() override;
};

/// Deactivates its object when it starts.
class DeactivateObjectOnStart : public platform::core::Component
{
public:
	void Start() override { Object().SetActive(false); }
};

/// Moves its object (a root object) into the persistent scene when it wakes, so that single-mode scene loads do not
/// destroy it. On a non-root object the engine refuses with a logged warning.
class KeepAcrossScenes : public platform::core::Component
{
protected:
	void Awake() override { KeepAcrossSceneLoads(Object()); }
};

/// Marks the object that shows the build version; it has no behaviour of its own.
class VersionVisualizer : public platform::core::Component
{
};

/// Disposes Content (when set) with its object.
class DisposableHandler : public platform::core::Component
{
public:
	std::function<void()> Content;

	void OnDestroy() override;
};

} // namespace TavrikLib::Utils
