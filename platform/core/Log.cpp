/*
 * Sends each accepted line to a console sink shared by the loggers and then to listeners, which
 * run either at once on the logging thread or later in DrainMainThreadMessages. The logging calls
 * all end in Log::Emit, which filters by level, builds the message, writes the console and raises
 * the listeners. A single LogState holds the shared data, with one mutex for the logger table and
 * another for listeners and their queue. Handlers run without the listener mutex held, so they may
 * log or change listeners themselves.
 */
#include "platform/core/Log.h"

#include <cxxabi.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>
#include <version>

#if defined(__cpp_lib_stacktrace)
#include <stacktrace>
#endif

namespace platform::core
{

namespace internal
{
// NamedLogger handles point straight at this state, so it must keep its address. The level is
// atomic because it is read and set without a lock.
struct NamedLoggerState
{
	std::string name;
	std::atomic<LogLevel> level{LogLevel::Info};
	std::shared_ptr<spdlog::logger> sink;
};
} // namespace internal

namespace
{

// Sizes the arrays indexed by level, so Assert must keep the highest value.
constexpr std::size_t LevelCount = static_cast<std::size_t>(LogLevel::Assert) + 1;
constexpr std::string_view EngineLoggerName = "Engine";

struct Listener
{
	LogListenerId id = 0;
	bool mainThread = false;
	std::shared_ptr<const LogHandler> handler; // shared so a raise can run it after a concurrent removal
};

struct LogState
{
	std::shared_ptr<spdlog::sinks::dist_sink_mt> chain = std::make_shared<spdlog::sinks::dist_sink_mt>();
	std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();

	std::mutex loggersMutex;
	std::map<std::string, std::unique_ptr<internal::NamedLoggerState>, std::less<>> loggers;

	std::mutex listenersMutex;
	std::vector<Listener> listeners;
	// Starts at 1, so the default id 0 is never handed out.
	LogListenerId nextListenerId = 1;
	std::deque<LogMessage> mainThreadQueue;
	std::size_t droppedMainThreadMessages = 0;

	std::array<std::atomic<bool>, LevelCount> stackTraceEnabled{};

	LogState()
	{
		console->set_pattern("[%n] [%^%l%$] %v");
		chain->add_sink(console);
		stackTraceEnabled[static_cast<std::size_t>(LogLevel::Error)] = true;
		stackTraceEnabled[static_cast<std::size_t>(LogLevel::Exception)] = true;
		stackTraceEnabled[static_cast<std::size_t>(LogLevel::Assert)] = true;
	}
};

// Never destroyed: lines logged from static destructors of other objects must still find the log.
LogState& State()
{
	static LogState* state = new LogState();
	return *state;
}

// True while this thread runs listeners; a line logged then reaches the console only.
thread_local bool insideListeners = false;

// Finds or creates the logger under one lock, so two threads asking for the same new name share
// one. initialLevel counts only on creation. The reference outlives the lock because the map holds
// pointers and no entry is erased.
internal::NamedLoggerState& LoggerNamed(std::string_view name, LogLevel initialLevel)
{
	LogState& state = State();
	std::lock_guard lock(state.loggersMutex);
	auto found = state.loggers.find(name);
	if (found != state.loggers.end())
	{
		return *found->second;
	}
	auto logger = std::make_unique<internal::NamedLoggerState>();
	logger->name = std::string(name);
	logger->level = initialLevel;
	logger->sink = std::make_shared<spdlog::logger>(logger->name, state.chain);
	// Emit does the filtering, so the spdlog logger lets everything through; at its default level,
	// info, it would drop debug lines.
	logger->sink->set_level(spdlog::level::trace);
	logger->sink->flush_on(spdlog::level::err);
	internal::NamedLoggerState& result = *logger;
	state.loggers.emplace(logger->name, std::move(logger));
	return result;
}

internal::NamedLoggerState& EngineLogger()
{
	// Kept in a static so that later lines skip the lock and the map lookup. Debug applies only if
	// this call creates the logger.
	static internal::NamedLoggerState& engine = LoggerNamed(EngineLoggerName, LogLevel::Debug);
	return engine;
}

spdlog::level::level_enum SinkLevel(LogLevel level)
{
	switch (level)
	{
		case LogLevel::Debug:
			return spdlog::level::debug;
		case LogLevel::Info:
			return spdlog::level::info;
		case LogLevel::Warning:
			return spdlog::level::warn;
		case LogLevel::Error:
			return spdlog::level::err;
		// Both share one console level; ConsoleLine adds the level name in brackets to tell them
		// apart.
		case LogLevel::Exception:
		case LogLevel::Assert:
			return spdlog::level::critical;
	}
	return spdlog::level::critical;
}

bool IsRichTextTagName(std::string_view name)
{
	return name == "b" || name == "i" || name == "color" || name == "size" || name == "material";
}

// Removes <b>, </b>, <i>, <color=...>, </color>, <size=...> and similar tags; other '<' text stays.
std::string StripRichText(std::string_view text)
{
	std::string result;
	result.reserve(text.size());
	std::size_t position = 0;
	while (position < text.size())
	{
		const std::size_t open = text.find('<', position);
		if (open == std::string_view::npos)
		{
			break;
		}
		const std::size_t close = text.find('>', open);
		if (close == std::string_view::npos)
		{
			break;
		}
		// In "<color=red>Hi</color>" the first tag is "color=red", cut at '=' to "color"; the
		// second is "/color", which loses its slash. Both are dropped and "Hi" remains.
		std::string_view tag = text.substr(open + 1, close - open - 1);
		if (!tag.empty() && tag.front() == '/')
		{
			tag.remove_prefix(1);
		}
		tag = tag.substr(0, tag.find('='));
		result.append(text.substr(position, open - position));
		// An unknown tag is copied with its brackets, so "a < b > c" comes through unchanged.
		if (!IsRichTextTagName(tag))
		{
			result.append(text.substr(open, close - open + 1));
		}
		position = close + 1;
	}
	result.append(text.substr(position));
	return result;
}

std::string ConsoleLine(const LogMessage& line)
{
	std::string text;
	if (line.Level == LogLevel::Exception || line.Level == LogLevel::Assert)
	{
		text.append("(").append(LogLevelName(line.Level)).append(") ");
	}
	text.append(StripRichText(line.Message));
	if (!line.StackTrace.empty())
	{
		text.append("\n").append(line.StackTrace);
	}
	return text;
}

// Stops exceptions here, so one failing listener neither keeps the others from running nor reaches
// the code that logged. It also lets the callers reset insideListeners without a guard. The report
// goes straight to stderr, not back through the log.
void CallListener(const LogHandler& handler, const LogMessage& line)
{
	try
	{
		handler(line);
	}
	catch (const std::exception& exception)
	{
		std::fprintf(stderr, "[Engine] log listener threw: %s\n", exception.what());
	}
	catch (...)
	{
		std::fprintf(stderr, "[Engine] log listener threw a non-standard exception\n");
	}
}

void RaiseListeners(const LogMessage& line)
{
	LogState& state = State();
	// Handlers are collected under the lock and called after its release; a handler that adds or
	// removes a listener would otherwise lock the same mutex twice.
	std::vector<std::shared_ptr<const LogHandler>> synchronous;
	{
		std::lock_guard lock(state.listenersMutex);
		bool anyMainThread = false;
		for (const Listener& listener : state.listeners)
		{
			if (listener.mainThread)
			{
				anyMainThread = true;
			}
			else
			{
				synchronous.push_back(listener.handler);
			}
		}
		// Lines are queued only while a main-thread listener exists. A full queue gives up its
		// oldest line and counts the loss, so the newest lines survive.
		if (anyMainThread)
		{
			if (state.mainThreadQueue.size() >= Log::MainThreadQueueLimit)
			{
				state.mainThreadQueue.pop_front();
				++state.droppedMainThreadMessages;
			}
			state.mainThreadQueue.push_back(line);
		}
	}
	// Without this flag, a handler that logs would raise the listeners again without end. It is
	// per thread, so lines from other threads still reach them.
	insideListeners = true;
	for (const auto& handler : synchronous)
	{
		CallListener(*handler, line);
	}
	insideListeners = false;
}

std::string ExceptionTypeName(const std::exception& exception)
{
	// typeid on a polymorphic reference gives the dynamic type, so a std::runtime_error passed as
	// std::exception is named as itself.
	const char* mangled = typeid(exception).name();
	int status = 0;
	char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
	std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
	// The demangled text is allocated with malloc, so it needs free; after a failure the pointer
	// is null, which free accepts.
	std::free(demangled);
	return name;
}

} // namespace

std::string_view LogLevelName(LogLevel level)
{
	switch (level)
	{
		case LogLevel::Debug:
			return "debug";
		case LogLevel::Info:
			return "info";
		case LogLevel::Warning:
			return "warning";
		case LogLevel::Error:
			return "error";
		case LogLevel::Exception:
			return "exception";
		case LogLevel::Assert:
			return "assert";
	}
	return "unknown";
}

const std::string& NamedLogger::Name() const
{
	return state->name;
}

LogLevel NamedLogger::Level() const
{
	return state->level.load();
}

void NamedLogger::SetLevel(LogLevel level)
{
	state->level.store(level);
}

bool NamedLogger::IsEnabled(LogLevel level) const
{
	return level >= state->level.load();
}

void NamedLogger::Debug(std::string_view message) const
{
	Log::Emit(*state, LogLevel::Debug, message);
}

void NamedLogger::Info(std::string_view message) const
{
	Log::Emit(*state, LogLevel::Info, message);
}

void NamedLogger::Warning(std::string_view message) const
{
	Log::Emit(*state, LogLevel::Warning, message);
}

void NamedLogger::Error(std::string_view message) const
{
	Log::Emit(*state, LogLevel::Error, message);
}

void Log::Info(std::string_view message)
{
	Emit(EngineLogger(), LogLevel::Info, message);
}

void Log::Warning(std::string_view message)
{
	Emit(EngineLogger(), LogLevel::Warning, message);
}

void Log::Error(std::string_view message)
{
	Emit(EngineLogger(), LogLevel::Error, message);
}

void Log::Exception(const std::exception& exception, std::string_view context)
{
	std::string text;
	if (!context.empty())
	{
		text.append(context).append(": ");
	}
	// With context "Load", a std::runtime_error holding "bad" gives "Load: std::runtime_error:
	// bad".
	text.append(ExceptionTypeName(exception)).append(": ").append(exception.what());
	Emit(EngineLogger(), LogLevel::Exception, text);
}

void Log::Assertion(std::string_view message)
{
	Emit(EngineLogger(), LogLevel::Assert, message);
}

void Log::Write(LogLevel level, std::string_view message)
{
	Emit(EngineLogger(), level, message);
}

NamedLogger Log::Named(std::string_view name)
{
	return NamedLogger(&LoggerNamed(name, LogLevel::Info));
}

LogListenerId Log::AddListener(LogHandler handler)
{
	LogState& state = State();
	std::lock_guard lock(state.listenersMutex);
	const LogListenerId id = state.nextListenerId++;
	state.listeners.push_back({id, false, std::make_shared<const LogHandler>(std::move(handler))});
	return id;
}

LogListenerId Log::AddMainThreadListener(LogHandler handler)
{
	LogState& state = State();
	std::lock_guard lock(state.listenersMutex);
	const LogListenerId id = state.nextListenerId++;
	state.listeners.push_back({id, true, std::make_shared<const LogHandler>(std::move(handler))});
	return id;
}

// An unknown id removes nothing. A raise or drain that has already collected its handlers may
// still call the removed one after this returns.
void Log::RemoveListener(LogListenerId id)
{
	LogState& state = State();
	std::lock_guard lock(state.listenersMutex);
	std::erase_if(state.listeners, [id](const Listener& listener) { return listener.id == id; });
	const bool anyMainThread = std::any_of(state.listeners.begin(), state.listeners.end(),
	                                       [](const Listener& listener) { return listener.mainThread; });
	// Once the last main-thread listener is gone, the waiting lines are discarded, so one added
	// later does not receive them.
	if (!anyMainThread)
	{
		state.mainThreadQueue.clear();
	}
}

std::size_t Log::DrainMainThreadMessages()
{
	LogState& state = State();
	{
		// Called every frame: nothing queued must cost no allocation (even an empty deque allocates).
		std::lock_guard lock(state.listenersMutex);
		if (state.mainThreadQueue.empty())
		{
			return 0;
		}
	}
	std::deque<LogMessage> lines;
	std::vector<std::shared_ptr<const LogHandler>> handlers;
	{
		std::lock_guard lock(state.listenersMutex);
		// Swapping empties the shared queue in one short step. Lines that other threads log while
		// the handlers run wait for the next drain. If the queue was cleared since the check
		// above, nothing is delivered and 0 is returned.
		lines.swap(state.mainThreadQueue);
		// Handlers are taken now, not when a line was queued, so a listener also gets lines that
		// were already waiting when it was added.
		for (const Listener& listener : state.listeners)
		{
			if (listener.mainThread)
			{
				handlers.push_back(listener.handler);
			}
		}
	}
	insideListeners = true;
	for (const LogMessage& line : lines)
	{
		for (const auto& handler : handlers)
		{
			CallListener(*handler, line);
		}
	}
	insideListeners = false;
	return lines.size();
}

std::size_t Log::DroppedMainThreadMessages()
{
	LogState& state = State();
	std::lock_guard lock(state.listenersMutex);
	return state.droppedMainThreadMessages;
}

void Log::SetStackTraceEnabled(LogLevel level, bool enabled)
{
	State().stackTraceEnabled[static_cast<std::size_t>(level)].store(enabled);
}

bool Log::IsStackTraceEnabled(LogLevel level)
{
	return State().stackTraceEnabled[static_cast<std::size_t>(level)].load();
}

std::string Log::CaptureStackTrace()
{
#if defined(__cpp_lib_stacktrace)
	// Skips one frame, so the trace starts at the caller, not at this function.
	return std::to_string(std::stacktrace::current(1));
#else
	return {};
#endif
}

void Log::SetConsoleEnabled(bool enabled)
{
	// Changes the console sink alone; listeners still get their lines.
	State().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

void Log::Emit(internal::NamedLoggerState& logger, LogLevel level, std::string_view message)
{
	// Comes before the string copies and the stack trace, so a filtered line costs little.
	if (level < logger.level.load())
	{
		return;
	}
	LogMessage line;
	line.Message = std::string(message);
	line.StackTrace = IsStackTraceEnabled(level) ? CaptureStackTrace() : std::string();
	line.Level = level;
	line.Source = logger.name;
	// Only the console text loses its rich-text tags; listeners get the message as written.
	const std::string consoleLine = ConsoleLine(line);
	// Passed as a string view, so braces in a message are printed as they are and not read as
	// format fields.
	logger.sink->log(SinkLevel(level), spdlog::string_view_t(consoleLine.data(), consoleLine.size()));
	if (!insideListeners)
	{
		RaiseListeners(line);
	}
}

} // namespace platform::core
