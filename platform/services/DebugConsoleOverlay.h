#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::services
{

class DebugConsole;

/// Draws a debug console with Dear ImGui into the current ImGui context (the caller owns the context and its
/// platform and renderer backends): a window with the log view, the watches, the output of earlier commands and
/// an input line that runs commands on Enter. Closed until toggled. Main thread only.
class DebugConsoleOverlay
{
public:
	/// Lines of command history kept. [Limit: 128]
	static constexpr std::size_t HistoryLimit = 128;
	/// Title of the ImGui window.
	static constexpr const char* WindowTitle = "Debug console";

	/// console is borrowed and must outlive the overlay.
	explicit DebugConsoleOverlay(DebugConsole& console);

	bool IsOpen() const { return open; }
	/// Opens or closes the window (the key binding calls it).
	void Toggle() { open = !open; }

	/// Runs line on the console and adds "> line" and its output to the history.
	void Submit(std::string_view line);
	/// Command lines and outputs, oldest first.
	const std::vector<std::string>& History() const { return history; }

	/// Builds the window for this ImGui frame (between NewFrame and Render); nothing while closed.
	void Draw();

private:
	void Remember(std::string line);

	DebugConsole& console;
	std::vector<std::string> history;
	char input[256] = {};
	bool open = false;
};

} // namespace platform::services
