#pragma once

namespace platform::core
{
class SceneObject;
class Transform;
} // namespace platform::core

namespace OlvernLib::Extensions
{

/// Layers down a scene-object hierarchy.
struct SceneObjectExtensions
{
	/// Sets the layer of sceneObject, then of every descendant, depth first in child order.
	static void SetLayerDownHierarchy(platform::core::SceneObject& sceneObject, int layer);
};

/// Children and placement of transforms.
struct TransformExtensions
{
	/// Destroys (at the end of the frame) every child's scene object, last child first.
	static void DestroyChildren(platform::core::Transform& instance);
	/// The world position and rotation of other.
	static void SetPositionAndRotation(platform::core::Transform& transform, const platform::core::Transform& other);
	/// The local position and rotation of other.
	static void SetLocalPositionAndRotation(platform::core::Transform& transform,
	                                        const platform::core::Transform& other);
};

} // namespace OlvernLib::Extensions
