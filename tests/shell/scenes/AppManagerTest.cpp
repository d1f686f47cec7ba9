/*
 * Boots a scene switcher in a headless app, drives it through real scene loads, and checks which
 * scene ends up open and which controller callbacks ran, in order. The fixture writes three small
 * JSON scenes into a scratch directory, opens the first, adds the switcher and steps frames until
 * it is idle. The recording controllers append to one static list, which outlives the scenes and
 * so shows the order across a switch. That list, the root container and the resource root are
 * process-wide, so the fixture resets them around its tests. The last test has no fixture and
 * loads the shipped meta and gameplay scenes.
 */
#include "shell/scenes/AppManager.h"

#include "libs/utils/D.h"
#include "match/ai/noise/EnvironmentManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/WorldComponentTypes.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderDocumentTypes.h"
#include "shell/core/ContainerHolder.h"
#include "shell/core/SceneController.h"
#include "shell/raid/GameplaySceneJoin.h"
#include "platform/ui/UISystem.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/framework/toolkit/Window.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/SceneLoadingWindow.h"
#include "ui/meta/Transition.h"
#include "ui/meta/daily/DailyTypes.h"
#include "ui/meta/mainmenu/MainMenuTypes.h"
#include "ui/meta/mercs/MercsTypes.h"
#include "ui/meta/radiation/RadiationTypes.h"
#include "ui/meta/rateus/RateUsTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

/// What the controllers heard, across scenes: "<scene>:<callback>".
std::vector<std::string>& Heard()
{
	static std::vector<std::string> heard;
	return heard;
}

/// A controller that records its callbacks and ends its load with the status named in its document.
class RecordingController final : public SceneController
{
public:
	// An int, as the scene document writes it; LoadRoutine casts it back to SceneLoadStatus.
	int endStatus = static_cast<int>(SceneLoadStatus::Success);

	void OnLoadSucceded() override { Record("succeeded"); }
	void OnLoadFailed() override { Record("failed"); }
	void OnUnloaded() override { Record("unloaded"); }

protected:
	platform::core::Routine LoadRoutine() override
	{
		// Suspends for a frame before the status is set, so that the load cannot finish within the
		// call that starts it. Boot expects to find the switcher still loading one step after it
		// was added. With InProgress as endStatus the routine ends here without a final status.
		co_await platform::core::WaitFrame{};
		SetLoadStatus(static_cast<SceneLoadStatus>(endStatus));
	}

private:
	// The name is read from the controller's own scene at the moment of the call, so "unloaded" is
	// listed under the scene that goes away, whichever scene is loaded next.
	void Record(const char* callback) { Heard().push_back(Object().GetScene().Name() + ":" + callback); }
};

/// A window animator whose show animation runs until the test ends it.
class HeldShowAnimator final : public OlvernLib::UI::WindowAnimator
{
public:
	// Static because the animator is built from the window's document and the test holds no
	// pointer to it. The value stays as last set, also across tests, so a test that sets it to
	// true has to set it back.
	static inline bool animatingShow = false;

	bool IsAnimatingShow() const override { return animatingShow; }
	void AnimateShow() override {}
	bool IsAnimatingHide() const override { return false; }
	void AnimateHide() override {}
};

/// Three scenes named by the test, each with a recording controller of a given end status (or none).
class AppManagerTest : public ::testing::Test
{
protected:
	AppManagerTest()
	{
		// A function-local static runs the lambda once per process, however many tests construct
		// the fixture.
		static const bool registered = []
		{
			// The first name is the one WriteScene puts in the "type" field of its documents, and
			// the field binding fills endStatus from the same object.
			platform::core::DocumentTypes::RegisterComponent<RecordingController>("RecordingController",
			                                                                      "Zarnok.RecordingController")
				.Field("endStatus", &RecordingController::endStatus);
			return true;
		}();
		(void)registered;
		// Drops what an earlier test registered; otherwise the new switcher could find that test's
		// flow controller when it starts.
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
		Heard().clear();
		platform::core::Resources::SetRoot(scratch.Path());
		platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	}
	~AppManagerTest() override
	{
		// This body runs before the members are destroyed, so the root no longer points into the
		// scratch directory when that goes, and the old container is released while the app still
		// exists.
		platform::core::Resources::SetRoot(previousRoot);
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
	}

	/// A scene whose controller ends with status; status -1: no controller.
	void WriteScene(const std::string& name, int status) const
	{
		std::filesystem::create_directories(scratch.Path() / "Scenes");
		// Any negative status leaves the components out. For "TestGameplay" and -1 the document is
		// {"objects": [{"name": "TestGameplay"}]}; otherwise a components array with one
		// RecordingController follows the name.
		const std::string components =
			status < 0 ? "" : R"(, "components": [{"type": "RecordingController", "endStatus": )" +
			                      std::to_string(status) + "}]";
		platform::core::ScratchDirectory::WriteFile(scratch.Path() / "Scenes" / (name + ".json"),
		                                            R"({"objects": [{"name": ")" + name + R"(")" + components + "}]}");
	}

	/// Opens the initial scene, adds the switcher and runs frames until it is idle.
	AppManager& Boot(int initialStatus, int metaStatus, int gameplayStatus)
	{
		WriteScene("TestInitial", initialStatus);
		WriteScene("TestMeta", metaStatus);
		WriteScene("TestGameplay", gameplayStatus);
		// The position in this list is the build index, so the order must match
		// AppManager::BuildIndexes: 0 initial, 1 meta, 2 gameplay.
		platform::core::SceneManager::SetBuildScenes({"TestInitial", "TestMeta", "TestGameplay"});
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		// Lets the initial scene open before the switcher is made, so that the switcher starts
		// with a scene already there, as its first load runs on that scene's controller.
		app.Step();
		AppManager& manager = platform::core::SceneObject::CreatePersistent("AppManager").AddComponent<AppManager>();
		app.Step();
		EXPECT_TRUE(manager.IsLoading()) << "the initial scene's load runs";
		// EXPECT and not ASSERT, since GoogleTest's fatal macros return without a value and this
		// function has to return a reference. A failed boot is therefore recorded and the test
		// goes on.
		EXPECT_TRUE(WaitIdle(manager));
		return manager;
	}

	/// A flow controller in the root container, for the switcher to find when it starts; with gui, over a screen
	/// manager whose scene-loading window carries a HeldShowAnimator.
	UI::FlowController& AddFlowController(bool withGui)
	{
		auto& flow = platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<UI::FlowController>();
		if (withGui)
		{
			static const bool registered = []
			{
				// The types have to be known before the window's document is read, since it names
				// SceneLoadingWindow and HeldShowAnimator as its components.
				UI::RegisterFrameworkTypes();
				UI::SceneLoadingWindow::RegisterTypes();
				platform::core::DocumentTypes::RegisterComponent<HeldShowAnimator>("HeldShowAnimator",
				                                                                   "Zarnok.HeldShowAnimator");
				return true;
			}();
			(void)registered;
			std::filesystem::create_directories(scratch.Path() / "Screens");
			platform::core::ScratchDirectory::WriteFile(
				scratch.Path() / "Screens" / "SceneLoadingWindow.json",
				R"({"objects": [{"name": "SceneLoadingWindow", "rect": {"sizeDelta": [400, 300]}, "components": [)"
				R"({"type": "SceneLoadingWindow"}, {"type": "HeldShowAnimator"}]}]})");
			auto& gui = platform::core::SceneObject::CreatePersistent("ZarnokGui").AddComponent<UI::ZarnokGui>();
			// The aliasing constructor over an empty owner gives a shared_ptr that points at gui
			// but owns nothing. The component belongs to its scene object, so a normal shared_ptr
			// would delete it a second time.
			flow.SetServices(std::shared_ptr<UI::IGui>(std::shared_ptr<UI::IGui>{}, &gui), nullptr, nullptr);
		}
		DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<UI::FlowController>(
			platform::core::Handle<UI::FlowController>(&flow));
		return flow;
	}

	bool WaitIdle(const AppManager& manager)
	{
		// The limit makes a switcher that stays busy fail the test instead of hanging it; the
		// result is false then, so callers have to check it.
		return app.StepUntil([&manager] { return !manager.IsLoading(); }, 30);
	}

	static int ActiveScene() { return platform::core::SceneManager::GetActiveScene().BuildIndex(); }

	// Read by the member initialiser, and so before the constructor's body changes the root. The
	// order below matters as well: members go in reverse, so ui and app are destroyed while
	// scratch still exists.
	std::filesystem::path previousRoot = platform::core::Resources::Root();
	platform::core::ScratchDirectory scratch;
	platform::core::HeadlessApp app;
	platform::ui::UISystem ui;
};

constexpr int Success = static_cast<int>(SceneLoadStatus::Success);
constexpr int Fail = static_cast<int>(SceneLoadStatus::Fail);
// A controller whose routine ends while its status still says that the load is in progress.
constexpr int Stuck = static_cast<int>(SceneLoadStatus::InProgress);
// Not a load status: WriteScene takes a negative number to mean a scene without a controller.
constexpr int NoController = -1;

TEST_F(AppManagerTest, SwitchesUnloadTheOpenSceneAndCallTheNewControllerByItsStatus)
{
	// Three different ends in one run: the initial scene keeps InProgress and is still told that
	// it succeeded, meta succeeds, and gameplay fails and is told so.
	AppManager& manager = Boot(Stuck, Success, Fail);
	EXPECT_EQ(Heard(), (std::vector<std::string>{"TestInitial:succeeded"})) << "the initial scene whatever its status";
	EXPECT_FALSE(manager.IsInBattle());

	manager.GoToMeta();
	EXPECT_TRUE(manager.IsLoading());
	ASSERT_TRUE(WaitIdle(manager));
	EXPECT_EQ(ActiveScene(), AppManager::BuildIndexes::Meta);
	manager.GoToGameplay();
	ASSERT_TRUE(WaitIdle(manager));
	EXPECT_EQ(ActiveScene(), AppManager::BuildIndexes::Gameplay);
	EXPECT_FALSE(manager.IsInBattle()) << "the controller of scene 2 is no GameplaySceneController";
	// The old scene's "unloaded" comes before the new controller hears its result. TestGameplay
	// has no "unloaded" entry because it is still open.
	EXPECT_EQ(Heard(), (std::vector<std::string>{"TestInitial:succeeded", "TestInitial:unloaded", "TestMeta:succeeded",
	                                             "TestMeta:unloaded", "TestGameplay:failed"}));
}

TEST_F(AppManagerTest, InBattleWhileTheActiveControllerIsTheGameplaySceneController)
{
	// The gameplay document written below names a component of these types, so they have to be
	// registered before the switch loads it.
	RegisterWorldComponentTypes();
	Zarnok::RegisterNoiseComponentTypes();
	AppManager& manager = Boot(Success, Success, Success);
	// Replaces the gameplay scene that Boot wrote. This works after the boot because the document
	// is read when the switch to gameplay loads it.
	platform::core::ScratchDirectory::WriteFile(scratch.Path() / "Scenes" / "TestGameplay.json",
	                                            R"({"objects": [{"name": "Raid", "components": [)"
	                                            R"({"type": "GameplaySceneController"}]}]})");
	manager.GoToMeta();
	ASSERT_TRUE(WaitIdle(manager));
	EXPECT_FALSE(manager.IsInBattle());
	platform::core::LogCapture log;
	manager.GoToGameplay();
	ASSERT_TRUE(WaitIdle(manager));
	ASSERT_NE(dynamic_cast<GameplaySceneController*>(manager.ActiveSceneController()), nullptr);
	// The raid has no connection here and logs an error, yet the switcher reports a battle: the
	// type of the active controller decides, not whether the raid could be joined.
	EXPECT_TRUE(manager.IsInBattle());
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "no raid connection")) << "no raid link in this test";
}

TEST_F(AppManagerTest, AControllerLeftInProgressGetsNoCallbackYetTheSwitcherIsIdle)
{
	AppManager& manager = Boot(Success, Stuck, Success);
	manager.GoToMeta();
	ASSERT_TRUE(WaitIdle(manager));
	// TestMeta has no entry at all: a status left at InProgress leads to neither the success nor
	// the failure callback, and the switcher still becomes free for the next switch.
	EXPECT_EQ(Heard(), (std::vector<std::string>{"TestInitial:succeeded", "TestInitial:unloaded"}));
	manager.GoToGameplay();
	EXPECT_TRUE(WaitIdle(manager));
	EXPECT_EQ(ActiveScene(), AppManager::BuildIndexes::Gameplay);
}

TEST_F(AppManagerTest, TheOpenSceneOrASwitchInProgressRefusesAnotherSwitch)
{
	AppManager& manager = Boot(Success, Success, Success);
	manager.GoToMeta();
	// No frame was stepped since GoToMeta, so the switcher has to mark itself busy within that
	// call, and the refusal is thrown straight out of this one.
	EXPECT_THROW(manager.GoToGameplay(), D::AssertionFailedException) << "a switch runs";
	ASSERT_TRUE(WaitIdle(manager));
	EXPECT_EQ(ActiveScene(), AppManager::BuildIndexes::Meta) << "the running switch went on";
	// Caught by hand instead of with EXPECT_THROW because the message is checked too; ADD_FAILURE
	// covers the path on which nothing is thrown. The '1' in the message is the build index of the
	// meta scene.
	try
	{
		manager.GoToMeta();
		ADD_FAILURE() << "the meta scene is open";
	}
	catch (const D::AssertionFailedException& error)
	{
		EXPECT_NE(std::string(error.what()).find("Scene '1' already loaded."), std::string::npos) << error.what();
	}
	// A refused switch must not leave the switcher busy, or later switches would be refused as
	// well.
	EXPECT_FALSE(manager.IsLoading());
}

TEST_F(AppManagerTest, GoingToTheOpenSceneClosesTheScreensBeforeItIsRefused)
{
	// Added before Boot because the switcher looks for the flow controller when it starts.
	UI::FlowController& flow = AddFlowController(false);
	AppManager& manager = Boot(Success, Success, Success);
	manager.GoToMeta();
	ASSERT_TRUE(WaitIdle(manager));
	// Moves the flow away from the main menu, so that the ToMainMenu state seen after the refusal
	// can only come from the refused call.
	flow.GoToEquipment();
	ASSERT_EQ(flow.Current()->Name(), "ToEquipment");
	try
	{
		manager.GoToMeta();
		ADD_FAILURE() << "the meta scene is open";
	}
	catch (const D::AssertionFailedException& error)
	{
		EXPECT_NE(std::string(error.what()).find("Scene '1' already loaded."), std::string::npos) << error.what();
	}
	ASSERT_NE(flow.Current(), nullptr);
	EXPECT_EQ(flow.Current()->Name(), "ToMainMenu") << "the match screens were closed first";
	EXPECT_FALSE(manager.IsLoading());
}

TEST_F(AppManagerTest, TheOpenSceneUnloadsOnlyOnceTheLoadingWindowsShowAnimationEnded)
{
	AddFlowController(true);
	AppManager& manager = Boot(Success, Success, Success);
	// Set after Boot, so that nothing during the boot can wait for the held animation.
	HeldShowAnimator::animatingShow = true;
	manager.GoToMeta();
	// Several frames, so that an unload that merely came a frame or two late would still be seen
	// as wrong.
	for (int frame = 0; frame < 5; ++frame)
	{
		app.Step();
	}
	EXPECT_EQ(Heard(), (std::vector<std::string>{"TestInitial:succeeded"})) << "no unload while the show animates";
	EXPECT_EQ(ActiveScene(), AppManager::BuildIndexes::Initial);
	EXPECT_TRUE(manager.IsLoading());

	HeldShowAnimator::animatingShow = false;
	ASSERT_TRUE(WaitIdle(manager));
	EXPECT_EQ(ActiveScene(), AppManager::BuildIndexes::Meta);
	EXPECT_EQ(Heard(),
	          (std::vector<std::string>{"TestInitial:succeeded", "TestInitial:unloaded", "TestMeta:succeeded"}));
}

TEST_F(AppManagerTest, ASceneWithoutAControllerFallsBackToMetaAndLeavesSwitchingFree)
{
	AppManager& manager = Boot(Success, Success, NoController);
	manager.GoToMeta();
	ASSERT_TRUE(WaitIdle(manager));
	platform::core::LogCapture log;
	manager.GoToGameplay();
	ASSERT_TRUE(app.StepUntil([] { return ActiveScene() == AppManager::BuildIndexes::Meta; }, 30));
	ASSERT_TRUE(WaitIdle(manager));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error,
	                         "Missing instance of 'SceneController' at scene index '2'!"));
	// The switch to gameplay first adds "TestMeta:unloaded", and TestGameplay adds nothing because
	// it has no controller. The last entry can therefore be "TestMeta:succeeded" only if meta was
	// loaded a second time.
	EXPECT_EQ(Heard().back(), "TestMeta:succeeded") << "back on the meta scene, loaded again";
	EXPECT_FALSE(manager.IsInBattle());
}

TEST_F(AppManagerTest, ATutorialReloadLoadsMetaAgainThenStartsTheTutorialRaidAndRefusesOtherSwitches)
{
	AppManager& manager = Boot(Success, Success, Success);
	manager.GoToMeta();
	ASSERT_TRUE(WaitIdle(manager));
	// Leaves just the reload's own callbacks in the list for the comparison below.
	Heard().clear();
	int tutorialRuns = 0;
	// One number checks both the count and the moment: a call on an idle switcher adds 1, a call
	// while it loads adds 100. So 1 means one call at the right time, 2 a repeated call, and 100 a
	// call made too early.
	manager.SetTutorialMatchmaking([&] { tutorialRuns += manager.IsLoading() ? 100 : 1; });

	manager.ReloadGameplayTutorial();
	EXPECT_TRUE(manager.IsLoading());
	EXPECT_THROW(manager.GoToGameplay(), D::AssertionFailedException) << "the reload is a switch";
	EXPECT_THROW(manager.ReloadGameplayTutorial(), D::AssertionFailedException);
	ASSERT_TRUE(WaitIdle(manager));
	EXPECT_EQ(ActiveScene(), AppManager::BuildIndexes::Meta);
	// Unlike GoToMeta, the reload is accepted while meta is open, and it unloads the scene before
	// loading it again.
	EXPECT_EQ(Heard(), (std::vector<std::string>{"TestMeta:unloaded", "TestMeta:succeeded"}));
	EXPECT_EQ(tutorialRuns, 1) << "once, after the meta scene loaded and the switcher is idle";
}

TEST_F(AppManagerTest, WithoutATutorialMatchmakingAReloadStaysInMeta)
{
	AppManager& manager = Boot(Success, Success, Success);
	manager.GoToMeta();
	ASSERT_TRUE(WaitIdle(manager));
	platform::core::LogCapture log;
	manager.ReloadGameplayTutorial();
	ASSERT_TRUE(WaitIdle(manager));
	EXPECT_EQ(ActiveScene(), AppManager::BuildIndexes::Meta);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "tutorial raid cannot be started"));
	manager.GoToGameplay();
	EXPECT_TRUE(WaitIdle(manager)) << "switching stays free";
}

// The initial scene holds the game's start-up component; the start-up tests load it.
TEST(ShippedScenes, MetaAndGameplayLoadCleanlyWithOneSceneController)
{
	platform::core::HeadlessApp app;
	// The shipped scenes are checked for warnings as well as errors, so the component types they
	// use are registered before the first load.
	SceneController::RegisterTypes();
	RegisterWorldComponentTypes();
	Zarnok::RegisterNoiseComponentTypes();
	GameplaySceneJoin::RegisterTypes();
	platform::render::RegisterRenderComponentTypes();
	UI::RegisterMainMenuTypes();
	UI::RegisterDailyTypes();
	UI::RegisterMercsTypes();
	UI::RegisterRadiationTypes();
	UI::RegisterRateUsTypes();
	const std::filesystem::path previousRoot = platform::core::Resources::Root();
	// Without the variable the data is looked for under the working directory, as "./data".
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	platform::core::Resources::SetRoot(std::filesystem::path(source != nullptr ? source : ".") / "data");
	platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	for (const char* name : {"Meta", "Gameplay"})
	{
		// A new capture for each scene, so that a message is counted against the scene that caused
		// it.
		platform::core::LogCapture log;
		const std::shared_ptr<platform::core::SceneOperation> operation =
			platform::core::SceneManager::LoadSceneAsync(name, platform::core::LoadSceneMode::Single);
		app.StepUntil([&operation] { return operation->IsDone(); }, 5);
		EXPECT_TRUE(operation->Succeeded()) << name << ": " << operation->Error();
		EXPECT_EQ(log.Count(platform::core::LogLevel::Error) + log.Count(platform::core::LogLevel::Warning), 0u)
			<< name;
		ASSERT_NE(operation->GetScene(), nullptr);
		// The search covers the whole engine and not one scene, so for Gameplay the count of 1
		// also shows that Meta's controller went away with its scene.
		EXPECT_EQ(platform::core::EngineObject::FindObjectsOfType<SceneController>().size(), 1u) << name;
	}
	platform::core::Resources::SetRoot(previousRoot);
}

} // namespace
} // namespace Zarnok
