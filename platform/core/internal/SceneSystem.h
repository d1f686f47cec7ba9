#pragma once

#include "platform/core/SceneManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{
class Engine;
class ISceneSource;
class Scene;
class SceneObject;
} // namespace platform::core

namespace platform::core::internal
{

/// The scenes of one engine: the loaded ones in load order (the persistent scene among them from its first use),
/// the active one, the build table, the content source and the loads and unloads in progress.
class SceneSystem
{
public:
	explicit SceneSystem(Engine& owningEngine);
	~SceneSystem();
	SceneSystem(const SceneSystem&) = delete;
	SceneSystem& operator=(const SceneSystem&) = delete;

	void SetBuildScenes(std::vector<std::string> names) { buildScenes = std::move(names); }
	int BuildSceneCount() const { return static_cast<int>(buildScenes.size()); }
	void SetSource(std::unique_ptr<ISceneSource> newSource);

	std::shared_ptr<SceneOperation> Load(int buildIndex, LoadSceneMode mode);
	std::shared_ptr<SceneOperation> Load(std::string_view name, LoadSceneMode mode);
	std::shared_ptr<SceneOperation> Unload(std::string_view name);
	/// Phase 4: advances the loads and unloads requested in earlier frames, in request order.
	void ProcessPending();

	Scene& ActiveScene() const { return *active; }
	bool SetActiveScene(Scene& scene);
	/// The active scene, or the scene being populated while a source runs.
	Scene& SceneForNewRoots() const { return populating != nullptr ? *populating : *active; }
	Scene& PersistentScene();
	std::vector<Scene*> LoadedScenes() const;
	Scene* FindLoaded(std::string_view name) const;
	void KeepAcrossLoads(SceneObject& object);

	/// Calls visit for every active object of the loaded scenes in find order (scene load order, then depth first
	/// in sibling order) until it returns false. visit must not change the hierarchy.
	using ObjectVisitor = bool (*)(SceneObject& object, void* context);
	void VisitActiveObjects(ObjectVisitor visit, void* context) const;
	/// As VisitActiveObjects, for the active root objects only.
	void VisitActiveRoots(ObjectVisitor visit, void* context) const;

	/// Destroys every object of every scene with its callbacks (engine teardown).
	void DestroyAllObjects();

private:
	std::shared_ptr<SceneOperation> Request(std::string name, int buildIndex, LoadSceneMode mode);
	/// Returns true when the operation is finished and leaves the pending list.
	bool Advance(SceneOperation& operation);
	void Populate(SceneOperation& operation);
	void Activate(SceneOperation& operation);
	void UnloadNow(SceneOperation& operation);
	void DestroyObjectsOf(Scene& scene);
	void Retire(Scene& scene);
	Scene& AddScene(std::unique_ptr<Scene> scene);
	int FrameIndex() const;
	/// The frame a request belongs to: the current one, or the last one between frames.
	int RequestFrame() const;

	Engine& engine;
	std::vector<std::unique_ptr<Scene>> loaded;  // load order; includes the persistent scene once made
	std::vector<std::unique_ptr<Scene>> retired; // unloaded or failed scenes, kept so references never dangle
	std::vector<std::shared_ptr<SceneOperation>> pending;
	std::vector<std::string> buildScenes;
	std::unique_ptr<ISceneSource> source;
	Scene* active = nullptr;
	Scene* persistent = nullptr;
	Scene* populating = nullptr;
};

} // namespace platform::core::internal
