/*
 * Runs command lines against registered handlers and checks parsing, error texts, watches and the
 * recent log lines. Every outcome of Execute, a throwing handler included, comes back as a result
 * with a flag and a text.
 */
#include "platform/services/DebugConsole.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::services
{
namespace
{

TEST(DebugConsole, RunsRegisteredCommandsWithQuotedArguments)
{
	DebugConsole console;
	std::vector<std::string> seen;
	console.RegisterCommand("AddItem", "adds an item",
	                        [&seen](std::span<const std::string> arguments)
	                        {
								// Copies the arguments out, because the span does not own the
								// strings it refers to.
								seen.assign(arguments.begin(), arguments.end());
								return "added " + std::to_string(arguments.size());
							});
	console.RegisterCommand("Tests.Boot", "runs a test routine",
	                        [](std::span<const std::string>) -> std::string
	                        { throw std::runtime_error("routine failed"); });
	struct Case
	{
		const char* line;
		bool ok;
		const char* output;
	};
	// Repeated spaces separate only once and quotes keep "Gold Bar" together, so the first line
	// has three arguments. Names are case-sensitive, and the handler's exception becomes a failed
	// result carrying its text.
	const Case cases[] = {
		{"AddItem Rifle \"Gold Bar\"  3", true, "added 3"},
		{"  AddItem", true, "added 0"},
		{"additem x", false, "unknown command 'additem'"},
		{"rm -rf /", false, "unknown command 'rm'"},
		{"AddItem \"open", false, "unclosed quote"},
		{"   ", false, "empty command"},
		{"Tests.Boot", false, "routine failed"},
	};
	for (const Case& c : cases)
	{
		const ConsoleResult result = console.Execute(c.line);
		EXPECT_EQ(result.Ok, c.ok) << c.line;
		EXPECT_EQ(result.Output, c.output) << c.line;
	}
	// A pair of empty quotes counts as an argument, unlike extra spaces.
	console.Execute("AddItem Rifle \"Gold Bar\" \"\"");
	EXPECT_EQ(seen, (std::vector<std::string>{"Rifle", "Gold Bar", ""}));
	EXPECT_EQ(console.CommandList(),
	          (std::vector<std::string>{"AddItem - adds an item", "Tests.Boot - runs a test routine"}));
	// A second command of the same name is an error, whereas a second watch replaces the first. A
	// name containing a space is refused too.
	EXPECT_THROW(console.RegisterCommand("AddItem", "again", [](std::span<const std::string>) { return ""; }),
	             std::logic_error);
	EXPECT_THROW(console.RegisterCommand("bad name", "", [](std::span<const std::string>) { return ""; }),
	             std::logic_error);
}

TEST(DebugConsole, ShowsWatchesAndRecentLogLines)
{
	DebugConsole console;
	int fps = 60;
	console.Watch("FPS", [&fps] { return std::to_string(fps); });
	console.Watch("Seed", [] { return "7"; });
	// Watches are evaluated when their texts are requested, so this later change counts: the
	// replaced FPS watch shows 30 * 2 = 60 and keeps its first place.
	fps = 30;
	console.Watch("FPS", [&fps] { return std::to_string(fps * 2); });
	EXPECT_EQ(console.WatchTexts(), (std::vector<std::string>{"FPS: 60", "Seed: 7"}));
	core::Log::SetConsoleEnabled(false);
	for (std::size_t i = 0; i < DebugConsole::LogLineLimit + 2; ++i)
	{
		core::Log::Info("line " + std::to_string(i));
	}
	core::Log::Warning("last");
	// The log is shared by the whole process, so console output is switched back on for later
	// tests.
	core::Log::SetConsoleEnabled(true);
	const std::vector<std::string> lines = console.LogLines();
	ASSERT_EQ(lines.size(), DebugConsole::LogLineLimit);
	EXPECT_EQ(lines.front(), "[info] line 3");
	EXPECT_EQ(lines.back(), "[warning] last");
}

} // namespace
} // namespace platform::services
