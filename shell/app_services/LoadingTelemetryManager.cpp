/*
 * Measures scene loads through a telemetry service that the manager only borrows. A switch opens a
 * group and then a recording inside the same call, and the caller carries both handles until it
 * hands them back to be stopped in the opposite order. The manager remembers no handles, so
 * overlapping switches do not disturb each other's.
 */
#include "shell/app_services/LoadingTelemetryManager.h"

#include "platform/core/Log.h"

#include <string>

namespace Zarnok
{

LoadingTelemetryManager::LoadingTelemetryManager(platform::services::LoadingTelemetry& service) : telemetry(service) {}

void LoadingTelemetryManager::Start()
{
	if (telemetry.IsStarted())
	{
		return;
	}
	const int result = telemetry.Start(0);
	// The result code is only logged, not returned: 3 would appear as "Error 3", and callers learn
	// the state through IsStarted.
	platform::core::Log::Info("Loading telemetry started: " + ResultName(result));
}

platform::services::TelemetryHandle LoadingTelemetryManager::StartRecordingLoadingGroup()
{
	return telemetry.StartLoadingGroup(LoadingMetadata, "");
}

platform::services::TelemetryHandle LoadingTelemetryManager::StartRecordingSceneLoadingEvent(int sceneIndex)
{
	// The annotation counts scenes from one, so build index 0 is recorded as "scene=1".
	return telemetry.StartLoadingTime(SceneLoadingMetadata, "scene=" + std::to_string(sceneIndex + 1));
}

void LoadingTelemetryManager::StopRecordingSceneLoadingEvent(platform::services::TelemetryHandle event)
{
	if (event.IsValid())
	{
		telemetry.Stop(event);
	}
}

void LoadingTelemetryManager::StopRecordingLoadingGroup(platform::services::TelemetryHandle group)
{
	if (group.IsValid())
	{
		telemetry.Stop(group);
	}
}

SceneLoadingRecording LoadingTelemetryManager::StartRecordingSceneSwitch(int sceneIndex)
{
	SceneLoadingRecording recording;
	recording.Group = StartRecordingLoadingGroup();
	recording.Event = StartRecordingSceneLoadingEvent(sceneIndex);
	return recording;
}

void LoadingTelemetryManager::StopRecordingSceneSwitch(const SceneLoadingRecording& recording)
{
	StopRecordingSceneLoadingEvent(recording.Event);
	StopRecordingLoadingGroup(recording.Group);
}

std::string LoadingTelemetryManager::ResultName(int resultCode)
{
	return resultCode == 0 ? "Success" : "Error " + std::to_string(resultCode);
}

} // namespace Zarnok
