/*
 * Maps SDL events to the platform's own event types, one at a time and without keeping state.
 * TranslateSdlEvent switches on the event type and hands keys, buttons, axes, touches and window
 * changes to small helpers. A helper that finds no counterpart returns an empty result or
 * Key::None, and the event is then dropped. Positions and stick axes are turned so that y grows
 * upwards.
 */
#include "platform/input/SdlEventTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform::input
{
namespace
{

math::Vector2 WindowPoint(int x, int y, const SdlTranslationContext& context)
{
	// Pixel rows run from 0 to height - 1, hence the extra 1: in a window 600 high, row 0 becomes
	// 599 and row 599 becomes 0.
	return {static_cast<float>(x), static_cast<float>(context.windowHeight - 1 - y)};
}

std::optional<MouseButton> MouseButtonOf(Uint8 button)
{
	switch (button)
	{
		case SDL_BUTTON_LEFT:
			return MouseButton::Left;
		case SDL_BUTTON_RIGHT:
			return MouseButton::Right;
		case SDL_BUTTON_MIDDLE:
			return MouseButton::Middle;
		default:
			return std::nullopt;
	}
}

std::optional<GamepadButton> GamepadButtonOf(Uint8 button)
{
	switch (button)
	{
		// SDL names the face buttons by letter, the platform by position, so A, the lower one, is
		// South.
		case SDL_CONTROLLER_BUTTON_A:
			return GamepadButton::South;
		case SDL_CONTROLLER_BUTTON_B:
			return GamepadButton::East;
		case SDL_CONTROLLER_BUTTON_X:
			return GamepadButton::West;
		case SDL_CONTROLLER_BUTTON_Y:
			return GamepadButton::North;
		case SDL_CONTROLLER_BUTTON_BACK:
			return GamepadButton::Select;
		case SDL_CONTROLLER_BUTTON_START:
			return GamepadButton::Start;
		case SDL_CONTROLLER_BUTTON_LEFTSTICK:
			return GamepadButton::LeftStickPress;
		case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
			return GamepadButton::RightStickPress;
		case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
			return GamepadButton::LeftShoulder;
		case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
			return GamepadButton::RightShoulder;
		case SDL_CONTROLLER_BUTTON_DPAD_UP:
			return GamepadButton::DpadUp;
		case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
			return GamepadButton::DpadDown;
		case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
			return GamepadButton::DpadLeft;
		case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
			return GamepadButton::DpadRight;
		default:
			// Buttons with no counterpart, such as the guide button, are ignored.
			return std::nullopt;
	}
}

std::optional<PlatformEvent> AxisEvent(const SDL_ControllerAxisEvent& motion)
{
	// SDL axes run from -32768 to 32767. Dividing by 32767 makes full positive deflection exactly
	// 1, while the lowest value comes out slightly below -1.
	const float raw = static_cast<float>(motion.value) / 32767.0f;
	GamepadAxisEvent event;
	// For axis events this is SDL's joystick instance id, which stays with the gamepad while it is
	// connected.
	event.gamepad = static_cast<int>(motion.which);
	switch (motion.axis)
	{
		case SDL_CONTROLLER_AXIS_LEFTX:
			event.axis = GamepadAxis::LeftX;
			event.value = raw;
			break;
		case SDL_CONTROLLER_AXIS_LEFTY:
			event.axis = GamepadAxis::LeftY;
			event.value = -raw; // SDL's y grows downwards
			break;
		case SDL_CONTROLLER_AXIS_RIGHTX:
			event.axis = GamepadAxis::RightX;
			event.value = raw;
			break;
		case SDL_CONTROLLER_AXIS_RIGHTY:
			event.axis = GamepadAxis::RightY;
			// Turned for the same reason as the left stick's y, so pushing up is positive on both.
			event.value = -raw;
			break;
		case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
			event.axis = GamepadAxis::LeftTrigger;
			event.value = raw;
			break;
		case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
			event.axis = GamepadAxis::RightTrigger;
			event.value = raw;
			break;
		default:
			return std::nullopt;
	}
	// Needed for the extra negative step: a raw -32768 gives about -1.00003, or 1.00003 on a
	// turned y axis.
	event.value = std::clamp(event.value, -1.0f, 1.0f);
	return event;
}

std::optional<PlatformEvent> WindowEventOf(const SDL_WindowEvent& window)
{
	WindowEvent event;
	switch (window.event)
	{
		case SDL_WINDOWEVENT_FOCUS_GAINED:
			event.kind = WindowEvent::Kind::FocusGained;
			return event;
		case SDL_WINDOWEVENT_FOCUS_LOST:
			event.kind = WindowEvent::Kind::FocusLost;
			return event;
		case SDL_WINDOWEVENT_MINIMIZED:
			event.kind = WindowEvent::Kind::Minimized;
			return event;
		case SDL_WINDOWEVENT_RESTORED:
			event.kind = WindowEvent::Kind::Restored;
			return event;
		// SDL sends this for every size change, whether made by the user or by the program.
		// SDL_WINDOWEVENT_RESIZED is left to the default case, so one change is not reported
		// twice.
		case SDL_WINDOWEVENT_SIZE_CHANGED:
			event.kind = WindowEvent::Kind::Resized;
			event.width = window.data1;
			event.height = window.data2;
			return event;
		// Closing a window gives the same quit request as SDL_QUIT.
		case SDL_WINDOWEVENT_CLOSE:
			event.kind = WindowEvent::Kind::QuitRequested;
			return event;
		default:
			return std::nullopt;
	}
}

TouchEvent TouchOf(const SDL_TouchFingerEvent& finger, TouchPhase phase, const SdlTranslationContext& context)
{
	TouchEvent event;
	event.fingerId = static_cast<std::int64_t>(finger.fingerId);
	event.phase = phase;
	// SDL gives finger positions as fractions of the window. With a height of 600, y = 0.25 from
	// the top becomes 0.75 * 600 = 450 from the bottom. No pixel is subtracted, as these are not
	// row numbers.
	event.position = {finger.x * static_cast<float>(context.windowWidth),
	                  (1.0f - finger.y) * static_cast<float>(context.windowHeight)};
	return event;
}

/// First and last scancodes of the runs SDL numbers contiguously, and our first key of each run.
struct ScancodeRun
{
	int first;
	int last;
	Key key;
};

// Each run relies on the Key enum listing the same keys in the same unbroken order. Inserting a
// key inside a run there would shift the results after it.
constexpr ScancodeRun Runs[] = {
	{SDL_SCANCODE_A, SDL_SCANCODE_Z, Key::A},
	{SDL_SCANCODE_1, SDL_SCANCODE_9, Key::Digit1},
	{SDL_SCANCODE_F1, SDL_SCANCODE_F12, Key::F1},
};

} // namespace

Key KeyFromScancode(int scancode)
{
	for (const ScancodeRun& run : Runs)
	{
		if (scancode >= run.first && scancode <= run.last)
		{
			// The offset into the SDL run is added to our first key: SDL_SCANCODE_C is 2 past
			// SDL_SCANCODE_A, so it gives Key::A + 2, which is Key::C.
			return static_cast<Key>(static_cast<int>(run.key) + scancode - run.first);
		}
	}
	switch (scancode)
	{
		// SDL numbers 0 after 9 while our enum puts Digit0 before Digit1, so it cannot be part of
		// the digit run.
		case SDL_SCANCODE_0:
			return Key::Digit0;
		case SDL_SCANCODE_SPACE:
			return Key::Space;
		case SDL_SCANCODE_RETURN:
		// The main and keypad enter keys are not told apart.
		case SDL_SCANCODE_KP_ENTER:
			return Key::Enter;
		case SDL_SCANCODE_ESCAPE:
		case SDL_SCANCODE_AC_BACK:
			return Key::Escape;
		case SDL_SCANCODE_TAB:
			return Key::Tab;
		case SDL_SCANCODE_BACKSPACE:
			return Key::Backspace;
		case SDL_SCANCODE_GRAVE:
			return Key::Backquote;
		case SDL_SCANCODE_MINUS:
			return Key::Minus;
		case SDL_SCANCODE_EQUALS:
			return Key::Equals;
		case SDL_SCANCODE_LSHIFT:
			return Key::LeftShift;
		case SDL_SCANCODE_RSHIFT:
			return Key::RightShift;
		case SDL_SCANCODE_LCTRL:
			return Key::LeftCtrl;
		case SDL_SCANCODE_RCTRL:
			return Key::RightCtrl;
		case SDL_SCANCODE_LALT:
			return Key::LeftAlt;
		case SDL_SCANCODE_RALT:
			return Key::RightAlt;
		case SDL_SCANCODE_UP:
			return Key::UpArrow;
		case SDL_SCANCODE_DOWN:
			return Key::DownArrow;
		case SDL_SCANCODE_LEFT:
			return Key::LeftArrow;
		case SDL_SCANCODE_RIGHT:
			return Key::RightArrow;
		default:
			return Key::None;
	}
}

// The context must hold the window size in the units of SDL's mouse coordinates, or the flipped
// positions will be off.
std::optional<PlatformEvent> TranslateSdlEvent(const SDL_Event& event, const SdlTranslationContext& context)
{
	switch (event.type)
	{
		case SDL_KEYDOWN:
		case SDL_KEYUP:
		{
			const Key key = KeyFromScancode(static_cast<int>(event.key.keysym.scancode));
			// Auto-repeat is dropped here, so holding a key yields one press.
			if (key == Key::None || event.key.repeat != 0)
			{
				return std::nullopt;
			}
			return KeyEvent{key, event.type == SDL_KEYDOWN};
		}
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
		{
			const std::optional<MouseButton> button = MouseButtonOf(event.button.button);
			// SDL can also report a finger as a mouse. Those copies are dropped because the finger
			// events below already carry the touch, and it would otherwise count as both.
			if (!button || event.button.which == SDL_TOUCH_MOUSEID)
			{
				return std::nullopt;
			}
			return MouseButtonEvent{*button, event.type == SDL_MOUSEBUTTONDOWN,
			                        WindowPoint(event.button.x, event.button.y, context)};
		}
		case SDL_MOUSEMOTION:
			if (event.motion.which == SDL_TOUCH_MOUSEID)
			{
				return std::nullopt;
			}
			return MouseMotionEvent{WindowPoint(event.motion.x, event.motion.y, context)};
		case SDL_MOUSEWHEEL:
		{
			// With flipped scrolling SDL reports both directions reversed; multiplying by -1
			// restores them, so a y of -1 becomes 1.
			const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
			return MouseWheelEvent{
				{flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)}};
		}
		case SDL_FINGERDOWN:
			return TouchOf(event.tfinger, TouchPhase::Began, context);
		case SDL_FINGERMOTION:
			return TouchOf(event.tfinger, TouchPhase::Moved, context);
		case SDL_FINGERUP:
			return TouchOf(event.tfinger, TouchPhase::Ended, context);
		case SDL_CONTROLLERBUTTONDOWN:
		case SDL_CONTROLLERBUTTONUP:
		{
			const std::optional<GamepadButton> button = GamepadButtonOf(event.cbutton.button);
			if (!button)
			{
				return std::nullopt;
			}
			// The instance id again, so buttons and axes of one gamepad end up on the same device.
			return GamepadButtonEvent{static_cast<int>(event.cbutton.which), *button,
			                          event.type == SDL_CONTROLLERBUTTONDOWN};
		}
		case SDL_CONTROLLERAXISMOTION:
			return AxisEvent(event.caxis);
		case SDL_CONTROLLERDEVICEADDED:
			return GamepadConnectionEvent{static_cast<int>(event.cdevice.which), true};
		case SDL_CONTROLLERDEVICEREMOVED:
			return GamepadConnectionEvent{static_cast<int>(event.cdevice.which), false};
		case SDL_TEXTINPUT:
			// The text sits in a fixed-size array inside the event. The length search stops at the
			// array's end, so a missing terminator cannot make it read further, and the string
			// owns a copy that outlives the SDL event.
			return TextInputEvent{std::string(event.text.text, strnlen(event.text.text, sizeof(event.text.text)))};
		case SDL_TEXTEDITING:
			return TextEditingEvent{std::string(event.edit.text, strnlen(event.edit.text, sizeof(event.edit.text))),
			                        static_cast<int>(event.edit.start)};
		case SDL_QUIT:
			return WindowEvent{WindowEvent::Kind::QuitRequested, 0, 0};
		case SDL_WINDOWEVENT:
			return WindowEventOf(event.window);
		default:
			return std::nullopt;
	}
}

} // namespace platform::input
