#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::core
{
class ObjectTemplate;
}

namespace platform::services
{
class Analytics;
} // namespace platform::services

namespace Zarnok
{

class DefinitionsContainer;
class GameStatistics;
class SharedLogicServices;

/// The client's composition root, one per process on the initial scene's start-up object: on waking it fixes the
/// engine settings and runs the start-up routine, which fills the root container step by step, each step's name
/// written to the engine log (StepLogPrefix + name) as it begins: InitAnalytics (analytics and loading telemetry),
/// InitSignalBus, InitResourceLoader, InitEngineEventProvider, InitSettings (stored graphics quality), InitData
/// (assets and definitions containers, Definitions and IGameDefinitions, the configuration, the localisation and
/// every definitions table), InitLocalStorage (IStorage), InitSharedLogicServices (UpdateProvider, RequestQueue and
/// IPlayerIdProvider, SharedTime and ITimeProvider, DefinitionsUpdater, ServerLog), InitUserProfile (the stored
/// profile on the local profile, else the backend's "InitRequest" reply) and, once the profile is loaded,
/// MakeSharedLogic (SharedLogicCore and ISharedLogic, each module, CommandProcessor). Then InitAds, InitAppManager, InitNetworking (the frame arenas' resetter), the GPU benchmark
/// on a device not measured yet (waiting for analytics first), the app launch, today's daily reward, the analytics
/// reporter, and initialisation is marked complete. Every service the container hands out keeps what it needs
/// alive. A second instance logs "Game is already initialized!" and destroys its object. Main thread only.
class AppInitializer final : public platform::core::Component
{
public:
	static constexpr const char* AlreadyInitializedMessage = "Game is already initialized!";
	/// The engine log line of each start-up step begins with this, followed by the step's name.
	static constexpr const char* StepLogPrefix = "Start-up: ";
	/// Caption of the incompatible-save box, and the start of its description, which goes on with "\n\n",
	/// " InvalidOperationException: " and the error's message.
	static constexpr const char* IncompatibleSaveCaption = "Несовместимый сейв";
	static constexpr const char* IncompatibleSaveDescription =
		"Выключите игру и удалите сейв через меню 'TavrikStudio/Delete Save and Prefs'.";
	/// The box shown when a stored profile could not be read and a new one was started.
	static constexpr const char* DamagedSaveCaption = "Saved game damaged";
	static constexpr const char* DamagedSaveText =
		"Your saved profile could not be read. It was kept aside and a new profile was started.";
	/// Why the start-up stops when the storage refuses the profile it is about to play.
	static constexpr const char* UnsaveableProfileText =
		"the profile cannot be saved in the save database, so the game stops before any progress could be lost; "
		"the save is left as it is";

	AppInitializer();
	~AppInitializer() override;

	/// Frames per second asked of the engine. [Default: 60]
	int32_t targetFrameRate = 60;
	/// The template the scene switcher is made from (its root carries the AppManager); none: a bare object.
	std::shared_ptr<const platform::core::ObjectTemplate> appManagerTemplate;

	/// Registers the component for scene documents ("AppInitializer", fields "targetFrameRate" and
	/// "appManagerTemplate") and the document
	/// types of the client's scenes and templates (render, animation, particle cache, mesh combiner, GPU
	/// benchmark and its results table, read-me notes, localised texts). Once per process: later calls do nothing.
	/// Main thread, before the first scene loads.
	static void RegisterTypes();
	/// True once this process ran a start-up (the once-per-process guard).
	static bool IsInitialized() { return isInitialized; }
	/// Forgets the guard (tests that start the game again in one process).
	static void ResetForTests();

protected:
	void Awake() override;

private:
	platform::core::Routine Run();
	void InitAnalytics();
	void InitSignalBus();
	void InitResourceLoader();
	void InitEngineEventProvider();
	void InitSettings();
	void InitData();
	void InitLocalization(const DefinitionsContainer& definitionsContainer);
	void InitLocalStorage();
	void InitSharedLogicServices();
	/// Registers the processor that turns the request queue's failures into the result dialogs.
	void InitRequestQueueEventProcessor();
	void InitUserProfile();
	/// Shows a box the player cannot dismiss but by its "OK" button, which runs onOk (on standard error too, for
	/// headless runs).
	static void ReportSaveProblem(const char* caption, const std::string& text, std::function<void()> onOk);
	void MakeSharedLogic();
	/// Registers the flow controller, the standard dialogs and the text colours.
	void InitUISingletons();
	/// Registers the buff and equipment managers over the definitions and localisation.
	void InitGameManagers();
	void InitAds();
	/// Makes the scene switcher, which opens the initial scene's controller and then switches scenes.
	void InitAppManager();
	/// The room link (the in-process room service of the embedded default) and the persistent
	/// "ArenaAllocatorResetter", which gives the match records' frame arenas out again every frame.
	void InitNetworking();
	/// True when the graphics device is neither in the design table GPUBenchmarkResults nor measured before.
	bool NeedsGPUBenchmark();
	/// Instantiates the benchmark template and hands the benchmark its services; logs when that fails.
	void StartGPUBenchmark();
	void StartAnalyticsHelper();

	static inline bool isInitialized = false;
	std::shared_ptr<std::atomic<bool>> analyticsInitialized = std::make_shared<std::atomic<bool>>(false);
	std::shared_ptr<platform::services::Analytics> analytics;
	std::shared_ptr<GameStatistics> statistics;
	SharedLogicServices* sharedLogic = nullptr;
};

} // namespace Zarnok
