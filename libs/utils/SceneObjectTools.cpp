/*
 * Works on scene objects through their transforms: layer changes, name searches, path building and
 * small per-frame behaviours. The layer overloads all end in the one taking an object and a
 * number, which hands the walk to the hierarchy extension. The object search likewise wraps the
 * recursive transform search.
 */
#include "libs/utils/SceneObjectTools.h"

#include "libs/utils/HierarchyExtensions.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

#include <stdexcept>

namespace TavrikLib::Utils
{

void LayerUtils::ChangeLayersRecursively(platform::core::SceneObject& object, int layer)
{
	OlvernLib::Extensions::SceneObjectExtensions::SetLayerDownHierarchy(object, layer);
}

void LayerUtils::ChangeLayersRecursively(platform::core::Transform& transform, int layer)
{
	ChangeLayersRecursively(transform.Object(), layer);
}

void LayerUtils::ChangeLayersRecursively(platform::core::SceneObject& object, std::string_view layerName)
{
	const int layer = platform::core::LayerMask::NameToLayer(layerName);
	// A negative result means the name is unknown; throwing here leaves every object's layer
	// untouched.
	if (layer < 0)
	{
		throw std::invalid_argument("LayerUtils: unknown layer '" + std::string(layerName) + "'");
	}
	ChangeLayersRecursively(object, layer);
}

platform::core::Transform* ExtensionMethods::FindInChildren(const platform::core::Transform& transform,
                                                            std::string_view name)
{
	for (int i = 0; i < transform.ChildCount(); ++i)
	{
		platform::core::Transform& child = transform.GetChild(i);
		if (child.Object().Name() == name)
		{
			return &child;
		}
		// A child's whole subtree is searched before its next sibling, so a match nested under the
		// first child wins over a direct second child of the same name.
		if (platform::core::Transform* found = FindInChildren(child, name))
		{
			return found;
		}
	}
	return nullptr;
}

platform::core::SceneObject* ExtensionMethods::FindInChildren(const platform::core::SceneObject& object,
                                                              std::string_view name)
{
	platform::core::Transform* found = FindInChildren(object.GetTransform(), name);
	return found != nullptr ? &found->Object() : nullptr;
}

std::string ExtensionMethods::FullPath(const platform::core::Transform& transform)
{
	std::string path = transform.Object().Name();
	for (const platform::core::Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent())
	{
		// Each ancestor is put in front while walking up: "Hand", then "Arm/Hand", then
		// "Root/Arm/Hand".
		path = parent->Object().Name() + "/" + path;
	}
	return path;
}

void LinkTransform::SetTarget(platform::core::Transform* value)
{
	target = value;
	// Following at once avoids a frame at the old place; a null target leaves the transform where
	// it is.
	Follow();
}

void LinkTransform::Follow()
{
	if (target == nullptr)
	{
		return;
	}
	platform::core::Transform& own = GetTransform();
	// Offset is added as is, not turned by the target's rotation, even when that rotation is
	// inherited.
	own.SetPosition(target->Position() + Offset);
	if (IsInheritRotation)
	{
		own.SetRotation(target->Rotation());
	}
}

void SimpleRotateTransform::Update()
{
	platform::core::Transform& own = GetTransform();
	// The step is multiplied on the right so that it turns about the local axes; Speed 90 with a
	// frame of 0.02 s gives 1.8 degrees.
	own.SetLocalRotation(own.LocalRotation() *
	                     platform::math::Quaternion::Euler(Speed * platform::core::Time::DeltaTime()));
}

void DisposableHandler::OnDestroy()
{
	// Calling an empty std::function would throw, so an unset Content is skipped.
	if (Content)
	{
		Content();
	}
}

} // namespace TavrikLib::Utils
