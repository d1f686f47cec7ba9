/*
 * Turns typed lines into console commands and shows their results in an ImGui window. A line
 * entered in the input field goes to Submit, which runs it on the borrowed console and stores the
 * echo and any output in a bounded history. Draw rebuilds the window from that history and from
 * the console's current watches and log lines.
 */
#include "platform/services/DebugConsoleOverlay.h"

#include "platform/services/DebugConsole.h"

#include <imgui.h>

#include <cstring>

namespace platform::services
{

DebugConsoleOverlay::DebugConsoleOverlay(DebugConsole& debugConsole) : console(debugConsole) {}

void DebugConsoleOverlay::Submit(std::string_view line)
{
	std::string echo = "> ";
	echo.append(line);
	Remember(std::move(echo));
	const ConsoleResult result = console.Execute(line);
	if (!result.Output.empty())
	{
		Remember(result.Ok ? result.Output : "error: " + result.Output);
	}
}

void DebugConsoleOverlay::Draw()
{
	if (!open)
	{
		return;
	}
	ImGui::SetNextWindowSize(ImVec2(720.0f, 420.0f), ImGuiCond_FirstUseEver);
	if (!ImGui::Begin(WindowTitle, &open))
	{
		// ImGui requires End even when Begin returns false, as it does for a collapsed window.
		ImGui::End();
		return;
	}
	if (ImGui::CollapsingHeader("Watches", ImGuiTreeNodeFlags_DefaultOpen))
	{
		for (const std::string& watch : console.WatchTexts())
		{
			ImGui::TextUnformatted(watch.c_str());
		}
	}
	if (ImGui::CollapsingHeader("Log"))
	{
		ImGui::BeginChild("log", ImVec2(0.0f, 160.0f), true);
		for (const std::string& line : console.LogLines())
		{
			ImGui::TextUnformatted(line.c_str());
		}
		ImGui::EndChild();
	}
	// The negative height leaves one widget row free below the history for the input line.
	ImGui::BeginChild("history", ImVec2(0.0f, -ImGui::GetFrameHeightWithSpacing()), true);
	for (const std::string& line : history)
	{
		ImGui::TextUnformatted(line.c_str());
	}
	ImGui::EndChild();
	if (ImGui::InputText("##command", input, sizeof(input), ImGuiInputTextFlags_EnterReturnsTrue))
	{
		const std::string line(input);
		input[0] = '\0';
		Submit(line);
		ImGui::SetKeyboardFocusHere(-1);
	}
	ImGui::End();
}

void DebugConsoleOverlay::Remember(std::string line)
{
	// Append first, then trim: the 129th line pushes out the oldest, leaving 128.
	history.push_back(std::move(line));
	if (history.size() > HistoryLimit)
	{
		history.erase(history.begin());
	}
}

} // namespace platform::services
