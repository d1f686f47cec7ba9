#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace platform::core
{

/// Severity of a log line. Engine log lines use Info..Assert; named loggers use Debug..Error.
/// Ordered: a logger at level L writes L and everything after it.
enum class LogLevel
{
	Debug,
	Info,
	Warning,
	Error,
	Exception,
	Assert,
};

/// The lowest-case English name of a level ("debug", "info", "warning", "error", "exception", "assert").
std::string_view LogLevelName(LogLevel level);

/// One line as the log-message event delivers it. Message keeps rich-text tags (<color=...>, <b>) as written.
struct LogMessage
{
	std::string Message;
	/// Empty when the level's stack-trace switch is off or the toolchain offers no stack trace.
	std::string StackTrace;
	LogLevel Level = LogLevel::Info;
	/// Name of the named logger that wrote the line; "Engine" for the engine log.
	std::string Source;
};

using LogHandler = std::function<void(const LogMessage&)>;
/// Identifies one added listener; 0 is never handed out.
using LogListenerId = std::uint64_t;

namespace internal
{
struct NamedLoggerState;
}

/// Levelled logger of one class or service ("RequestQueue"); writes through the engine log's sink chain and
/// raises the same log-message event. Cheap to copy; every copy of one name shares the level.
class NamedLogger
{
public:
	/// The name given to Log::Named.
	const std::string& Name() const;
	/// Lowest level written; Info unless set.
	LogLevel Level() const;
	/// Any thread. Debug..Error are meaningful; a higher level silences the logger's normal lines.
	void SetLevel(LogLevel level);
	/// True when a line of this level would be written.
	bool IsEnabled(LogLevel level) const;

	void Debug(std::string_view message) const;
	void Info(std::string_view message) const;
	void Warning(std::string_view message) const;
	void Error(std::string_view message) const;

private:
	friend class Log;
	explicit NamedLogger(internal::NamedLoggerState* loggerState) : state(loggerState) {}

	internal::NamedLoggerState* state; // lives until process exit
};

/// The engine log. Every function may be called from any thread.
///
/// A line goes to the console sink (spdlog, rich-text tags stripped) and is raised synchronously on the calling
/// thread to listeners added with AddListener. Listeners added with AddMainThreadListener get the line later, in
/// DrainMainThreadMessages, which the frame loop calls once per frame on the main thread. A listener that logs
/// does not re-enter the event (the nested line goes to the console only); a listener that throws is reported on
/// the console and the others still run.
class Log
{
public:
	/// Most main-thread messages kept between two drains; older ones are dropped first.
	static constexpr std::size_t MainThreadQueueLimit = 4096;

	static void Info(std::string_view message);
	static void Warning(std::string_view message);
	static void Error(std::string_view message);
	/// Logs at exception level as "<context>: <exception type>: <what>" ("<exception type>: <what>" when the
	/// context is empty). Context names where it was caught, e.g. the component type and object path.
	static void Exception(const std::exception& exception, std::string_view context);
	/// Logs a failed assertion's message at assert level. Does not throw; see Assert.h for the check.
	static void Assertion(std::string_view message);
	/// Logs a line at any level under the engine log's name.
	static void Write(LogLevel level, std::string_view message);

	/// The logger of one class or service, created on first use. Names compare exactly.
	static NamedLogger Named(std::string_view name);

	/// Adds a listener called synchronously on the logging thread. Returns its id for RemoveListener.
	static LogListenerId AddListener(LogHandler handler);
	/// Adds a listener called from DrainMainThreadMessages. Lines are queued only while one exists.
	static LogListenerId AddMainThreadListener(LogHandler handler);
	/// Removes a listener of either kind; an unknown id does nothing. Safe from inside a listener.
	static void RemoveListener(LogListenerId id);
	/// Main thread, once per frame: hands every queued line, in logging order, to the main-thread listeners.
	/// Returns the number of lines delivered.
	static std::size_t DrainMainThreadMessages();
	/// Lines dropped from the main-thread queue because it was full, since start-up.
	static std::size_t DroppedMainThreadMessages();

	/// Per-level switch for the stack-trace text of a line. Default: on for error, exception and assert.
	static void SetStackTraceEnabled(LogLevel level, bool enabled);
	static bool IsStackTraceEnabled(LogLevel level);
	/// The current call stack as text; empty where the toolchain has no std::stacktrace (g++ 12).
	static std::string CaptureStackTrace();

	/// Turns the console sink on or off (tests may silence it); the event is raised either way.
	static void SetConsoleEnabled(bool enabled);

private:
	friend class NamedLogger;
	static void Emit(internal::NamedLoggerState& logger, LogLevel level, std::string_view message);
};

} // namespace platform::core
