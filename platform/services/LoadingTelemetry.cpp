/*
 * Measures how long loads take and keeps the results in memory. Both start methods go through
 * Begin, which stores an open measurement with its start time under a fresh handle; Stop looks the
 * handle up, computes the duration, logs it and moves the record to the completed list. Begin,
 * Stop and NotifyUpload do nothing useful until Start has been called, which RequireStarted
 * enforces.
 */
#include "platform/services/LoadingTelemetry.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace platform::services
{
namespace
{

core::NamedLogger Logger()
{
	return core::Log::Named("LoadingTelemetry");
}

std::string_view KindName(TelemetryKind kind)
{
	return kind == TelemetryKind::LoadingGroup ? "loading group" : "loading time";
}

} // namespace

LoadingTelemetry::LoadingTelemetry(ClockFunction clockFunction) : clock(std::move(clockFunction))
{
	// An empty std::function would throw when called, so the steady clock takes its place;
	// wall-clock changes do not affect it.
	if (!clock)
	{
		clock = []
		{ return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
	}
}

int LoadingTelemetry::Start(int resultCode)
{
	// Set whatever resultCode is, so a nonzero code is logged and returned but still enables the
	// service.
	started = true;
	Logger().Info("Started (local stand-in: durations are logged on this device, never uploaded), result " +
	              std::to_string(resultCode));
	return resultCode;
}

bool LoadingTelemetry::NotifyUpload()
{
	if (!RequireStarted("NotifyUpload"))
	{
		return false;
	}
	Logger().Info("Upload requested: nothing to upload, the stand-in keeps durations locally");
	return false;
}

TelemetryHandle LoadingTelemetry::StartLoadingGroup(std::string_view metadata, std::string_view annotation)
{
	return Begin(TelemetryKind::LoadingGroup, metadata, annotation);
}

TelemetryHandle LoadingTelemetry::StartLoadingTime(std::string_view metadata, std::string_view annotation)
{
	return Begin(TelemetryKind::LoadingTime, metadata, annotation);
}

bool LoadingTelemetry::Stop(TelemetryHandle handle)
{
	if (!RequireStarted("Stop"))
	{
		return false;
	}
	const auto found = std::find_if(open.begin(), open.end(),
	                                [handle](const OpenMeasurement& entry) { return entry.Handle == handle; });
	if (found == open.end())
	{
		Logger().Warning("Stop: handle " + std::to_string(handle.Id) + " is not running");
		return false;
	}
	// Moved out before the erase below, which invalidates found.
	TelemetryRecord record = std::move(found->Record);
	// Start at 10.0 and stop at 12.5 gives 2.5, logged as "2.500". The floor of 0 covers a
	// supplied clock that runs backwards.
	record.Seconds = std::max(0.0, clock() - found->StartTime);
	open.erase(found);
	char seconds[32];
	std::snprintf(seconds, sizeof(seconds), "%.3f", record.Seconds);
	Logger().Info(std::string(KindName(record.Kind)) + " '" + record.Annotation + "' (" + record.Metadata +
	              "): " + seconds + " s");
	completed.push_back(std::move(record));
	return true;
}

bool LoadingTelemetry::RequireStarted(std::string_view call)
{
	if (started)
	{
		return true;
	}
	// The flag is shared by every caller, so only the first early call is named in the log.
	if (!warnedNotStarted)
	{
		warnedNotStarted = true;
		Logger().Warning(std::string(call) + " before Start: telemetry calls are ignored until it is started");
	}
	return false;
}

TelemetryHandle LoadingTelemetry::Begin(TelemetryKind kind, std::string_view metadata, std::string_view annotation)
{
	if (!RequireStarted(kind == TelemetryKind::LoadingGroup ? "StartLoadingGroup" : "StartLoadingTime"))
	{
		return {};
	}
	// Ids count up from 1, so 0 remains the mark of an invalid handle.
	const TelemetryHandle handle{nextId++};
	// The 0.0 in the record is a placeholder for the duration, which Stop fills in.
	open.push_back({handle, {kind, std::string(metadata), std::string(annotation), 0.0}, clock()});
	return handle;
}

} // namespace platform::services
