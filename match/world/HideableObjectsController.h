#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform::core
{
class SceneObject;
}

namespace Zarnok
{

/// The part of a loot container's look that the fog of war hides: its objects are active exactly while the
/// container is not hidden. The container's fog of war tells it the state. Main thread only.
class HideableObjectsController : public platform::core::Component
{
public:
	/// The meshes shown only while the container is not hidden.
	std::vector<platform::core::Handle<platform::core::SceneObject>> hideableObjects;

	/// Activates every hideable object unless isHidden, deactivates them otherwise.
	void OnHiddenStateChanged(bool isHidden);
};

/// The meshes of a stash, shown once the fog of war reveals it.
class StashMeshController final : public HideableObjectsController
{
};

/// The meshes of a bag, shown once the fog of war reveals it.
class BagMeshController final : public HideableObjectsController
{
};

} // namespace Zarnok
