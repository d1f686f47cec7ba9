/*
 * Implements the scene object's creation, hierarchy queries, static lookups and destruction.
 * Changes to the object's structure or active state go to the object world it was built with,
 * while lookups walk the active objects of the current engine's scenes. Each lookup passes a small
 * search record through an untyped context pointer to a visitor, which returns true to go on and
 * false to stop.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/ObjectWorld.h"
#include "platform/core/internal/SceneSystem.h"

#include <string>

namespace platform::core
{
namespace
{

struct NameSearch
{
	std::string_view Name;
	SceneObject* Found = nullptr;
};

// Serves both tag lookups: with All set the visitor gathers matches there and First stays null.
struct TagSearch
{
	std::string_view Tag;
	std::vector<SceneObject*>* All = nullptr; // nullptr: stop at the first
	SceneObject* First = nullptr;
};

bool MatchTag(SceneObject& object, void* context)
{
	TagSearch& search = *static_cast<TagSearch*>(context);
	if (!object.CompareTag(search.Tag))
	{
		return true;
	}
	if (search.All == nullptr)
	{
		search.First = &object;
		return false;
	}
	search.All->push_back(&object);
	return true;
}

internal::SceneSystem& CurrentScenes()
{
	return Engine::Require().Scenes();
}

} // namespace

// Leaves transform and scene null. Both must be set before Parent, GetTransform or GetScene is
// used, since these dereference them unchecked.
SceneObject::SceneObject(internal::ObjectWorld& objectWorld, std::string_view objectName)
	: world(objectWorld)
	, name(objectName)
{
}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string_view name, SceneObject* parent)
{
	Engine& engine = Engine::Require();
	// Worlds are compared by address, because the new object is made in the current engine's world
	// and could not share a hierarchy with a parent from another.
	Assert(parent == nullptr || &parent->world == &engine.Objects(), "The parent belongs to another engine");
	return engine.Objects().CreateObject(name, parent != nullptr ? parent->transform : nullptr,
	                                     engine.Scenes().SceneForNewRoots());
}

SceneObject& SceneObject::CreatePersistent(std::string_view name)
{
	Engine& engine = Engine::Require();
	return engine.Objects().CreateObject(name, nullptr, engine.Scenes().PersistentScene());
}

void SceneObject::SetLayer(int value)
{
	Assert(value >= 0 && value < LayerCount, "Layer must be in 0..31: " + std::to_string(value));
	layer = value;
}

void SceneObject::SetActive(bool value)
{
	world.SetActive(*this, value);
}

SceneObject* SceneObject::Parent() const
{
	Transform* parent = transform->Parent();
	// The hierarchy is held by the transforms, so the parent object is reached through the parent
	// transform.
	return parent != nullptr ? &parent->Object() : nullptr;
}

std::string SceneObject::FullPath() const
{
	const SceneObject* parent = Parent();
	// Recurses up to the root and appends names on the way back: "Root", then "Root/Child", then
	// "Root/Child/Leaf".
	return parent != nullptr ? parent->FullPath() + "/" + name : name;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component)
{
	return world.Attach(*this, std::move(component));
}

Transform& SceneObject::ReplaceTransform(std::unique_ptr<Transform> replacement)
{
	return world.ReplaceTransform(*this, std::move(replacement));
}

SceneObject* SceneObject::Find(std::string_view nameOrPath)
{
	const std::size_t slash = nameOrPath.find('/');
	if (slash != std::string_view::npos)
	{
		// "Root/Child/Leaf" splits into root "Root" and remainder "Child/Leaf". Only the first
		// active root of that name is tried, even if a later one with the same name has the child.
		SceneObject* root = FindRoot(nameOrPath.substr(0, slash));
		Transform* found = root != nullptr ? root->transform->Find(nameOrPath.substr(slash + 1)) : nullptr;
		// The root is known to be active but the object below it may not be, so it is checked
		// here. An inactive match gives nullptr without a further search.
		return found != nullptr && found->Object().activeInHierarchy ? &found->Object() : nullptr;
	}
	NameSearch search{nameOrPath};
	// The lambda captures nothing and gets its state through the context pointer, which stays
	// valid because search outlives the visit.
	CurrentScenes().VisitActiveObjects(
		[](SceneObject& object, void* context)
		{
			NameSearch& state = *static_cast<NameSearch*>(context);
			if (object.Name() != state.Name)
			{
				return true;
			}
			state.Found = &object;
			return false;
		},
		&search);
	return search.Found;
}

SceneObject* SceneObject::FindRoot(std::string_view name)
{
	NameSearch search{name};
	CurrentScenes().VisitActiveRoots(
		[](SceneObject& object, void* context)
		{
			NameSearch& state = *static_cast<NameSearch*>(context);
			if (object.Name() != state.Name)
			{
				return true;
			}
			state.Found = &object;
			return false;
		},
		&search);
	return search.Found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag)
{
	TagSearch search{tag};
	CurrentScenes().VisitActiveObjects(MatchTag, &search);
	return search.First;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag)
{
	std::vector<SceneObject*> found;
	// Matches are appended in visit order, and an empty vector means none.
	TagSearch search{tag, &found};
	CurrentScenes().VisitActiveObjects(MatchTag, &search);
	return found;
}

void SceneObject::RequestDestroy()
{
	world.RequestDestroy(*this);
}

void SceneObject::DestroyImmediately()
{
	world.DestroyNow(*this);
}

} // namespace platform::core
