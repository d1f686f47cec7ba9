#pragma once

#include "platform/core/Log.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services
{

/// Result of one command line.
struct ConsoleResult
{
	bool Ok = false;
	std::string Output;
};

/// The in-game debug console's model: a closed registry of commands (name -> function: cheats, profile dumps, test
/// routines as "Type.Method"), value watches and the recent log lines. Lines are split into words (double quotes
/// group words) and never reach a shell. Create it only in development builds; the overlay that draws it is
/// separate. Main thread only (the log listener excepted).
class DebugConsole
{
public:
	/// Gets the words after the command name; returns the text to show. Throwing reports a failure.
	using Command = std::function<std::string(std::span<const std::string> arguments)>;

	/// Log lines kept for the log view. [Limit: 256]
	static constexpr std::size_t LogLineLimit = 256;

	DebugConsole();
	~DebugConsole();
	DebugConsole(const DebugConsole&) = delete;
	DebugConsole& operator=(const DebugConsole&) = delete;

	/// Registers command under name ([A-Za-z0-9_.]+). Asserts on a bad or duplicate name or an empty command.
	void RegisterCommand(std::string_view name, std::string_view description, Command command);
	/// Runs one line. An empty line, an unknown name (logged warning), an unclosed quote or a throwing command give
	/// Ok = false with the reason as output.
	ConsoleResult Execute(std::string_view line);
	/// Registered names in ordinal order, each with its description: "name - description".
	std::vector<std::string> CommandList() const;

	/// Adds a watch shown as "name: value"; a second watch of the same name replaces the first.
	void Watch(std::string_view name, std::function<std::string()> value);
	/// Current watch texts in adding order.
	std::vector<std::string> WatchTexts() const;

	/// The most recent log lines ("[level] message"), oldest first.
	std::vector<std::string> LogLines() const;

private:
	struct Entry
	{
		std::string Name;
		std::string Description;
		Command Function;
	};
	struct LogStore
	{
		std::mutex mutex;
		std::deque<std::string> lines;
	};

	std::vector<Entry> commands; // sorted by name
	std::vector<std::pair<std::string, std::function<std::string()>>> watches;
	std::shared_ptr<LogStore> log = std::make_shared<LogStore>();
	core::LogListenerId listener = 0;
};

} // namespace platform::services
