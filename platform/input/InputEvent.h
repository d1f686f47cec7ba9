#pragma once

#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <string>
#include <variant>

namespace platform::input
{

/// A key went down or up. Auto-repeat is not an event.
struct KeyEvent
{
	Key key = Key::None;
	bool down = true;
};

enum class MouseButton : std::uint8_t
{
	Left,
	Right,
	Middle,
};

struct MouseButtonEvent
{
	MouseButton button = MouseButton::Left;
	bool down = true;
	/// Pixels from the bottom-left corner of the window.
	math::Vector2 position;
};

struct MouseMotionEvent
{
	math::Vector2 position;
};

/// Wheel steps; y positive away from the user.
struct MouseWheelEvent
{
	math::Vector2 delta;
};

enum class TouchPhase : std::uint8_t
{
	Began,
	Moved,
	Ended,
};

struct TouchEvent
{
	/// The platform's finger id (any value; the input system numbers fingers 0.. itself).
	std::int64_t fingerId = 0;
	TouchPhase phase = TouchPhase::Began;
	/// Pixels from the bottom-left corner of the window.
	math::Vector2 position;
};

/// Gamepad buttons by position, named in control paths as "gamepad/<name>".
enum class GamepadButton : std::uint8_t
{
	South,
	East,
	West,
	North,
	Select,
	Start,
	LeftStickPress,
	RightStickPress,
	LeftShoulder,
	RightShoulder,
	DpadUp,
	DpadDown,
	DpadLeft,
	DpadRight,
};

enum class GamepadAxis : std::uint8_t
{
	LeftX,
	LeftY,
	RightX,
	RightY,
	LeftTrigger,
	RightTrigger,
};

struct GamepadButtonEvent
{
	int gamepad = 0;
	GamepadButton button = GamepadButton::South;
	bool down = true;
};

/// Sticks -1..1 with y up; triggers 0..1.
struct GamepadAxisEvent
{
	int gamepad = 0;
	GamepadAxis axis = GamepadAxis::LeftX;
	float value = 0.0f;
};

struct GamepadConnectionEvent
{
	/// The platform's joystick index (added) or instance id (removed).
	int gamepad = 0;
	bool connected = true;
};

/// Committed text for the focused input field (UTF-8).
struct TextInputEvent
{
	std::string text;
};

/// The IME's composition in progress (UTF-8) and the cursor within it.
struct TextEditingEvent
{
	std::string composition;
	int cursor = 0;
};

/// Window and application events the frame loop turns into callbacks.
struct WindowEvent
{
	enum class Kind : std::uint8_t
	{
		QuitRequested,
		FocusGained,
		FocusLost,
		Minimized,
		Restored,
		Resized,
	};
	Kind kind = Kind::QuitRequested;
	/// Resized: the new drawable size in pixels.
	int width = 0;
	int height = 0;
};

/// One platform event, as the SDL translation produces it and tests inject it.
using PlatformEvent =
	std::variant<KeyEvent, MouseButtonEvent, MouseMotionEvent, MouseWheelEvent, TouchEvent, GamepadButtonEvent,
                 GamepadAxisEvent, GamepadConnectionEvent, TextInputEvent, TextEditingEvent, WindowEvent>;

} // namespace platform::input
