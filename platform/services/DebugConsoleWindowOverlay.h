#pragma once

#include "platform/render/WindowOverlay.h"
#include "platform/services/DebugConsoleOverlay.h"

struct ImGuiContext;

namespace platform::render
{
class Window;
}

namespace platform::services
{

/// Shows the debug console over the game window: its own Dear ImGui context on the window's SDL2 events and GL
/// context. The console key (`) opens and closes it; while it is open it takes the keyboard and the mouse events
/// ImGui wants, so the game does not act on them. Development builds only; main thread only.
class DebugConsoleWindowOverlay final : public render::IWindowOverlay
{
public:
	/// Attaches itself to window; window and console are borrowed and must outlive the overlay.
	DebugConsoleWindowOverlay(render::Window& window, DebugConsole& console);
	~DebugConsoleWindowOverlay() override;
	DebugConsoleWindowOverlay(const DebugConsoleWindowOverlay&) = delete;
	DebugConsoleWindowOverlay& operator=(const DebugConsoleWindowOverlay&) = delete;

	bool HandleEvent(const SDL_Event& event) override;
	void Draw() override;

	DebugConsoleOverlay& Console() { return overlay; }
	/// Vertices ImGui produced in the last drawn frame; 0 while closed.
	int LastVertexCount() const { return lastVertexCount; }

private:
	render::Window& window;
	DebugConsoleOverlay overlay;
	ImGuiContext* context = nullptr;
	int lastVertexCount = 0;
};

} // namespace platform::services
