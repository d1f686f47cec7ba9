#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services
{

/// Identifies one started group or recording; 0 is never handed out.
struct TelemetryHandle
{
	std::uint64_t Id = 0;

	bool IsValid() const { return Id != 0; }
	bool operator==(const TelemetryHandle&) const = default;
};

/// What a handle measures.
enum class TelemetryKind
{
	LoadingGroup,
	LoadingTime,
};

/// One finished measurement.
struct TelemetryRecord
{
	TelemetryKind Kind = TelemetryKind::LoadingTime;
	std::string Metadata;
	std::string Annotation;
	/// Seconds between start and stop.
	double Seconds = 0.0;
};

/// Loading-time telemetry, honest local stand-in: durations are logged and kept in memory, nothing is uploaded.
/// Every start returns its own handle and a stop ends only that handle, so overlapping loads never stop each
/// other's measurements. Calls before Start are no-ops that log one warning in all. Main thread only.
class LoadingTelemetry
{
public:
	/// Seconds from a monotonic clock.
	using ClockFunction = std::function<double()>;

	/// clock empty: the process's steady clock.
	explicit LoadingTelemetry(ClockFunction clock);

	/// Starts the service; resultCode is what the start reports (0 = ok; the stand-in always starts). Returns the
	/// code.
	int Start(int resultCode);
	bool IsStarted() const { return started; }
	/// The stand-in has nothing to upload: logs that and returns false.
	bool NotifyUpload();
	/// Starts a loading group; an invalid handle before Start.
	TelemetryHandle StartLoadingGroup(std::string_view metadata, std::string_view annotation);
	/// Starts a loading-time recording (annotation names the scene); an invalid handle before Start.
	TelemetryHandle StartLoadingTime(std::string_view metadata, std::string_view annotation);
	/// Stops the measurement of handle and logs its duration. False (logged warning) for an invalid, unknown or
	/// already stopped handle, and before Start.
	bool Stop(TelemetryHandle handle);

	/// Measurements started and not stopped.
	std::size_t OpenCount() const { return open.size(); }
	/// Finished measurements, in stop order.
	const std::vector<TelemetryRecord>& Completed() const { return completed; }

private:
	struct OpenMeasurement
	{
		TelemetryHandle Handle;
		TelemetryRecord Record;
		double StartTime = 0.0;
	};

	bool RequireStarted(std::string_view call);
	TelemetryHandle Begin(TelemetryKind kind, std::string_view metadata, std::string_view annotation);

	ClockFunction clock;
	std::vector<OpenMeasurement> open;
	std::vector<TelemetryRecord> completed;
	std::uint64_t nextId = 1;
	bool started = false;
	bool warnedNotStarted = false;
};

} // namespace platform::services
