#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{

class SceneObject;
class Transform;

namespace internal
{
class ObjectWorld;
class SceneSystem;
} // namespace internal

/// One loaded (or loading) scene: a name, its build index and its ordered root objects. Owned by the engine; a
/// reference stays valid until the end of the frame in which the scene is unloaded. Main thread only.
class Scene
{
public:
	Scene(const Scene&) = delete;
	Scene& operator=(const Scene&) = delete;

	const std::string& Name() const { return name; }
	/// Index in the build table; -1 for scenes loaded by a name outside it, the start-up scene and the
	/// persistent scene.
	int BuildIndex() const { return buildIndex; }
	/// True once activated and until unloaded. Objects of a scene that is still loading are not active.
	bool IsLoaded() const { return state == State::Loaded; }
	/// True for the scene that holds objects kept across single-mode loads.
	bool IsPersistent() const { return persistent; }

	int RootCount() const { return static_cast<int>(roots.size()); }
	/// Root by sibling index. [Limit: 0 <= index < RootCount(); asserts otherwise]
	SceneObject& GetRoot(int index) const;
	/// The roots in sibling order.
	std::vector<SceneObject*> RootObjects() const;
	/// Makes a new empty root object in this scene (active, named name); it wakes when the scene is loaded.
	/// [Limit: the scene is loaded or loading; asserts otherwise]
	SceneObject& CreateObject(std::string_view name);

private:
	friend class internal::ObjectWorld;
	friend class internal::SceneSystem;
	friend class Transform;

	enum class State
	{
		Loading,
		Loaded,
		Unloaded,
	};

	Scene(internal::ObjectWorld& objectWorld, std::string sceneName, int index, State initialState);

	internal::ObjectWorld& world;
	std::string name;
	std::vector<Transform*> roots;
	int buildIndex = -1;
	State state = State::Loading;
	bool persistent = false;
};

} // namespace platform::core
