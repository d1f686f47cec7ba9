/*
 * Hosts the console overlay in a private ImGui context on top of the game window. The constructor
 * sets up the SDL2 and OpenGL backends and registers with the window, and the destructor undoes
 * this in reverse. Events go to ImGui only while the console is open, and Draw runs one complete
 * ImGui frame. Each use of ImGui is wrapped in a scope, so a context that was current before is
 * current again afterwards.
 */
#include "platform/services/DebugConsoleWindowOverlay.h"

#include "platform/render/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace platform::services
{
namespace
{

/// Makes context current for the scope and puts the previous one back.
class ContextScope
{
public:
	explicit ContextScope(ImGuiContext* context) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(context); }
	~ContextScope() { ImGui::SetCurrentContext(previous); }
	ContextScope(const ContextScope&) = delete;
	ContextScope& operator=(const ContextScope&) = delete;

private:
	ImGuiContext* previous;
};

bool IsConsoleKey(const SDL_Event& event)
{
	// Key repeats are ignored; otherwise holding the key would flip the console open and closed.
	return event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_GRAVE;
}

bool IsKeyboardEvent(const SDL_Event& event)
{
	return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
}

bool IsMouseEvent(const SDL_Event& event)
{
	return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEMOTION ||
	       event.type == SDL_MOUSEWHEEL;
}

} // namespace

DebugConsoleWindowOverlay::DebugConsoleWindowOverlay(render::Window& gameWindow, DebugConsole& console)
    : window(gameWindow), overlay(console), context(ImGui::CreateContext())
{
	const ContextScope scope(context);
	ImGui::GetIO().IniFilename = nullptr; // no imgui.ini next to the game
	ImGui::StyleColorsDark();
	// Both backends attach to the current ImGui context, so the scope above must come first.
	ImGui_ImplSDL2_InitForOpenGL(window.NativeWindow(), window.NativeGlContext());
	ImGui_ImplOpenGL3_Init("#version 330 core");
	window.SetOverlay(this);
}

DebugConsoleWindowOverlay::~DebugConsoleWindowOverlay()
{
	// Detached first, so the window no longer refers to this object while its context is torn
	// down.
	window.SetOverlay(nullptr);
	{
		const ContextScope scope(context);
		ImGui_ImplOpenGL3_Shutdown();
		ImGui_ImplSDL2_Shutdown();
	}
	ImGui::DestroyContext(context);
}

bool DebugConsoleWindowOverlay::HandleEvent(const SDL_Event& event)
{
	if (IsConsoleKey(event))
	{
		// The toggle key press is consumed in both states and never reaches ImGui.
		overlay.Toggle();
		return true;
	}
	if (!overlay.IsOpen())
	{
		return false;
	}
	const ContextScope scope(context);
	ImGui_ImplSDL2_ProcessEvent(&event);
	const ImGuiIO& io = ImGui::GetIO();
	return (IsKeyboardEvent(event) && io.WantCaptureKeyboard) || (IsMouseEvent(event) && io.WantCaptureMouse);
}

void DebugConsoleWindowOverlay::Draw()
{
	// Cleared before the early return, so a closed console reports 0 and not the count of its last
	// open frame.
	lastVertexCount = 0;
	if (!overlay.IsOpen())
	{
		return;
	}
	const ContextScope scope(context);
	ImGui_ImplOpenGL3_NewFrame();
	ImGui_ImplSDL2_NewFrame();
	ImGui::NewFrame();
	overlay.Draw();
	ImGui::Render();
	ImDrawData* drawData = ImGui::GetDrawData();
	ImGui_ImplOpenGL3_RenderDrawData(drawData);
	lastVertexCount = drawData->TotalVtxCount;
}

} // namespace platform::services
