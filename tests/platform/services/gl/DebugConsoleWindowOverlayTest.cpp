/*
 * Checks, on a real GL window, that a debug console overlay takes the console key for itself, lets
 * quit through and draws only while open. Synthetic events go into the SDL queue, and input.Update
 * runs the pump that makes the window poll them and fill the input state. The overlay hangs on the
 * window, so it can hold a key back before the input system records it.
 */
#include "platform/services/DebugConsoleWindowOverlay.h"

#include "platform/input/InputSystem.h"
#include "platform/services/DebugConsole.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace platform;
using input::Key;

class DebugConsoleWindowOverlayTest : public Fixture::GlWindowTest
{
protected:
	DebugConsoleWindowOverlayTest() : Fixture::GlWindowTest({"zarnok test", 320, 240, false, true, false}) {}

	void SetUp() override
	{
		Fixture::GlWindowTest::SetUp();
		// A skip raised in the base SetUp only leaves that function, so it has to be asked for
		// here before the window is used.
		if (IsSkipped())
		{
			return;
		}
		input.SetEventPump([this] { window->PollEvents(input); });
		overlay = std::make_unique<services::DebugConsoleWindowOverlay>(*window, console);
	}
	void TearDown() override
	{
		// The overlay was built on the window, so it goes before the base fixture tears down.
		overlay.reset();
		Fixture::GlWindowTest::TearDown();
	}

	/// Pushes a key press through SDL and runs one input frame.
	void Press(SDL_Scancode scancode)
	{
		SDL_Event event{};
		event.type = SDL_KEYDOWN;
		event.key.keysym.scancode = scancode;
		event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
		event.key.state = SDL_PRESSED;
		// SDL_PushEvent returns 1 when the event is queued and 0 when a filter drops it, so a drop
		// fails here as well as an error.
		ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
		input.Update(++now);
	}

	void PushQuit()
	{
		SDL_Event event{};
		event.type = SDL_QUIT;
		ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
		input.Update(++now);
	}

	services::DebugConsole console;
	input::InputSystem input;
	std::unique_ptr<services::DebugConsoleWindowOverlay> overlay;
	double now = 0.0;
};

TEST_F(DebugConsoleWindowOverlayTest, ConsoleKeyTogglesTheConsoleAndNeverReachesTheGame)
{
	Press(SDL_SCANCODE_GRAVE);
	EXPECT_TRUE(overlay->Console().IsOpen());
	EXPECT_FALSE(input.GetKeyDown(Key::Backquote));

	// No key-up is pushed in between; a second key-down alone closes the console.
	Press(SDL_SCANCODE_GRAVE);
	EXPECT_FALSE(overlay->Console().IsOpen());
	EXPECT_FALSE(input.GetKeyDown(Key::Backquote));
}

TEST_F(DebugConsoleWindowOverlayTest, GameSeesKeysWhileTheConsoleIsClosed)
{
	Press(SDL_SCANCODE_A);
	EXPECT_TRUE(input.GetKeyDown(Key::A));
}

TEST_F(DebugConsoleWindowOverlayTest, QuitReachesTheGameWhileTheConsoleIsOpen)
{
	Press(SDL_SCANCODE_GRAVE);
	ASSERT_TRUE(overlay->Console().IsOpen());
	PushQuit();
	EXPECT_TRUE(window->IsCloseRequested());
}

TEST_F(DebugConsoleWindowOverlayTest, DrawsOverTheFrameOnlyWhileOpen)
{
	window->Present();
	EXPECT_EQ(overlay->LastVertexCount(), 0);

	Press(SDL_SCANCODE_GRAVE);
	window->Present();
	EXPECT_GT(overlay->LastVertexCount(), 0);
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

	Press(SDL_SCANCODE_GRAVE);
	window->Present();
	EXPECT_EQ(overlay->LastVertexCount(), 0);
}

TEST_F(DebugConsoleWindowOverlayTest, DetachesFromTheWindowWhenDestroyed)
{
	Press(SDL_SCANCODE_GRAVE);
	// The console is still open here, so a hook left behind on the window would swallow the next
	// press.
	overlay.reset();
	Press(SDL_SCANCODE_GRAVE);
	EXPECT_TRUE(input.GetKeyDown(Key::Backquote));
	window->Present(); // must not reach the destroyed overlay
}

} // namespace
