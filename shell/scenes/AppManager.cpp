/*
 * Switches the application between its scenes, one switch at a time, guarded by the loading flag.
 * A switch closes the open screens, shows the loading window, unloads the leaving controller and
 * loads the target scene, then finds the new controller and waits for its own load. These steps
 * run in a coroutine, so the controller and the window are looked up again after waits in which
 * they may have been destroyed. The tutorial reload runs the same routine towards the meta scene
 * and then hands over to a matchmaking callback.
 */
#include "shell/scenes/AppManager.h"

#include "libs/utils/D.h"
#include "match/world/GameplaySceneController.h"
#include "platform/core/Application.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Format.h"
#include "shell/app_services/LoadingTelemetryManager.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "shell/core/SceneController.h"
#include "ui/framework/IGui.h"
#include "ui/framework/toolkit/Window.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/SceneLoadingWindow.h"

#include <string>

namespace Zarnok
{
namespace
{

/// The codes the flow controller's CloseAll takes for the scene about to load.
constexpr int CloseForMatch = 1;
constexpr int CloseForMeta = 2;
/// The loading bar once the open scene has unloaded, and once the next one has opened.
constexpr float UnloadedProgress = 0.3f;
// The bar reads 0.3 after the unload, 0.7 with the new scene open and 1.0 once its controller has
// loaded, so the last 0.3 stands for the controller's Load.
constexpr float SceneOpenProgress = 0.7f;

SceneController* FindSceneController()
{
	return platform::core::EngineObject::FindObjectOfType<SceneController>();
}

} // namespace

AppManager::AppManager() = default;
AppManager::~AppManager() = default;

void AppManager::Awake()
{
	platform::core::Application::Current().SetSleepTimeout(platform::core::Application::SleepTimeoutNeverSleep);
	// A scene load in Single mode would otherwise destroy this object together with the routine
	// that is carrying out the switch.
	platform::core::EngineObject::KeepAcrossSceneLoads(Object());
}

void AppManager::Start()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	flow = container.Resolve<UI::FlowController>();
	telemetry = container.Resolve<LoadingTelemetryManager>();
	// Set before the routine starts, so that a switch asked for during the first scene's load
	// trips the assertion.
	loading = true;
	StartRoutine(InitialSceneRoutine());
}

bool AppManager::IsInBattle() const
{
	return dynamic_cast<const GameplaySceneController*>(activeSceneController.Get()) != nullptr;
}

bool AppManager::IsRaidOver() const
{
	// With no active controller the cast gives null, and the answer is false: a raid counts as
	// over just while its own controller is still the active one.
	const auto* raid = dynamic_cast<const GameplaySceneController*>(activeSceneController.Get());
	return raid != nullptr && raid->MatchEnded();
}

void AppManager::GoToGameplay()
{
	if (flow != nullptr)
	{
		flow->CloseAll(CloseForMatch);
	}
	LoadScene(BuildIndexes::Gameplay);
}

void AppManager::GoToMeta()
{
	if (flow != nullptr)
	{
		flow->CloseAll(CloseForMeta);
	}
	LoadScene(BuildIndexes::Meta);
}

void AppManager::LeaveRaid()
{
	// During a raid the controller decides how to leave, and no scene load is started from here.
	if (auto* raid = dynamic_cast<GameplaySceneController*>(activeSceneController.Get()))
	{
		raid->LeaveMatch();
		return;
	}
	GoToMeta();
}

void AppManager::ReloadGameplayTutorial()
{
	D::Assert(!loading, AlreadyRunningMessage);
	if (flow != nullptr)
	{
		flow->CloseAll(CloseForMeta);
	}
	loading = true;
	StartRoutine(ReloadTutorialRoutine());
}

void AppManager::ShowTutorialRaidUnavailable() const
{
	const std::shared_ptr<UI::IGui> gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<UI::IGui>();
	if (gui == nullptr)
	{
		return;
	}
	UI::GenericMessageBoxDef box;
	box.Caption = FailedRaidCaption;
	box.Description = FailedRaidDescription;
	box.ButtonALabel = FailedRaidButton;
	box.CantClose = true;
	gui->Show(box);
}

void AppManager::CheckCanLoad(int targetIndex) const
{
	// Callers must run this check before they set loading, or the second assertion would trip on
	// their own flag.
	D::Assert(platform::core::SceneManager::GetActiveScene().BuildIndex() != targetIndex,
	          platform::runtime::Format(AlreadyLoadedMessage, targetIndex));
	D::Assert(!loading, AlreadyRunningMessage);
}

void AppManager::LoadScene(int targetIndex)
{
	CheckCanLoad(targetIndex);
	loading = true;
	StartRoutine(SceneLoadRoutine(targetIndex, true));
}

UI::SceneLoadingWindow* AppManager::ShowSceneLoading(bool isShowing)
{
	// Without a flow controller, or with a window of another type, the stored window becomes null.
	// SetProgress then does nothing and the animation check answers false, so a switch still runs
	// without screens.
	loadingWindow = flow != nullptr ? dynamic_cast<UI::SceneLoadingWindow*>(flow->ShowSceneLoading(isShowing))
	                                : nullptr;
	return loadingWindow.Get();
}

bool AppManager::IsLoadingWindowAnimatingShow() const
{
	const UI::SceneLoadingWindow* window = loadingWindow.Get();
	const auto* animator =
		window != nullptr ? window->Object().GetComponent<OlvernLib::UI::WindowAnimator>() : nullptr;
	return animator != nullptr && animator->IsAnimatingShow();
}

void AppManager::SetProgress(float progress) const
{
	if (UI::SceneLoadingWindow* window = loadingWindow.Get())
	{
		window->SetProgress(progress);
	}
}

platform::core::Routine AppManager::InitialSceneRoutine()
{
	ShowSceneLoading(true);
	activeSceneController = FindSceneController();
	if (SceneController* controller = activeSceneController.Get())
	{
		co_await platform::core::WaitRoutine{controller->Load()};
	}
	ShowSceneLoading(false);
	// Cleared before the callback, so that the controller can start a switch from inside it.
	loading = false;
	if (SceneController* controller = activeSceneController.Get())
	{
		controller->OnLoadSucceded();
	}
}

platform::core::Routine AppManager::ReloadTutorialRoutine()
{
	// Passing false leaves loading set when the inner routine ends, so no other switch can begin
	// before this routine clears the flag itself.
	co_await platform::core::WaitRoutine{StartRoutine(SceneLoadRoutine(BuildIndexes::Meta, false))};
	loading = false;
	if (tutorialMatchmaking)
	{
		// The inner routine has hidden the window, so it is shown again for the matchmaking. With
		// loading already false, the callback can lead to GoToGameplay without tripping the
		// assertion.
		ShowSceneLoading(true);
		tutorialMatchmaking();
		co_return;
	}
	platform::core::Log::Warning("The tutorial raid cannot be started: the player stays in the meta scene");
	ShowTutorialRaidUnavailable();
}

platform::core::Routine AppManager::SceneLoadRoutine(int targetIndex, bool endsSwitch)
{
	SceneLoadingRecording recording;
	if (telemetry != nullptr)
	{
		recording = telemetry->StartRecordingSceneSwitch(targetIndex);
	}
	ShowSceneLoading(true);
	if (IsLoadingWindowAnimatingShow())
	{
		// The old scene stays until the window has finished appearing over it. If the window is
		// destroyed meanwhile, the check turns false and the wait ends.
		co_await platform::core::WaitUntil([this] { return !IsLoadingWindowAnimatingShow(); });
	}
	if (SceneController* leaving = activeSceneController.Get())
	{
		co_await platform::core::WaitRoutine{leaving->Unload()};
		// The controller may have been destroyed while its Unload was awaited, so the earlier
		// pointer is not reused.
		if (SceneController* left = activeSceneController.Get())
		{
			left->OnUnloaded();
		}
	}
	SetProgress(UnloadedProgress);
	const std::shared_ptr<platform::core::SceneOperation> sceneLoad =
		platform::core::SceneManager::LoadSceneAsync(targetIndex, platform::core::LoadSceneMode::Single);
	co_await sceneLoad;
	SetProgress(SceneOpenProgress);
	// The search must follow the load, because the controller belongs to the scene that has just
	// opened.
	activeSceneController = FindSceneController();
	SceneController* controller = activeSceneController.Get();
	if (controller == nullptr)
	{
		// A scene without a controller must not lock switching: give up this switch and fall back to meta.
		platform::core::Log::Error(platform::runtime::Format(MissingControllerMessage, "SceneController", targetIndex));
		ShowSceneLoading(false);
		if (endsSwitch)
		{
			loading = false;
		}
		if (telemetry != nullptr)
		{
			telemetry->StopRecordingSceneSwitch(recording);
		}
		// Falling back from the meta scene to itself would be refused as already loaded. The
		// tutorial reload, which passes endsSwitch as false, targets meta and so skips this
		// branch; whenever GoToMeta runs here, loading has already been cleared.
		if (targetIndex != BuildIndexes::Meta)
		{
			GoToMeta();
		}
		co_return;
	}
	co_await platform::core::WaitRoutine{controller->Load()};
	SetProgress(1.0f);
	platform::core::Log::Info(platform::runtime::Format(SceneLoadedMessage, targetIndex));
	ShowSceneLoading(false);
	// The flag is cleared before the callbacks below, so that OnLoadFailed or OnLoadSucceded can
	// request the next scene at once.
	if (endsSwitch)
	{
		loading = false;
	}
	// A status that is neither Fail nor Success calls neither callback.
	if (controller->LoadStatus() == SceneLoadStatus::Fail)
	{
		controller->OnLoadFailed();
	}
	else if (controller->LoadStatus() == SceneLoadStatus::Success)
	{
		controller->OnLoadSucceded();
	}
	if (telemetry != nullptr)
	{
		telemetry->StopRecordingSceneSwitch(recording);
	}
}

} // namespace Zarnok
