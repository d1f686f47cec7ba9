/*
 * Carries scene loads and unloads through stages spread over frames and keeps the list of loaded
 * scenes. Load and Unload queue an operation stamped with its frame, and ProcessPending advances
 * it later: a load is first populated into a staged scene outside the loaded list, then activated
 * in a later frame, while an unload finishes in one step. Scenes that leave the list or fail to
 * populate move to retired, so pointers to them stay valid. The persistent scene sits in the same
 * list, but name lookup, unloading and single-mode replacement skip it.
 */
#include "platform/core/internal/SceneSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/ISceneSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/internal/CallbackGuard.h"
#include "platform/core/internal/ObjectWorld.h"
#include "platform/core/internal/TimeState.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace platform::core::internal
{
namespace
{

// Visits an object before its children, depth first. A false from visit travels up through each
// level and ends the whole walk.
bool VisitSubtree(SceneObject& object, SceneSystem::ObjectVisitor visit, void* context)
{
	if (!object.ActiveInHierarchy())
	{
		return true; // an inactive object's subtree is inactive too
	}
	if (!visit(object, context))
	{
		return false;
	}
	const Transform& transform = object.GetTransform();
	for (int i = 0; i < transform.ChildCount(); ++i)
	{
		if (!VisitSubtree(transform.GetChild(i).Object(), visit, context))
		{
			return false;
		}
	}
	return true;
}

std::vector<SceneObject*> RootsOf(const Scene& scene)
{
	return scene.RootObjects();
}

} // namespace

SceneSystem::SceneSystem(Engine& owningEngine) : engine(owningEngine)
{
	// ActiveScene dereferences active, so a scene has to exist before the first load.
	active = &AddScene(std::unique_ptr<Scene>(new Scene(engine.Objects(), "Untitled", -1, Scene::State::Loaded)));
}

// Defined here, where Scene and ISceneSource are complete types, as destroying the unique_ptr
// members requires.
SceneSystem::~SceneSystem() = default;

void SceneSystem::SetSource(std::unique_ptr<ISceneSource> newSource)
{
	source = std::move(newSource);
}

std::shared_ptr<SceneOperation> SceneSystem::Load(int buildIndex, LoadSceneMode mode)
{
	// A table of 3 scenes accepts 0 to 2. A bad index yields an operation that has already failed,
	// not a null pointer.
	if (buildIndex < 0 || buildIndex >= BuildSceneCount())
	{
		auto failed = std::make_shared<SceneOperation>();
		failed->buildIndex = buildIndex;
		std::string reason = "Cannot load scene: build index ";
		reason += std::to_string(buildIndex);
		reason += " is outside the build table of ";
		reason += std::to_string(BuildSceneCount());
		reason += " scenes";
		Log::Error(reason);
		failed->Fail(reason);
		return failed;
	}
	return Request(buildScenes[static_cast<std::size_t>(buildIndex)], buildIndex, mode);
}

std::shared_ptr<SceneOperation> SceneSystem::Load(std::string_view name, LoadSceneMode mode)
{
	const auto listed = std::find(buildScenes.begin(), buildScenes.end(), name);
	// A name missing from the build table is no error at this point: it gets index -1, and the
	// source decides during Populate whether the scene exists.
	const int buildIndex = listed != buildScenes.end() ? static_cast<int>(listed - buildScenes.begin()) : -1;
	return Request(std::string(name), buildIndex, mode);
}

std::shared_ptr<SceneOperation> SceneSystem::Request(std::string name, int buildIndex, LoadSceneMode mode)
{
	auto operation = std::make_shared<SceneOperation>();
	operation->sceneName = std::move(name);
	operation->buildIndex = buildIndex;
	operation->mode = mode;
	operation->stageFrame = RequestFrame();
	pending.push_back(operation);
	return operation;
}

std::shared_ptr<SceneOperation> SceneSystem::Unload(std::string_view name)
{
	auto operation = std::make_shared<SceneOperation>();
	operation->kind = SceneOperation::Kind::Unload;
	operation->sceneName = std::string(name);
	operation->stageFrame = RequestFrame();
	Scene* scene = FindLoaded(name);
	// Checked again in UnloadNow, because the loaded scenes may change before then. With two
	// scenes loaded, requests to unload both in one frame pass here, but the second one fails
	// there.
	if (scene == nullptr || LoadedScenes().size() < 2)
	{
		const std::string reason =
			scene == nullptr ? "Cannot unload scene '" + operation->sceneName + "': no loaded scene has that name"
							 : "Cannot unload '" + operation->sceneName + "': it is the only loaded scene";
		Log::Error(reason);
		operation->Fail(reason);
		return operation;
	}
	operation->scene = scene;
	pending.push_back(operation);
	return operation;
}

void SceneSystem::ProcessPending()
{
	// Requests added by handlers land past this count and wait for a later call. Finished slots
	// are only nulled in the loop and erased after it, so the indices hold.
	const std::size_t count = pending.size();
	for (std::size_t i = 0; i < count; ++i)
	{
		// Held by a local: completion handlers may request more operations, which can move the list.
		const std::shared_ptr<SceneOperation> operation = pending[i];
		if (Advance(*operation))
		{
			pending[i] = nullptr;
		}
	}
	std::erase(pending, nullptr);
}

bool SceneSystem::Advance(SceneOperation& operation)
{
	// A load requested in frame 5 is populated in frame 6 and activated in frame 7 at the
	// earliest.
	if (operation.stageFrame >= FrameIndex())
	{
		return false; // every stage waits for a later frame than the previous one
	}
	if (operation.kind == SceneOperation::Kind::Unload)
	{
		UnloadNow(operation);
		return true;
	}
	if (operation.stage == SceneOperation::Stage::Requested)
	{
		Populate(operation);
		return operation.IsDone();
	}
	// A held load stays in the list with its staged scene and does not block the operations behind
	// it.
	if (!operation.allowActivation)
	{
		return false;
	}
	Activate(operation);
	return true;
}

void SceneSystem::Populate(SceneOperation& operation)
{
	auto scene = std::unique_ptr<Scene>(
		new Scene(engine.Objects(), operation.sceneName, operation.buildIndex, Scene::State::Loading));
	bool found = false;
	std::string reason;
	// While this is set, SceneForNewRoots returns the new scene, so roots made by the source do
	// not land in the active one. Both catch blocks lead on to the reset below, so an exception
	// cannot leave it set.
	populating = scene.get();
	try
	{
		found = source != nullptr && source->Populate(operation.sceneName, *scene);
		if (!found)
		{
			reason = "Scene '" + operation.sceneName + "' could not be loaded: no such scene";
		}
	}
	catch (const std::exception& error)
	{
		reason = "Scene '" + operation.sceneName + "' could not be loaded: " + error.what();
	}
	catch (...)
	{
		reason = "Scene '" + operation.sceneName + "' could not be loaded: non-standard exception";
	}
	populating = nullptr;
	operation.stageFrame = FrameIndex();
	if (!found)
	{
		Log::Error(reason);
		DestroyObjectsOf(*scene); // never woke, so no callbacks run
		scene->state = Scene::State::Unloaded;
		retired.push_back(std::move(scene));
		operation.Fail(reason);
		return;
	}
	operation.scene = scene.get();
	operation.staged = std::move(scene);
	operation.stage = SceneOperation::Stage::Populated;
	operation.SetProgress(0.9f);
}

void SceneSystem::Activate(SceneOperation& operation)
{
	if (operation.mode == LoadSceneMode::Single)
	{
		// A copy, because Retire erases from loaded during the loop. The persistent scene is not
		// in it, so its objects survive.
		std::vector<Scene*> replaced = LoadedScenes();
		for (Scene* scene : replaced)
		{
			DestroyObjectsOf(*scene);
			Retire(*scene);
		}
		engine.Clocks().RestartLevelTime();
	}
	// The scene is listed and marked loaded, and in single mode made active, before its roots
	// wake, so wake callbacks already find it in that state. Completion is signalled only after
	// they have run.
	Scene& scene = AddScene(std::move(operation.staged));
	scene.state = Scene::State::Loaded;
	if (operation.mode == LoadSceneMode::Single || active == nullptr)
	{
		active = &scene;
	}
	for (SceneObject* root : RootsOf(scene))
	{
		// Looked up again by id: a wake callback may destroy a later root.
		if (EngineObject::Resolve(root->Id()) != nullptr)
		{
			engine.Objects().RefreshActivation(*root);
		}
	}
	operation.Complete();
}

void SceneSystem::UnloadNow(SceneOperation& operation)
{
	Scene* scene = FindLoaded(operation.sceneName);
	if (scene == nullptr || LoadedScenes().size() < 2)
	{
		const std::string reason = "Cannot unload scene '" + operation.sceneName + "': not loaded or the last one";
		Log::Error(reason);
		operation.Fail(reason);
		return;
	}
	operation.scene = scene;
	DestroyObjectsOf(*scene);
	Retire(*scene);
	operation.Complete();
}

void SceneSystem::DestroyObjectsOf(Scene& scene)
{
	// Rounds of id snapshots: destroy callbacks may create new roots here, and a root whose destruction is under
	// way stays listed until it is detached.
	for (;;)
	{
		std::vector<ObjectId> roots;
		for (Transform* root : scene.roots)
		{
			// Roots already being destroyed are left out; collected again in each round, they
			// could keep the snapshot from ever being empty.
			if (!root->Object().destroyed)
			{
				roots.push_back(root->Object().Id());
			}
		}
		if (roots.empty())
		{
			return;
		}
		// Resolved by id, since destroying one root may also destroy another one in the snapshot.
		for (ObjectId id : roots)
		{
			if (auto* root = static_cast<SceneObject*>(EngineObject::Resolve(id)))
			{
				engine.Objects().DestroyNow(*root);
			}
		}
	}
}

void SceneSystem::Retire(Scene& scene)
{
	scene.state = Scene::State::Unloaded;
	// The scene must be in loaded, because the iterator found here is dereferenced and erased
	// below.
	const auto found = std::find_if(loaded.begin(), loaded.end(),
	                                [&](const std::unique_ptr<Scene>& entry) { return entry.get() == &scene; });
	retired.push_back(std::move(*found));
	loaded.erase(found);
	if (active == &scene)
	{
		const std::vector<Scene*> remaining = LoadedScenes();
		// Falls back to the earliest loaded scene. It becomes null when a single-mode load retires
		// the last one, until Activate sets the new scene.
		active = remaining.empty() ? nullptr : remaining.front();
	}
}

Scene& SceneSystem::AddScene(std::unique_ptr<Scene> scene)
{
	loaded.push_back(std::move(scene));
	return *loaded.back();
}

bool SceneSystem::SetActiveScene(Scene& scene)
{
	if (!scene.IsLoaded() || scene.IsPersistent())
	{
		Log::Error("Cannot make scene '" + scene.Name() + "' active: it is not loaded or is the persistent scene");
		return false;
	}
	active = &scene;
	return true;
}

Scene& SceneSystem::PersistentScene()
{
	if (persistent == nullptr)
	{
		// The pointer stays valid when loaded grows: the vector moves its unique_ptrs, not the
		// scene they own.
		persistent =
			&AddScene(std::unique_ptr<Scene>(new Scene(engine.Objects(), "Persistent", -1, Scene::State::Loaded)));
		persistent->persistent = true;
	}
	return *persistent;
}

std::vector<Scene*> SceneSystem::LoadedScenes() const
{
	std::vector<Scene*> scenes;
	for (const std::unique_ptr<Scene>& scene : loaded)
	{
		if (!scene->persistent)
		{
			scenes.push_back(scene.get());
		}
	}
	return scenes;
}

Scene* SceneSystem::FindLoaded(std::string_view name) const
{
	// With duplicate names, the earliest loaded scene wins.
	for (const std::unique_ptr<Scene>& scene : loaded)
	{
		if (!scene->persistent && scene->Name() == name)
		{
			return scene.get();
		}
	}
	return nullptr;
}

void SceneSystem::KeepAcrossLoads(SceneObject& object)
{
	if (object.destroyed)
	{
		return;
	}
	if (object.Parent() != nullptr)
	{
		Log::Warning("KeepAcrossSceneLoads only works for root objects: " + object.FullPath());
		return;
	}
	Scene& target = PersistentScene();
	if (object.scene == &target)
	{
		return;
	}
	Transform& transform = object.GetTransform();
	transform.Detach();
	transform.AttachTo(nullptr, target);
	// The object may come from a scene that is still loading, so its activation is worked out anew
	// for the loaded scene it joins.
	engine.Objects().RefreshActivation(object);
}

void SceneSystem::VisitActiveObjects(ObjectVisitor visit, void* context) const
{
	for (const std::unique_ptr<Scene>& scene : loaded)
	{
		for (std::size_t i = 0; i < scene->roots.size(); ++i)
		{
			if (!VisitSubtree(scene->roots[i]->Object(), visit, context))
			{
				return;
			}
		}
	}
}

void SceneSystem::VisitActiveRoots(ObjectVisitor visit, void* context) const
{
	for (const std::unique_ptr<Scene>& scene : loaded)
	{
		for (Transform* root : scene->roots)
		{
			// An inactive root is skipped without calling visit and does not end the walk.
			if (root->Object().ActiveInHierarchy() && !visit(root->Object(), context))
			{
				return;
			}
		}
	}
}

void SceneSystem::DestroyAllObjects()
{
	// The size is read again each time, because a destroy callback may create the persistent
	// scene, which is appended to loaded.
	for (std::size_t i = 0; i < loaded.size(); ++i)
	{
		DestroyObjectsOf(*loaded[i]);
	}
	// Loads that were populated but not yet activated hold their objects in scenes outside loaded.
	for (const std::shared_ptr<SceneOperation>& operation : pending)
	{
		if (operation->staged != nullptr)
		{
			DestroyObjectsOf(*operation->staged);
		}
	}
}

int SceneSystem::FrameIndex() const
{
	return engine.Clocks().FrameCount();
}

int SceneSystem::RequestFrame() const
{
	// After frame 5 has ended, the counter reads 6; the stamp 5 lets the operation advance in
	// frame 6 already.
	return engine.InFrame() ? FrameIndex() : FrameIndex() - 1;
}

} // namespace platform::core::internal
