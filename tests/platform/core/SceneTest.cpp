/*
 * Checks the life of a scene: asynchronous load, activation, failure and unload, seen through
 * operation state and recorded component callbacks. The fixture installs a source that fills
 * scenes by name, and its components write to one log which the tests take and empty between
 * steps. A load fills its objects in one frame without waking them and activates them in the next.
 * The tests therefore step frame by frame and compare the log after each step, so the exact number
 * of steps matters.
 */
#include "platform/core/Scene.h"

#include "CoreTestSupport.h"
#include "platform/core/Handle.h"
#include "platform/core/ISceneSource.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/internal/ObjectWorld.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace platform::core::testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An empty component, needed because a routine is started on a component.
class Host : public Component
{
};

std::vector<std::string> SceneNames(const std::vector<Scene*>& scenes)
{
	std::vector<std::string> names;
	names.reserve(scenes.size());
	for (const Scene* scene : scenes)
	{
		names.push_back(scene->Name());
	}
	return names;
}

class Scenes : public CoreTest
{
protected:
	Scenes()
	{
		// The position in this list is the build index: Meta is 1 and Gameplay is 2. "Map" is left
		// out on purpose of the list, so it can be loaded by name only and reports index -1.
		SceneManager::SetBuildScenes({"Initial", "Meta", "Gameplay"});
		SceneManager::SetSceneSource(std::make_unique<FunctionSceneSource>(
			[this](std::string_view name, Scene& scene)
			{
				if (name == "Map")
				{
					SceneObject& root = scene.CreateObject("MapRoot");
					root.AddComponent<Recorder>(log, "r1");
					SceneObject::Create("MapChild", &root).AddComponent<Recorder>(log, "r2");
					return true;
				}
				if (name == "Meta")
				{
					// Unlike Map, this root is created without naming the scene. It still must not
					// wake until activation, which the single load test checks.
					SceneObject::Create("MetaRoot").AddComponent<Recorder>(log, "m");
					return true;
				}
				if (name == "Broken")
				{
					// The object exists before the exception is thrown, so the failed load has
					// something to clean up.
					scene.CreateObject("Half").AddComponent<Recorder>(log, "half");
					throw std::runtime_error("bad document");
				}
				if (name == "Gameplay")
				{
					// Creates an object and then falls through to the false below, so a refusal
					// after partial work is covered as well as a plain unknown name.
					scene.CreateObject("Partial").AddComponent<Recorder>(log, "partial");
				}
				return false;
			}));
	}
};

// The operation is taken by value, so the coroutine frame holds its own share while suspended. The
// log is a reference and must outlive the routine, which holds for the fixture's log.
Routine AwaitLoad(std::shared_ptr<SceneOperation> load, CallLog& log)
{
	co_await load;
	log.Add(load->Succeeded() ? "routine.loaded" : "routine.failed");
}

TEST_F(Scenes, AnAdditiveLoadSpreadsOverFramesAndCompletesBeforeItsObjectsStart)
{
	const std::shared_ptr<SceneOperation> load = SceneManager::LoadSceneAsync("Map", LoadSceneMode::Additive);
	load->OnCompleted([this](AsyncOperation&) { log.Add("completed"); });
	SceneObject::Create("Waiter").AddComponent<Host>().StartRoutine(AwaitLoad(load, log));
	EXPECT_FALSE(load->IsDone());
	EXPECT_EQ(load->Progress(), 0.0f);

	// The first frame runs the source and stops at 0.9. MapRoot exists by now but can't be found,
	// and the scene doesn't count as loaded yet.
	app.Step();
	EXPECT_FALSE(load->IsDone());
	EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
	EXPECT_THAT(log.Take(), IsEmpty()) << "populated objects do not wake before activation";
	EXPECT_EQ(SceneObject::Find("MapRoot"), nullptr);
	EXPECT_EQ(SceneManager::SceneCount(), 1);

	app.Step();
	EXPECT_TRUE(load->Succeeded());
	EXPECT_EQ(load->Progress(), 1.0f);
	// One activation frame in full. Each object wakes and is enabled before the next one, then the
	// completion callback runs, then the starts and updates. The waiting routine resumes between
	// Update and LateUpdate.
	EXPECT_THAT(log.Take(),
	            ElementsAre("r1.Awake", "r1.OnEnable", "r2.Awake", "r2.OnEnable", "completed", "r1.Start", "r2.Start",
	                        "r1.Update", "r2.Update", "routine.loaded", "r1.LateUpdate", "r2.LateUpdate"));
	EXPECT_THAT(SceneNames(SceneManager::LoadedScenes()), ElementsAre("Untitled", "Map"));
	EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Untitled") << "additive loads leave the active scene";
	ASSERT_NE(load->GetScene(), nullptr);
	EXPECT_EQ(load->GetScene()->BuildIndex(), -1) << "map scenes are outside the build table";
	EXPECT_EQ(SceneObject::Find("MapChild")->GetScene().Name(), "Map");
}

TEST_F(Scenes, ASingleLoadDestroysObjectsNotKeptAndRestartsTimeSinceLevelLoad)
{
	SceneObject& old = SceneObject::Create("Old");
	old.AddComponent<Recorder>(log, "old");
	SceneObject& kept = SceneObject::Create("Kept");
	kept.AddComponent<Recorder>(log, "kept");
	EngineObject::KeepAcrossSceneLoads(kept);
	SceneObject& notARoot = SceneObject::Create("NotARoot", &old);
	// NotARoot is a child of Old, so the request is refused with a warning. Only root objects can
	// be kept.
	EngineObject::KeepAcrossSceneLoads(notARoot);
	EXPECT_TRUE(logs.Contains(LogLevel::Warning, "only works for root objects: Old/NotARoot"));
	SceneObject& persistent = SceneObject::CreatePersistent("Direct");
	const Handle<SceneObject> oldHandle = old;
	for (int frame = 0; frame < 4; ++frame)
	{
		app.Step(0.25);
	}
	EXPECT_FLOAT_EQ(Time::TimeSinceLevelLoad(), 1.0f);
	log.Take();

	// Index 1 is Meta. The next frame just fills it, so the old objects still get a normal update;
	// the swap happens in the frame after.
	const auto load = SceneManager::LoadSceneAsync(1, LoadSceneMode::Single);
	app.Step(0.25);
	EXPECT_THAT(log.Take(), ElementsAre("old.Update", "kept.Update", "old.LateUpdate", "kept.LateUpdate"));
	app.Step(0.25);
	// The old object is destroyed before the new one wakes. Kept updates ahead of the new object
	// and gets no disable or enable calls from being carried over.
	EXPECT_THAT(log.Take(), ElementsAre("old.OnDisable", "old.OnDestroy", "m.Awake", "m.OnEnable", "m.Start",
	                                    "kept.Update", "m.Update", "kept.LateUpdate", "m.LateUpdate"));
	EXPECT_EQ(oldHandle, nullptr);
	EXPECT_EQ(kept.GetScene().Name(), "Persistent");
	EXPECT_TRUE(kept.GetScene().IsPersistent());
	EXPECT_EQ(&persistent.GetScene(), &kept.GetScene());
	EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Meta");
	EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
	EXPECT_THAT(SceneNames(SceneManager::LoadedScenes()), ElementsAre("Meta"));
	// The activation frame itself counts, hence 0.25 and not 0. Game time isn't reset: six frames
	// of 0.25 give 1.5.
	EXPECT_FLOAT_EQ(Time::TimeSinceLevelLoad(), 0.25f) << "restarted in the activation frame";
	EXPECT_FLOAT_EQ(Time::GameTime(), 1.5f);

	SceneManager::LoadSceneAsync("Map", LoadSceneMode::Additive);
	app.Step(0.25);
	app.Step(0.25);
	// Two more frames of 0.25 on top of 0.25 give 0.75, although a scene was loaded in between.
	EXPECT_FLOAT_EQ(Time::TimeSinceLevelLoad(), 0.75f) << "additive loads leave it alone";
}

TEST_F(Scenes, AFailedLoadLogsAnErrorAndLeavesNoObjects)
{
	const struct
	{
		const char* Name;
		std::function<std::shared_ptr<SceneOperation>()> Request;
		// A build index outside the table is rejected during the request. The other cases fail
		// only once the source has run in a later frame.
		bool FailsAtOnce;
		const char* Logged;
	} cases[] = {
		{"index outside the table", [] { return SceneManager::LoadSceneAsync(7, LoadSceneMode::Single); }, true,
	     "build index 7"},
		{"unknown name", [] { return SceneManager::LoadSceneAsync("Nowhere", LoadSceneMode::Additive); }, false,
	     "'Nowhere' could not be loaded"},
		{"listed but without content", [] { return SceneManager::LoadSceneAsync(2, LoadSceneMode::Single); }, false,
	     "'Gameplay' could not be loaded"},
		{"throwing source", [] { return SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive); }, false,
	     "bad document"},
	};
	// The baseline for the leak check: after each failed load the object count must be back at
	// this value, even where the source had already created objects.
	const std::size_t objectsBefore = app.GetEngine().Objects().ObjectCount();
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.Name);
		logs.Clear();
		const std::shared_ptr<SceneOperation> load = test.Request();
		bool completed = false;
		// For the first case the operation is already done at this point, so a callback added late
		// must still be run.
		load->OnCompleted([&](AsyncOperation&) { completed = true; });
		EXPECT_EQ(load->IsDone(), test.FailsAtOnce);
		app.Step();
		app.Step();
		EXPECT_TRUE(completed);
		EXPECT_TRUE(load->IsDone());
		EXPECT_FALSE(load->Succeeded());
		EXPECT_FALSE(load->Error().empty());
		EXPECT_EQ(load->GetScene(), nullptr);
		EXPECT_TRUE(logs.Contains(LogLevel::Error, test.Logged));
		EXPECT_THAT(log.Take(), IsEmpty()) << "nothing of a failed scene wakes";
		EXPECT_EQ(app.GetEngine().Objects().ObjectCount(), objectsBefore);
		EXPECT_THAT(SceneNames(SceneManager::LoadedScenes()), ElementsAre("Untitled"));
	}
}

TEST_F(Scenes, ActivationCanBeHeldBackAtNinetyPercent)
{
	const auto load = SceneManager::LoadSceneAsync("Map", LoadSceneMode::Additive);
	load->SetAllowSceneActivation(false);
	// Without the hold two frames would do. Four show that the load waits at 0.9 for as long as
	// activation is not allowed.
	for (int frame = 0; frame < 4; ++frame)
	{
		app.Step();
	}
	EXPECT_FALSE(load->IsDone());
	EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
	EXPECT_THAT(log.Take(), IsEmpty());

	load->SetAllowSceneActivation(true);
	// The objects are already in place, so a single frame after the release completes the load.
	app.Step();
	EXPECT_TRUE(load->Succeeded());
	EXPECT_EQ(log.Take().front(), "r1.Awake");
}

TEST_F(Scenes, UnloadingDestroysTheSceneObjectsAndMovesTheActiveScene)
{
	const auto load = SceneManager::LoadSceneAsync("Map", LoadSceneMode::Additive);
	ASSERT_TRUE(app.StepUntil([&] { return load->IsDone(); }, 5));
	// This reference is used again after the unload, so the Scene must stay valid as an object
	// even when it is no longer loaded.
	Scene& map = *SceneManager::GetSceneByName("Map");
	ASSERT_TRUE(SceneManager::SetActiveScene(map));
	log.Take();

	EXPECT_TRUE(SceneManager::UnloadSceneAsync("Nowhere")->IsDone());
	EXPECT_TRUE(logs.Contains(LogLevel::Error, "no loaded scene has that name"));
	const auto unload = SceneManager::UnloadSceneAsync("Map");
	EXPECT_FALSE(unload->IsDone());
	app.Step();
	EXPECT_TRUE(unload->Succeeded());
	// Disabling runs from parent to child, destruction from child to parent.
	EXPECT_THAT(log.Take(), ElementsAre("r1.OnDisable", "r2.OnDisable", "r2.OnDestroy", "r1.OnDestroy"));
	EXPECT_FALSE(map.IsLoaded());
	// An unloaded scene can't become active. The role has passed to the scene that is still
	// loaded.
	EXPECT_FALSE(SceneManager::SetActiveScene(map));
	EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Untitled");
	EXPECT_THAT(SceneNames(SceneManager::LoadedScenes()), ElementsAre("Untitled"));

	// At least one scene has to stay loaded, so this request is finished at once and unsuccessful.
	const auto last = SceneManager::UnloadSceneAsync("Untitled");
	EXPECT_TRUE(last->IsDone());
	EXPECT_FALSE(last->Succeeded()) << "the last loaded scene stays";
}

} // namespace
} // namespace platform::core::testing
