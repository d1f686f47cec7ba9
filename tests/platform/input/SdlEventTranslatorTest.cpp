/*
 * Feeds hand-built SDL events to TranslateSdlEvent and checks the platform event that comes out,
 * or that none does. Each event is zero-initialised and only the fields under test are filled in,
 * then As unwraps the optional variant. The cases cover keys, pointers, gamepads, window changes
 * and text, including the events that must be dropped. The last test joins the ends, passing
 * translated events through an InputSystem until an action reads them.
 */
#include "platform/input/SdlEventTranslator.h"

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace platform::input
{
namespace
{

using math::Vector2;

// A width of 200 and a height of 100 differ on purpose in the sums below: mixing up the axes would
// change the expected positions.
const SdlTranslationContext Window{200, 100};

// The fields not set here stay zero, and repeat is nonzero for the key events SDL generates while
// a key is held.
SDL_Event KeyboardEvent(Uint32 type, SDL_Scancode scancode, Uint8 repeat)
{
	SDL_Event event{};
	event.type = type;
	event.key.keysym.scancode = scancode;
	event.key.repeat = repeat;
	return event;
}

/// The translated event as T (a copy: the optional is a temporary); a default T after a failed expectation.
template <typename T>
T As(const std::optional<PlatformEvent>& event)
{
	EXPECT_TRUE(event.has_value());
	// The empty case is tested first, since dereferencing an empty optional is undefined.
	if (!event || !std::holds_alternative<T>(*event))
	{
		ADD_FAILURE() << "not the expected event type";
		// These failures are non-fatal, so the caller goes on with a default value and its own
		// comparisons may fail as well.
		return T{};
	}
	return std::get<T>(*event);
}

TEST(SdlEventTranslator, KeysMapByScancodeAndRepeatsAreDropped)
{
	struct Case
	{
		SDL_Scancode scancode;
		Key key;
	};
	// The mapping need not be one to one: Escape and the back key share Key::Escape, while a
	// keypad key without a counterpart gives Key::None.
	const Case cases[] = {
		{SDL_SCANCODE_W, Key::W},
		{SDL_SCANCODE_A, Key::A},
		{SDL_SCANCODE_Z, Key::Z},
		{SDL_SCANCODE_1, Key::Digit1},
		{SDL_SCANCODE_9, Key::Digit9},
		{SDL_SCANCODE_0, Key::Digit0},
		{SDL_SCANCODE_F5, Key::F5},
		{SDL_SCANCODE_SPACE, Key::Space},
		{SDL_SCANCODE_ESCAPE, Key::Escape},
		{SDL_SCANCODE_AC_BACK, Key::Escape},
		{SDL_SCANCODE_GRAVE, Key::Backquote},
		{SDL_SCANCODE_LSHIFT, Key::LeftShift},
		{SDL_SCANCODE_UP, Key::UpArrow},
		{SDL_SCANCODE_KP_5, Key::None},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(KeyFromScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
	}
	const KeyEvent down = As<KeyEvent>(TranslateSdlEvent(KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 0), Window));
	EXPECT_EQ(down.key, Key::W);
	EXPECT_TRUE(down.down);
	EXPECT_FALSE(As<KeyEvent>(TranslateSdlEvent(KeyboardEvent(SDL_KEYUP, SDL_SCANCODE_W, 0), Window)).down);
	// The same key press as above except for the repeat flag, so the flag alone causes the drop.
	EXPECT_FALSE(TranslateSdlEvent(KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1), Window));
	// A key that maps to Key::None yields no event at all, so listeners never receive a press of
	// None.
	EXPECT_FALSE(TranslateSdlEvent(KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_5, 0), Window));
}

TEST(SdlEventTranslator, PointerPositionsCountFromTheBottomLeft)
{
	SDL_Event press{};
	press.type = SDL_MOUSEBUTTONDOWN;
	press.button.button = SDL_BUTTON_RIGHT;
	press.button.x = 10;
	press.button.y = 0;
	const MouseButtonEvent button = As<MouseButtonEvent>(TranslateSdlEvent(press, Window));
	EXPECT_EQ(button.button, MouseButton::Right);
	// SDL counts rows from the top, so row 0 of 100 becomes 100 - 1 - 0 = 99 when counted from the
	// bottom.
	EXPECT_EQ(button.position, Vector2(10, 99));
	press.button.which = SDL_TOUCH_MOUSEID;
	EXPECT_FALSE(TranslateSdlEvent(press, Window)) << "mouse events made from touches are dropped";
	// Restores an ordinary mouse, so that the next drop is due to the unmapped button number and
	// not to the touch source.
	press.button.which = 0;
	press.button.button = 7;
	EXPECT_FALSE(TranslateSdlEvent(press, Window));

	SDL_Event finger{};
	finger.type = SDL_FINGERDOWN;
	finger.tfinger.fingerId = 77;
	finger.tfinger.x = 0.25f;
	finger.tfinger.y = 0.25f;
	const TouchEvent touch = As<TouchEvent>(TranslateSdlEvent(finger, Window));
	EXPECT_EQ(touch.fingerId, 77);
	EXPECT_EQ(touch.phase, TouchPhase::Began);
	// Finger coordinates are fractions of the window: x is 0.25 * 200 = 50 and y is (1 - 0.25) *
	// 100 = 75. Unlike the mouse row, no 1 is subtracted.
	EXPECT_EQ(touch.position, Vector2(50, 75));
	finger.type = SDL_FINGERUP;
	EXPECT_EQ(As<TouchEvent>(TranslateSdlEvent(finger, Window)).phase, TouchPhase::Ended);

	SDL_Event wheel{};
	wheel.type = SDL_MOUSEWHEEL;
	wheel.wheel.y = 2;
	wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
	// A flipped wheel reports its amounts with the opposite sign, so 2 has to come out as -2.
	EXPECT_EQ(As<MouseWheelEvent>(TranslateSdlEvent(wheel, Window)).delta, Vector2(0, -2));
}

TEST(SdlEventTranslator, GamepadAxesAreScaledWithYUp)
{
	struct Case
	{
		Uint8 axis;
		Sint16 raw;
		GamepadAxis expected;
		float value;
	};
	// Raw values are divided by 32767, so -32768 would give slightly less than -1 and must be
	// clamped. SDL's stick y grows downwards and changes sign, so -16384 becomes about +0.5; the
	// trigger keeps its sign.
	const Case cases[] = {
		{SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1.0f},
		{SDL_CONTROLLER_AXIS_LEFTX, -32768, GamepadAxis::LeftX, -1.0f},
		{SDL_CONTROLLER_AXIS_LEFTY, 32767, GamepadAxis::LeftY, -1.0f},
		{SDL_CONTROLLER_AXIS_RIGHTY, -16384, GamepadAxis::RightY, 16384.0f / 32767.0f},
		{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, GamepadAxis::RightTrigger, 1.0f},
	};
	for (const Case& c : cases)
	{
		SDL_Event event{};
		event.type = SDL_CONTROLLERAXISMOTION;
		// A nonzero id shows that the device number is carried over, as a lost one would read 0.
		event.caxis.which = 3;
		event.caxis.axis = c.axis;
		event.caxis.value = c.raw;
		const GamepadAxisEvent axis = As<GamepadAxisEvent>(TranslateSdlEvent(event, Window));
		EXPECT_EQ(axis.gamepad, 3);
		EXPECT_EQ(axis.axis, c.expected);
		EXPECT_FLOAT_EQ(axis.value, c.value) << int(c.axis) << " " << c.raw;
	}
	SDL_Event button{};
	button.type = SDL_CONTROLLERBUTTONDOWN;
	button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
	EXPECT_EQ(As<GamepadButtonEvent>(TranslateSdlEvent(button, Window)).button, GamepadButton::South);
	button.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
	EXPECT_EQ(As<GamepadButtonEvent>(TranslateSdlEvent(button, Window)).button, GamepadButton::DpadLeft);
}

TEST(SdlEventTranslator, WindowAndTextEvents)
{
	SDL_Event quit{};
	quit.type = SDL_QUIT;
	EXPECT_EQ(As<WindowEvent>(TranslateSdlEvent(quit, Window)).kind, WindowEvent::Kind::QuitRequested);
	SDL_Event resize{};
	resize.type = SDL_WINDOWEVENT;
	resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
	resize.window.data1 = 640;
	resize.window.data2 = 480;
	const WindowEvent resized = As<WindowEvent>(TranslateSdlEvent(resize, Window));
	EXPECT_EQ(resized.kind, WindowEvent::Kind::Resized);
	EXPECT_EQ(resized.width, 640);
	EXPECT_EQ(resized.height, 480);
	// The sizes are still in data1 and data2, so the translator has to decide by the window
	// event's subtype.
	resize.window.event = SDL_WINDOWEVENT_MOVED;
	EXPECT_FALSE(TranslateSdlEvent(resize, Window));

	SDL_Event text{};
	text.type = SDL_TEXTINPUT;
	std::memset(text.text.text, 'x', sizeof(text.text.text)); // no terminator: read no further than the buffer
	// A full buffer without a terminator must give exactly its own length.
	EXPECT_EQ(As<TextInputEvent>(TranslateSdlEvent(text, Window)).text.size(), sizeof(text.text.text));
	SDL_Event unknown{};
	unknown.type = SDL_USEREVENT;
	EXPECT_FALSE(TranslateSdlEvent(unknown, Window));
}

TEST(SdlEventTranslator, TranslatedEventsDriveActions)
{
	InputActionAssetResult result = InputActionAsset::FromJson(
		R"({"maps": [{"name": "M", "actions": [{"name": "Move", "type": "Value", "bindings": [
	        {"composite": "2DVector", "up": "keyboard/w", "down": "keyboard/s", "left": "keyboard/a", "right": "keyboard/d"}]}]}]})");
	// Fatal on purpose, because the next line dereferences the asset.
	ASSERT_NE(result.asset, nullptr) << result.error;
	InputAction& move = result.asset->FindAction("Move");
	move.Enable();
	InputSystem input;
	// A and S go down and stay down; the third event is a repeat and is never queued.
	for (const SDL_Event& event :
	     {KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 0), KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_S, 0),
	      KeyboardEvent(SDL_KEYDOWN, SDL_SCANCODE_S, 1)})
	{
		if (const std::optional<PlatformEvent> translated = TranslateSdlEvent(event, Window))
		{
			input.QueueEvent(*translated);
		}
	}
	input.Update(1.0);
	// Left gives -1 on x and down gives -1 on y. The diagonal is not scaled to length 1.
	EXPECT_EQ(move.ReadValue(), Vector2(-1, -1));
}

} // namespace
} // namespace platform::input
