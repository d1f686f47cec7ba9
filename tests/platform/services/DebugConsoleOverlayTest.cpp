/*
 * Tests the overlay in front of a debug console: submitted lines go to the console and are kept
 * with their results in a bounded history, and the window is drawn only while the overlay is open.
 * Drawing is checked without a screen by building ImGui frames and counting their vertices.
 */
#include "platform/services/DebugConsoleOverlay.h"

#include "platform/services/DebugConsole.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace platform::services
{
namespace
{

/// An ImGui context with a built font atlas and no backends: frames are built and discarded.
class ImGuiFrame
{
public:
	ImGuiFrame()
	{
		context = ImGui::CreateContext();
		ImGuiIO& io = ImGui::GetIO();
		io.DisplaySize = ImVec2(1920.0f, 1080.0f);
		io.DeltaTime = 1.0f / 60.0f;
		// Keeps ImGui from loading or saving a settings file, so runs do not affect each other.
		io.IniFilename = nullptr;
		unsigned char* pixels = nullptr;
		int width = 0;
		int height = 0;
		// Fetching the pixels builds the font atlas, which NewFrame needs when no backend does it;
		// the pixels themselves are not used.
		io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
	}
	~ImGuiFrame() { ImGui::DestroyContext(context); }

	/// Runs one frame with draw inside; returns the vertices ImGui produced.
	template <class Draw>
	int Run(Draw draw)
	{
		ImGui::NewFrame();
		draw();
		ImGui::Render();
		return ImGui::GetDrawData()->TotalVtxCount;
	}

private:
	ImGuiContext* context = nullptr;
};

TEST(DebugConsoleOverlay, SubmitsCommandsAndKeepsHistory)
{
	DebugConsole console;
	console.RegisterCommand("God", "toggles god mode", [](std::span<const std::string>) { return "god mode on"; });
	DebugConsoleOverlay overlay(console);
	overlay.Submit("God");
	overlay.Submit("Nope 1");
	EXPECT_EQ(overlay.History(),
	          (std::vector<std::string>{"> God", "god mode on", "> Nope 1", "error: unknown command 'Nope'"}));
	// Each submit adds two lines, the echo and the result, so this loop produces twice the limit
	// and forces old lines out.
	for (std::size_t i = 0; i < DebugConsoleOverlay::HistoryLimit; ++i)
	{
		overlay.Submit("God");
	}
	EXPECT_EQ(overlay.History().size(), DebugConsoleOverlay::HistoryLimit);
	EXPECT_EQ(overlay.History().back(), "god mode on");
}

TEST(DebugConsoleOverlay, DrawsItsWindowOnlyWhileOpen)
{
	DebugConsole console;
	console.Watch("Frame", [] { return "12"; });
	DebugConsoleOverlay overlay(console);
	ImGuiFrame frame;
	// While closed, Draw must not even begin a window; otherwise ImGui would know it by name
	// afterwards.
	EXPECT_EQ(frame.Run([&overlay] { overlay.Draw(); }), 0);
	EXPECT_EQ(ImGui::FindWindowByName(DebugConsoleOverlay::WindowTitle), nullptr);
	overlay.Toggle();
	EXPECT_GT(frame.Run([&overlay] { overlay.Draw(); }), 0);
	ImGuiWindow* window = ImGui::FindWindowByName(DebugConsoleOverlay::WindowTitle);
	ASSERT_NE(window, nullptr);
	EXPECT_TRUE(window->Active);
}

} // namespace
} // namespace platform::services
