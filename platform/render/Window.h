#pragma once

#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;

namespace platform::input
{
class InputSystem;
}

namespace platform::render
{

class IRenderBackend;
class IWindowOverlay;

struct WindowOptions
{
	std::string title = "zarnok";
	/// Window size in screen units. [Limit: >= 1]
	int width = 1280;
	int height = 720;
	bool resizable = true;
	/// A hidden window still renders (tests, benchmarks).
	bool hidden = false;
	/// Waits for the display's refresh when presenting.
	bool vsync = true;
};

/// The SDL2 window with its OpenGL 3.3 core context (loaded through libepoxy). One at a time; main thread only.
/// The context is current from Open until destruction; destroy the render system using it first.
class Window
{
public:
	/// Opens the window and its context; nullptr with the reason in error when SDL video, the window or a 3.3 core
	/// context cannot be made (no display, no GL).
	static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
	~Window();
	Window(const Window&) = delete;
	Window& operator=(const Window&) = delete;

	/// A GL renderer drawing into this window; its EndFrame presents.
	std::unique_ptr<IRenderBackend> CreateRenderBackend();
	/// Reads every pending SDL event, opens gamepads as they connect and queues the translated events on input
	/// (resizes carry the new drawable size). Also routes input's text-input switch to SDL. Call it from
	/// InputSystem::SetEventPump so the events apply in the same frame.
	void PollEvents(input::InputSystem& input);
	/// True once the user asked to close the window (the quit itself goes through the input system's events).
	bool IsCloseRequested() const { return closeRequested; }

	/// Size of the GL drawable in pixels.
	int DrawableWidth() const;
	int DrawableHeight() const;
	void SetTitle(std::string_view title);
	/// Asks for a new window size in screen units; the resize arrives as an event through PollEvents.
	void SetSize(int width, int height);
	/// The GL renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)").
	std::string RendererName() const;
	/// Draws the overlay, if any, and swaps the buffers (the GL backend calls it at the end of each frame).
	void Present();

	/// Sets the overlay that sees events first and draws last; nullptr removes it. overlay is borrowed and must
	/// stay alive while it is set.
	void SetOverlay(IWindowOverlay* newOverlay) { overlay = newOverlay; }
	/// The SDL window and its GL context, for an overlay's own backends.
	SDL_Window* NativeWindow() const;
	void* NativeGlContext() const;

private:
	struct State;
	explicit Window(std::unique_ptr<State> windowState);

	std::unique_ptr<State> state;
	IWindowOverlay* overlay = nullptr;
	bool closeRequested = false;
};

} // namespace platform::render
