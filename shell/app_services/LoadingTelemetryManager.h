#pragma once

#include "platform/services/LoadingTelemetry.h"

namespace Zarnok
{

/// The handles of one scene switch: the loading group and the scene's loading-time recording. Each switch routine
/// keeps its own, so a switch started from another switch's callbacks never stops the other's measurements.
struct SceneLoadingRecording
{
	platform::services::TelemetryHandle Group;
	platform::services::TelemetryHandle Event;
};

/// Reports how long scene switches take to the loading-time telemetry service. Start starts the service (the
/// manager is what the start-up registers, so the service is started once the manager is), and until then every
/// call is a no-op of the service. Main thread only.
class LoadingTelemetryManager
{
public:
	/// Metadata of every measurement: a load between levels from an unknown source.
	static constexpr std::string_view LoadingMetadata = "state=BetweenLevels source=Unknown";
	/// Extra metadata of a scene's recording: no compression and unknown, idle networking.
	static constexpr std::string_view SceneLoadingMetadata =
		"state=BetweenLevels source=Unknown compression=0 connectivity=Unknown transferBitsPerSecond=0 latencyNs=0";

	/// telemetry is borrowed and must outlive the manager.
	explicit LoadingTelemetryManager(platform::services::LoadingTelemetry& telemetry);

	/// Starts the service (once; later calls do nothing) and logs its result code by name.
	void Start();
	bool IsStarted() const { return telemetry.IsStarted(); }

	/// Starts the loading group of a switch; an invalid handle while the service is not started.
	platform::services::TelemetryHandle StartRecordingLoadingGroup();
	/// Starts the loading-time recording of a switch to build index sceneIndex, annotated "scene=" + (sceneIndex
	/// + 1); an invalid handle while the service is not started.
	platform::services::TelemetryHandle StartRecordingSceneLoadingEvent(int sceneIndex);
	/// Stops the recording of event (an invalid handle does nothing).
	void StopRecordingSceneLoadingEvent(platform::services::TelemetryHandle event);
	/// Stops the loading group of group (an invalid handle does nothing).
	void StopRecordingLoadingGroup(platform::services::TelemetryHandle group);

	/// Both starts of a switch in their order: the group, then the scene's recording.
	SceneLoadingRecording StartRecordingSceneSwitch(int sceneIndex);
	/// Both stops in reverse order: the scene's recording, then the group.
	void StopRecordingSceneSwitch(const SceneLoadingRecording& recording);

	/// The name of a start result code: "Success" for 0, else "Error <code>".
	static std::string ResultName(int resultCode);

private:
	platform::services::LoadingTelemetry& telemetry;
};

} // namespace Zarnok
