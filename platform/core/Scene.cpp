/*
 * Hands out a scene's ordered roots, stored as transforms, in the form of their owning objects,
 * and leaves the making of new roots to the object world.
 */
#include "platform/core/Scene.h"

#include "platform/core/Assert.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/internal/ObjectWorld.h"

#include <utility>

namespace platform::core
{

Scene::Scene(internal::ObjectWorld& objectWorld, std::string sceneName, int index, State initialState)
	: world(objectWorld)
	, name(std::move(sceneName))
	, buildIndex(index)
	, state(initialState)
{
}

SceneObject& Scene::GetRoot(int index) const
{
	Assert(index >= 0 && index < RootCount(), "Scene root index out of range");
	return roots[static_cast<std::size_t>(index)]->Object();
}

std::vector<SceneObject*> Scene::RootObjects() const
{
	// The caller gets its own list of pointers, so later changes to the roots do not alter it.
	std::vector<SceneObject*> objects;
	objects.reserve(roots.size());
	for (Transform* root : roots)
	{
		objects.push_back(&root->Object());
	}
	return objects;
}

SceneObject& Scene::CreateObject(std::string_view objectName)
{
	// Loading passes as well as Loaded, so a scene can be filled before it activates.
	Assert(state != State::Unloaded, "Cannot create an object in an unloaded scene: " + name);
	return world.CreateObject(objectName, nullptr, *this);
}

} // namespace platform::core
