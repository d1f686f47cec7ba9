#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "ui/meta/IAppManager.h"

#include <functional>
#include <memory>

namespace Zarnok::UI
{
class FlowController;
class SceneLoadingWindow;
} // namespace Zarnok::UI

namespace Zarnok
{

class LoadingTelemetryManager;
class SceneController;

/// Switches between the three scenes behind the scene-loading window: unloads the open scene's controller, loads
/// the next scene and runs its controller's load. Lives for the whole process on a persistent object; its
/// services come from the root container when it starts. Main thread.
class AppManager final : public platform::core::Component, public UI::IAppManager
{
public:
	struct BuildIndexes
	{
		static constexpr int Initial = 0;
		static constexpr int Meta = 1;
		static constexpr int Gameplay = 2;
	};
	static constexpr const char* AlreadyLoadedMessage = "Scene '{0}' already loaded.";
	static constexpr const char* AlreadyRunningMessage = "Scene loading routine is already running!";
	/// Logged once a scene's controller has loaded.
	static constexpr const char* SceneLoadedMessage = "Scene {0} loaded";
	static constexpr const char* MissingControllerMessage = "Missing instance of '{0}' at scene index '{1}'!";
	static constexpr const char* FailedRaidCaption = "Connection Error";
	static constexpr const char* FailedRaidDescription = "Server response timeout";
	static constexpr const char* FailedRaidButton = "OK";

	AppManager();
	~AppManager() override;

	SceneController* ActiveSceneController() const { return activeSceneController.Get(); }
	void SetActiveSceneController(SceneController* controller) { activeSceneController = controller; }
	/// True while a switch runs.
	bool IsLoading() const { return loading; }

	/// True while the active controller is a GameplaySceneController (from the moment it is found).
	bool IsInBattle() const override;
	/// True while the active controller is a GameplaySceneController whose raid has ended.
	bool IsRaidOver() const override;
	void GoToGameplay();
	void GoToMeta() override;
	void LeaveRaid() override;
	/// Closes the match screens, loads the meta scene again and then starts the tutorial raid (the tutorial
	/// matchmaking). A reload is a switch like the others: refused (the assertion error) while one runs, and none
	/// starts while it runs.
	void ReloadGameplayTutorial();
	/// What starts the tutorial raid (the room client's tutorial matchmaking, set by who owns the room client).
	/// Until one is set a reload ends in the meta scene with the failed-raid box.
	void SetTutorialMatchmaking(std::function<void()> run) { tutorialMatchmaking = std::move(run); }
	/// The box a new player sees while the tutorial raid cannot be started: the failed raid load's.
	void ShowTutorialRaidUnavailable() const;

protected:
	void Awake() override;
	void Start() override;

private:
	/// Throws the assertion error when targetIndex is open already or a switch runs.
	void CheckCanLoad(int targetIndex) const;
	void LoadScene(int targetIndex);
	platform::core::Routine InitialSceneRoutine();
	/// endsSwitch off: the switcher stays loading afterwards (the reload goes on).
	platform::core::Routine SceneLoadRoutine(int targetIndex, bool endsSwitch);
	platform::core::Routine ReloadTutorialRoutine();
	/// Shows the scene-loading window at progress 0 (null when it cannot be shown) or hides it.
	UI::SceneLoadingWindow* ShowSceneLoading(bool isShowing);
	/// True while the scene-loading window's WindowAnimator (on its object; none: false) animates its show.
	bool IsLoadingWindowAnimatingShow() const;
	void SetProgress(float progress) const;

	std::shared_ptr<UI::FlowController> flow;
	std::shared_ptr<LoadingTelemetryManager> telemetry;
	std::function<void()> tutorialMatchmaking;
	platform::core::Handle<SceneController> activeSceneController;
	platform::core::Handle<UI::SceneLoadingWindow> loadingWindow;
	bool loading = false;
};

} // namespace Zarnok
