/*
 * Runs text lines as registered commands and gathers recent log lines and watch values for
 * display. Execute splits a line into words, looks up the first and passes the rest to its
 * function, turning exceptions derived from std::exception into failed results. Log lines arrive
 * through a listener added in the constructor and removed in the destructor; they go into a store
 * with its own mutex, which LogLines also locks.
 */
#include "platform/services/DebugConsole.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>

namespace platform::services
{
namespace
{

bool IsCommandName(std::string_view name)
{
	return !name.empty() && std::all_of(name.begin(), name.end(),
	                                    [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '.'; });
}

/// Words of line; double quotes group words (no escapes). None when a quote is left open.
std::optional<std::vector<std::string>> SplitWords(std::string_view line)
{
	std::vector<std::string> words;
	std::string word;
	bool quoted = false;
	bool inWord = false;
	for (const char c : line)
	{
		if (c == '"')
		{
			quoted = !quoted;
			// A quote alone starts a word, so "" gives an empty argument, and a quote inside a
			// word joins: a"b c"d is the single word ab cd.
			inWord = true;
		}
		else if (!quoted && std::isspace(static_cast<unsigned char>(c)) != 0)
		{
			if (inWord)
			{
				words.push_back(std::move(word));
				word.clear();
				inWord = false;
			}
		}
		else
		{
			word += c;
			inWord = true;
		}
	}
	if (quoted)
	{
		return std::nullopt;
	}
	if (inWord)
	{
		words.push_back(std::move(word));
	}
	return words;
}

} // namespace

DebugConsole::DebugConsole()
{
	// The listener holds its own share of the store and not this, so the store lives as long as
	// the listener does.
	listener = core::Log::AddListener(
		[store = log](const core::LogMessage& message)
		{
			std::lock_guard lock(store->mutex);
			std::string line = "[";
			line.append(core::LogLevelName(message.Level)).append("] ").append(message.Message);
			store->lines.push_back(std::move(line));
			if (store->lines.size() > LogLineLimit)
			{
				store->lines.pop_front();
			}
		});
}

DebugConsole::~DebugConsole()
{
	core::Log::RemoveListener(listener);
}

void DebugConsole::RegisterCommand(std::string_view name, std::string_view description, Command command)
{
	core::Assert(IsCommandName(name), "DebugConsole: bad command name '" + std::string(name) + "'");
	core::Assert(command != nullptr, "DebugConsole: empty command");
	// The insertion point keeps commands sorted, and a duplicate can only be found right there, so
	// one comparison is enough to detect it.
	const auto place = std::lower_bound(commands.begin(), commands.end(), name,
	                                    [](const Entry& entry, std::string_view key) { return entry.Name < key; });
	core::Assert(place == commands.end() || place->Name != name,
	             "DebugConsole: '" + std::string(name) + "' is already registered");
	commands.insert(place, Entry{std::string(name), std::string(description), std::move(command)});
}

ConsoleResult DebugConsole::Execute(std::string_view line)
{
	const std::optional<std::vector<std::string>> words = SplitWords(line);
	if (!words)
	{
		return {false, "unclosed quote"};
	}
	if (words->empty())
	{
		return {false, "empty command"};
	}
	const std::string& name = words->front();
	const auto found =
		std::find_if(commands.begin(), commands.end(), [&name](const Entry& entry) { return entry.Name == name; });
	if (found == commands.end())
	{
		core::Log::Warning("DebugConsole: unknown command '" + name + "'");
		return {false, "unknown command '" + name + "'"};
	}
	try
	{
		// The span refers to words local to this call, so a command must copy any argument it
		// keeps after returning.
		return {true, found->Function(std::span<const std::string>(*words).subspan(1))};
	}
	catch (const std::exception& exception)
	{
		core::Log::Exception(exception, "DebugConsole command " + name);
		return {false, exception.what()};
	}
}

std::vector<std::string> DebugConsole::CommandList() const
{
	std::vector<std::string> list;
	for (const Entry& entry : commands)
	{
		list.push_back(entry.Name + " - " + entry.Description);
	}
	return list;
}

void DebugConsole::Watch(std::string_view name, std::function<std::string()> value)
{
	for (auto& watch : watches)
	{
		if (watch.first == name)
		{
			watch.second = std::move(value);
			return;
		}
	}
	watches.emplace_back(std::string(name), std::move(value));
}

std::vector<std::string> DebugConsole::WatchTexts() const
{
	std::vector<std::string> texts;
	for (const auto& [name, value] : watches)
	{
		// Each value is computed anew on this call; an empty function leaves nothing after the
		// colon.
		texts.push_back(name + ": " + (value ? value() : std::string()));
	}
	return texts;
}

std::vector<std::string> DebugConsole::LogLines() const
{
	std::lock_guard lock(log->mutex);
	// Returns a copy made under the lock, as the listener may add lines from another thread.
	return {log->lines.begin(), log->lines.end()};
}

} // namespace platform::services
