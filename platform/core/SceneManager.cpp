/*
 * Forwards each static scene call to the scene system of the current engine and keeps no state of
 * its own. The engine is looked up again on each call, so one must be current whenever these
 * methods are used, and a table or source set here belongs to that engine's scene system.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/ISceneSource.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/SceneSystem.h"

#include <utility>

namespace platform::core
{
namespace
{

internal::SceneSystem& Scenes()
{
	return Engine::Require().Scenes();
}

} // namespace

SceneOperation::SceneOperation() = default;

// Defined where Scene is a complete type: the operation owns a unique_ptr<Scene>, and the header
// only forward declares Scene, which is not enough to delete one.
SceneOperation::~SceneOperation() = default;

void SceneManager::SetBuildScenes(std::vector<std::string> names)
{
	Scenes().SetBuildScenes(std::move(names));
}

int SceneManager::SceneCountInBuildSettings()
{
	return Scenes().BuildSceneCount();
}

void SceneManager::SetSceneSource(std::unique_ptr<ISceneSource> source)
{
	Scenes().SetSource(std::move(source));
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode)
{
	return Scenes().Load(buildIndex, mode);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
	return Scenes().Load(name, mode);
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(std::string_view name)
{
	return Scenes().Unload(name);
}

Scene& SceneManager::GetActiveScene()
{
	return Scenes().ActiveScene();
}

bool SceneManager::SetActiveScene(Scene& scene)
{
	return Scenes().SetActiveScene(scene);
}

std::vector<Scene*> SceneManager::LoadedScenes()
{
	return Scenes().LoadedScenes();
}

int SceneManager::SceneCount()
{
	// Leaves out the persistent scene, as LoadedScenes does.
	return static_cast<int>(Scenes().LoadedScenes().size());
}

Scene* SceneManager::GetSceneByName(std::string_view name)
{
	return Scenes().FindLoaded(name);
}

} // namespace platform::core
