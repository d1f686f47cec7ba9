#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::services
{

/// A parameter value: text, a 64-bit integer or a double.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

/// One named parameter; events keep their parameters in the order given.
struct AnalyticsParameter
{
	std::string Name;
	AnalyticsValue Value;

	bool operator==(const AnalyticsParameter&) const = default;
};

/// What a record holds.
enum class AnalyticsRecordKind
{
	Event,     // Name: event name; Parameters: its parameters
	CustomKey, // Name: key; Parameters: one "value"
	UserId,    // Name: the hashed user id
	Exception, // Name: exception type; Parameters: "message", "context"
};

/// One line of the analytics record.
struct AnalyticsRecord
{
	AnalyticsRecordKind Kind = AnalyticsRecordKind::Event;
	std::string Name;
	std::vector<AnalyticsParameter> Parameters;

	bool operator==(const AnalyticsRecord&) const = default;
};

/// Result of the availability check.
enum class AnalyticsStatus
{
	Unknown,
	Available,
	Unavailable,
};

/// Analytics and crash reporting, honest local stand-in: nothing is sent anywhere. Every record is kept in memory
/// (Records, for tests), appended as one JSON line to the record file (when a path is given) and logged. The
/// player id is kept only as a hash. Main thread only (the crash handlers excepted).
class Analytics
{
public:
	/// Name of the record file in the persistent directory.
	static constexpr std::string_view RecordFileName = "analytics.jsonl";
	/// Name of the crash report file the crash handlers write in the persistent directory.
	static constexpr std::string_view CrashFileName = "crash-report.jsonl";

	/// recordFile empty: memory only.
	explicit Analytics(std::filesystem::path recordFile);

	/// Checks that the record file can be written and calls done with the status on the next frame (main thread,
	/// through the main-thread queue); at once when no engine is current.
	void CheckAvailability(std::function<void(AnalyticsStatus)> done);
	/// The result of the last finished check; Unknown before.
	AnalyticsStatus Status() const { return status; }

	/// Records event name with its parameters in order. An empty name is refused (logged warning).
	void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters);
	/// Records a custom key (repeated keys are recorded again; the last value wins in CustomKeys).
	void SetCustomKey(std::string_view key, AnalyticsValue value);
	/// Records the user id as a 16-hex-digit hash; the id itself is never written or logged.
	void SetUserId(std::string_view userId);
	/// Records a caught or uncaught exception with where it was caught.
	void RecordException(const std::exception& exception, std::string_view context);

	/// Every record so far, in order.
	const std::vector<AnalyticsRecord>& Records() const { return records; }
	/// The events only, in order.
	std::vector<AnalyticsRecord> Events() const;
	/// The hashed form SetUserId stores (FNV-1a 64 of the UTF-8 bytes, lower-case hex).
	static std::string HashUserId(std::string_view userId);
	/// One record as its JSON line (without the newline).
	static std::string ToJsonLine(const AnalyticsRecord& record);

	/// Sets the process-wide user metadata key of crash reports to value (a key set again takes the new value):
	/// every crash report the handlers write then begins with one line {"kind":"user-metadata","metadata":{...}}
	/// holding every key in the order first set. False (logged warning, nothing changed) for an empty key or when
	/// the line would pass 2048 bytes.
	static bool SetCrashReportUserMetadata(std::string_view key, std::string_view value);
	/// The value of a crash report metadata key; empty when not set.
	static std::optional<std::string> CrashReportUserMetadata(std::string_view key);

	/// Installs process-wide handlers that append an uncaught exception (std::terminate) or a fatal signal (SIGSEGV,
	/// SIGBUS, SIGFPE, SIGILL, SIGABRT) as one JSON line to crashFile, then let the process die as it would have.
	/// Returns false when the file cannot be opened. Call once at start-up; later calls replace the file.
	static bool InstallCrashHandlers(const std::filesystem::path& crashFile);

private:
	void Add(AnalyticsRecord record);

	std::filesystem::path file;
	std::vector<AnalyticsRecord> records;
	AnalyticsStatus status = AnalyticsStatus::Unknown;
	bool writeFailureLogged = false;
	std::shared_ptr<int> lifetime = std::make_shared<int>(0); // posted calls check it is still alive
};

} // namespace platform::services
