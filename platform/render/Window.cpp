/*
 * Owns the SDL window and GL context and links them to input and rendering. Open builds everything
 * in order and undoes it on failure; the destructor takes it down in reverse. Each PollEvents call
 * drains SDL's queue, offering events to the overlay before they are translated and queued for the
 * game. The render backend calls back into Present, which draws the overlay and swaps the buffers.
 */
#include "platform/render/Window.h"

#include "platform/core/Application.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlEventTranslator.h"
#include "platform/render/WindowOverlay.h"
#include "platform/render/internal/GlRenderBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace platform::render
{

struct Window::State
{
	SDL_Window* window = nullptr;
	SDL_GLContext context = nullptr;
	std::vector<SDL_GameController*> controllers;
	// The input system that last received the text-input switch; it is not owned, and serves to
	// install the switch once and to remove it at the end.
	input::InputSystem* textInputOwner = nullptr;
};

Window::Window(std::unique_ptr<State> windowState) : state(std::move(windowState)) {}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error)
{
	if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
	{
		error = std::string("SDL video failed to start: ") + SDL_GetError();
		return nullptr;
	}
	// SDL reads these attributes when it creates the window and context, so they have to be set
	// before both.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
	Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
	flags |= options.resizable ? SDL_WINDOW_RESIZABLE : 0;
	flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
	auto state = std::make_unique<State>();
	state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
	                                 std::max(options.width, 1), std::max(options.height, 1), flags);
	if (state->window == nullptr)
	{
		error = std::string("the window could not be made: ") + SDL_GetError();
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
		return nullptr;
	}
	state->context = SDL_GL_CreateContext(state->window);
	// Creating the context also makes it current, which epoxy_gl_version needs. It returns 10 *
	// major + minor, so 33 is version 3.3 and a 3.2 context is turned down.
	if (state->context == nullptr || epoxy_gl_version() < 33)
	{
		error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
		if (state->context != nullptr)
		{
			SDL_GL_DeleteContext(state->context);
		}
		SDL_DestroyWindow(state->window);
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
		return nullptr;
	}
	// The swap interval belongs to the current context, so this has to follow its creation.
	SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
	// SDL has no time-outs of its own: any time-out but "never" leaves sleeping to the system.
	core::Application::Current().SetSleepTimeoutApplier(
		[](int seconds)
		{ seconds == core::Application::SleepTimeoutNeverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
	return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::~Window()
{
	// The applier calls SDL, so it is taken out before the video subsystem stops.
	core::Application::Current().SetSleepTimeoutApplier({});
	// The stored pointer is compared with the current input system before it is used, so a system
	// that is no longer current is not touched.
	if (state->textInputOwner != nullptr && input::InputSystem::Current() == state->textInputOwner)
	{
		state->textInputOwner->SetTextInputSwitch({});
	}
	for (SDL_GameController* controller : state->controllers)
	{
		SDL_GameControllerClose(controller);
	}
	// The context goes before its window, and both before the subsystems they depend on.
	SDL_GL_DeleteContext(state->context);
	SDL_DestroyWindow(state->window);
	SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<IRenderBackend> Window::CreateRenderBackend()
{
	// The callback holds a plain pointer to this window, so the backend must not present after the
	// window is gone.
	return std::make_unique<internal::GlRenderBackend>([this] { Present(); });
}

void Window::PollEvents(input::InputSystem& input)
{
	// The switch is installed on the first poll and again when a different input system is passed.
	if (state->textInputOwner != &input)
	{
		state->textInputOwner = &input;
		input.SetTextInputSwitch([](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); });
	}
	int windowWidth = 1;
	int windowHeight = 1;
	// This is the size in screen units, not drawable pixels; it is read once and serves the whole
	// batch of events.
	SDL_GetWindowSize(state->window, &windowWidth, &windowHeight);
	const input::SdlTranslationContext context{windowWidth, windowHeight};
	SDL_Event event;
	while (SDL_PollEvent(&event) != 0)
	{
		if (event.type == SDL_CONTROLLERDEVICEADDED)
		{
			// SDL reports buttons and axes as controller events only for opened controllers. The
			// handle is kept so the destructor can close it.
			if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
			{
				state->controllers.push_back(controller);
			}
		}
		const bool usedByOverlay = overlay != nullptr && overlay->HandleEvent(event);
		std::optional<input::PlatformEvent> translated = input::TranslateSdlEvent(event, context);
		// Events with no translation are dropped, as are those the overlay used. Window events
		// pass even then, so the game still learns of a quit or a resize.
		if (!translated || (usedByOverlay && !std::holds_alternative<input::WindowEvent>(*translated)))
		{
			continue;
		}
		if (auto* window = std::get_if<input::WindowEvent>(&*translated))
		{
			if (window->kind == input::WindowEvent::Kind::QuitRequested)
			{
				// The flag is set in addition to queuing the event below, so both the window's
				// owner and the game can see the request.
				closeRequested = true;
			}
			if (window->kind == input::WindowEvent::Kind::Resized)
			{
				// The screen size the game sees is the drawable's, which differs on high-density displays.
				window->width = DrawableWidth();
				window->height = DrawableHeight();
			}
		}
		input.QueueEvent(*translated);
	}
}

int Window::DrawableWidth() const
{
	int width = 1;
	SDL_GL_GetDrawableSize(state->window, &width, nullptr);
	return std::max(width, 1);
}

int Window::DrawableHeight() const
{
	int height = 1;
	SDL_GL_GetDrawableSize(state->window, nullptr, &height);
	return std::max(height, 1);
}

void Window::SetTitle(std::string_view title)
{
	// A string_view need not end in a null character, which SDL requires, hence the temporary
	// string.
	SDL_SetWindowTitle(state->window, std::string(title).c_str());
}

void Window::SetSize(int width, int height)
{
	SDL_SetWindowSize(state->window, std::max(width, 1), std::max(height, 1));
}

std::string Window::RendererName() const
{
	const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
	// glGetString can return null, and a std::string must not be built from that.
	return renderer != nullptr ? renderer : "";
}

void Window::Present()
{
	if (overlay != nullptr)
	{
		// The overlay has to draw before the swap to appear in this frame.
		overlay->Draw();
	}
	SDL_GL_SwapWindow(state->window);
}

SDL_Window* Window::NativeWindow() const
{
	return state->window;
}

void* Window::NativeGlContext() const
{
	return state->context;
}

} // namespace platform::render
