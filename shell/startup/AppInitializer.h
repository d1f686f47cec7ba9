#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform::services
{
class Analytics;
class LoadingTelemetry;
} // namespace platform::services

namespace Zarnok
{

class GameStatistics;
class SharedLogicServices;

/// The client's composition root, one per process on the initial scene's start-up object: on waking it fixes the
/// engine settings and runs the start-up routine, which fills the root container in a fixed order (analytics and
/// telemetry, signal bus, resource loader, engine events, stored graphics quality, configuration and definitions,
/// the shared-logic services), obtains the profile (the stored one on the local profile, else the backend's
/// "InitRequest" reply), builds the logic core from it, and then starts the rewarded ads, runs the GPU benchmark on
/// a device not measured yet (waiting for analytics first), records the app launch, unlocks today's daily reward,
/// starts the analytics reporter and marks initialisation complete. A second instance logs "Game is already
/// initialized!" and destroys its object. Main thread only.
class AppInitializer final : public platform::core::Component
{
public:
	static constexpr const char* AlreadyInitializedMessage = "Game is already initialized!";
	/// Caption and description of the incompatible-save report.
	static constexpr const char* IncompatibleSaveCaption = "Несовместимый сейв";
	static constexpr const char* IncompatibleSaveDescription =
		"Выключите игру и удалите сейв через меню 'TavrikStudio/Delete Save and Prefs'.";

	AppInitializer();
	~AppInitializer() override;

	/// Frames per second asked of the engine. [Default: 60]
	int32_t targetFrameRate = 60;

	/// Registers the component for scene documents ("AppInitializer", field "targetFrameRate") and the document
	/// types of the client's scenes and templates (render, animation, particle cache, mesh combiner, GPU
	/// benchmark and its results table, read-me notes). Once per process: later calls do nothing. Main thread, before
	/// the first scene loads.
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
	void InitServices();
	void InitData();
	void InitUserProfile();
	void OnSharedLogicMade();
	void InitAds();
	/// True when the graphics device is neither in the design table GPUBenchmarkResults nor measured before.
	bool NeedsGPUBenchmark();
	/// Instantiates the benchmark template and hands the benchmark its services; logs when that fails.
	void StartGPUBenchmark();
	void StartAnalyticsHelper();

	static inline bool isInitialized = false;
	std::shared_ptr<std::atomic<bool>> analyticsInitialized = std::make_shared<std::atomic<bool>>(false);
	std::shared_ptr<platform::services::Analytics> analytics;
	std::shared_ptr<platform::services::LoadingTelemetry> telemetry;
	std::shared_ptr<GameStatistics> statistics;
	SharedLogicServices* sharedLogic = nullptr;
};

} // namespace Zarnok
