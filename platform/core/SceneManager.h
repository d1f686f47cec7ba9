#pragma once

#include "platform/core/AsyncOperation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{

class ISceneSource;
class Scene;

namespace internal
{
class SceneSystem;
}

enum class LoadSceneMode
{
	Single,   // everything not kept across loads is destroyed and the new scene becomes active
	Additive, // the new scene joins the loaded ones
};

/// A scene load or unload in progress. A load populates the scene in phase 4 of the frame after the request
/// (progress 0.9), then activates it in phase 4 of a later frame once activation is allowed: its objects wake and
/// enable, the operation completes (progress 1) and its completion handlers run, all before those objects start.
class SceneOperation final : public AsyncOperation
{
public:
	SceneOperation();
	~SceneOperation() override;

	/// True unless held back; a held load stays at progress 0.9 after populating.
	bool AllowSceneActivation() const { return allowActivation; }
	void SetAllowSceneActivation(bool value) { allowActivation = value; }
	/// Name of the scene loaded or unloaded.
	const std::string& SceneName() const { return sceneName; }
	/// The scene, once populated (load) or the one being unloaded; nullptr before or after a failed load.
	Scene* GetScene() const { return scene; }

private:
	friend class internal::SceneSystem;

	enum class Kind
	{
		Load,
		Unload,
	};
	enum class Stage
	{
		Requested,
		Populated,
	};

	std::unique_ptr<Scene> staged; // the populated scene until it activates
	std::string sceneName;
	Scene* scene = nullptr;
	int buildIndex = -1;
	int stageFrame = 0; // frame of the last stage change; the next stage waits for a later frame
	Kind kind = Kind::Load;
	Stage stage = Stage::Requested;
	LoadSceneMode mode = LoadSceneMode::Single;
	bool allowActivation = true;
};

/// Static facade over the current engine's scenes. Main thread only.
class SceneManager
{
public:
	/// Sets the build table: scene names by build index (the application registers "Initial", "Meta",
	/// "Gameplay").
	static void SetBuildScenes(std::vector<std::string> names);
	static int SceneCountInBuildSettings();
	/// Sets where scene content comes from; replaces the previous source.
	static void SetSceneSource(std::unique_ptr<ISceneSource> source);

	/// Loads the scene at buildIndex. An index outside the build table fails at once (logged error, failed
	/// operation).
	static std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode);
	/// Loads the scene named name (its build index when the build table lists it, else -1, as map scenes are). A
	/// name the source does not know fails when populating (logged error, failed operation, no objects left).
	static std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode);
	/// Unloads the first loaded scene named name in phase 4 of the next frame (its objects are destroyed). Fails at
	/// once (logged error) when no such scene is loaded or it is the only one.
	static std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);

	/// The scene new root objects go to and single loads replace.
	static Scene& GetActiveScene();
	/// Makes a loaded scene active. False (logged error) for a scene that is not loaded or the persistent one.
	static bool SetActiveScene(Scene& scene);
	/// Loaded scenes in load order, without the persistent scene.
	static std::vector<Scene*> LoadedScenes();
	static int SceneCount();
	/// First loaded scene named name; nullptr when none.
	static Scene* GetSceneByName(std::string_view name);
};

} // namespace platform::core
