/*
 * Applies a layer to a whole subtree, clears a transform's children and copies poses between
 * transforms, working directly on the live hierarchy and keeping no state.
 */
#include "libs/utils/HierarchyExtensions.h"

#include "platform/core/EngineObject.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace OlvernLib::Extensions
{

void SceneObjectExtensions::SetLayerDownHierarchy(platform::core::SceneObject& sceneObject, int layer)
{
	sceneObject.SetLayer(layer);
	const platform::core::Transform& transform = sceneObject.GetTransform();
	// A leaf has no children, so the loop body never runs and the recursion ends there.
	for (int i = 0; i < transform.ChildCount(); ++i)
	{
		SetLayerDownHierarchy(transform.GetChild(i).Object(), layer);
	}
}

void TransformExtensions::DestroyChildren(platform::core::Transform& instance)
{
	// Counting down keeps the remaining indexes valid whether or not a destroyed child leaves the
	// list at once.
	for (int i = instance.ChildCount() - 1; i >= 0; --i)
	{
		platform::core::EngineObject::Destroy(instance.GetChild(i).Object());
	}
}

void TransformExtensions::SetPositionAndRotation(platform::core::Transform& transform,
                                                 const platform::core::Transform& other)
{
	transform.SetPositionAndRotation(other.Position(), other.Rotation());
}

void TransformExtensions::SetLocalPositionAndRotation(platform::core::Transform& transform,
                                                      const platform::core::Transform& other)
{
	// Local values are relative to each transform's own parent, so under different parents the two
	// can end up at different world poses.
	transform.SetLocalPositionAndRotation(other.LocalPosition(), other.LocalRotation());
}

} // namespace OlvernLib::Extensions
