#pragma once

#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <type_traits>

namespace platform::core
{

/// Instantiating object templates and copying live objects. Every form makes the whole tree, sets every field,
/// then activates the new root as the source says: wake and enable run inside the call for objects that end up
/// active in hierarchy. The new root is named after the source plus "(Clone)"; it goes under parent, or becomes a
/// root of the active scene when parent is nullptr. Main thread; needs a current engine.
///
/// Templates never change. In a copy of a live object every serialisable field of every registered component
/// keeps its value; references to objects and components inside the copied tree point to their copies, references
/// outside it stay. Components of unregistered types are not copied (logged error).

/// A template at its own pose as a new root.
SceneObject& Instantiate(const ObjectTemplate& source);
/// A template under parent: worldPositionStays places it at the template's pose in world space, otherwise relative
/// to parent.
SceneObject& Instantiate(const ObjectTemplate& source, Transform* parent, bool worldPositionStays);
/// A template under parent at a world position and rotation (the template's scale).
SceneObject& Instantiate(const ObjectTemplate& source, math::Vector3 position, math::Quaternion rotation,
                         Transform* parent);

/// A copy of a live object and its subtree at the original's world pose, as a new root.
SceneObject& Instantiate(const SceneObject& original);
/// A copy under parent: worldPositionStays keeps the original's world pose, otherwise its local pose.
SceneObject& Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays);
/// A copy under parent at a world position and rotation (the original's local scale).
SceneObject& Instantiate(const SceneObject& original, math::Vector3 position, math::Quaternion rotation,
                         Transform* parent);

/// Copies the original's object as Instantiate(const SceneObject&) does and returns the copy of original. Asserts
/// that original's type is a registered component type (or the transform).
Component& InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays);

/// Copies the component's object (at its world pose, as a new root) and returns the corresponding component.
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& component)
{
	return static_cast<T&>(InstantiateComponent(component, nullptr, true));
}
/// Copies the component's object under parent and returns the corresponding component.
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& component, Transform* parent, bool worldPositionStays)
{
	return static_cast<T&>(InstantiateComponent(component, parent, worldPositionStays));
}

/// Instantiates the template under parent and returns the first T on its root; nullptr (the instance stays) when
/// the root has none.
template <class T>
T* InstantiateWith(const ObjectTemplate& source, Transform* parent, bool worldPositionStays)
{
	return Instantiate(source, parent, worldPositionStays).GetComponent<T>();
}

/// Applies the "rect" values of document objects (installed by the UI library); without one they are ignored.
using RectApplier = std::function<void(SceneObject& object, const RectValues& rect)>;
/// Installs (or, with an empty function, removes) the rect applier.
void SetRectApplier(RectApplier applier);

/// Gives the copy of a live object the rect of the original's transform when that is a UI rect (installed by the
/// UI library); without one, copies of UI objects get plain transforms.
using RectCopier = std::function<void(const Transform& original, SceneObject& copy)>;
/// Installs (or, with an empty function, removes) the rect copier.
void SetRectCopier(RectCopier copier);

} // namespace platform::core
