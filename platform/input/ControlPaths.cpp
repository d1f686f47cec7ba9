/*
 * Translates between control paths, control kinds and the input enums. Normalize turns a written
 * path into its canonical form or refuses it, KindOf looks up what such a path reports, and the Of
 * overloads build canonical paths from enum values. Normalize and KindOf share the Fixed table,
 * while single keys are recognised through KeyFromName.
 */
#include "platform/input/ControlPaths.h"

#include <array>
#include <cctype>

namespace platform::input::ControlPaths
{
namespace
{

struct Named
{
	std::string_view path;
	ControlKind kind;
};

// A new control that is not a key needs an entry here, or Normalize refuses it. The paths must be
// in canonical form, because they are compared exactly.
constexpr std::array<Named, 27> Fixed = {{
	{"mouse/leftButton", ControlKind::Button},
	{"mouse/rightButton", ControlKind::Button},
	{"mouse/middleButton", ControlKind::Button},
	{"mouse/position", ControlKind::Vector},
	{"mouse/scroll", ControlKind::Vector},
	{"touchscreen/press", ControlKind::Button},
	{"touchscreen/position", ControlKind::Vector},
	{"gamepad/leftStick", ControlKind::Vector},
	{"gamepad/rightStick", ControlKind::Vector},
	{"gamepad/leftTrigger", ControlKind::Axis},
	{"gamepad/rightTrigger", ControlKind::Axis},
	{"gamepad/buttonSouth", ControlKind::Button},
	{"gamepad/buttonEast", ControlKind::Button},
	{"gamepad/buttonWest", ControlKind::Button},
	{"gamepad/buttonNorth", ControlKind::Button},
	{"gamepad/select", ControlKind::Button},
	{"gamepad/start", ControlKind::Button},
	{"gamepad/leftStickPress", ControlKind::Button},
	{"gamepad/rightStickPress", ControlKind::Button},
	{"gamepad/leftShoulder", ControlKind::Button},
	{"gamepad/rightShoulder", ControlKind::Button},
	{"gamepad/dpad/up", ControlKind::Button},
	{"gamepad/dpad/down", ControlKind::Button},
	{"gamepad/dpad/left", ControlKind::Button},
	{"gamepad/dpad/right", ControlKind::Button},
	{"keyboard/anyKey", ControlKind::Button},
	{"pointer/press", ControlKind::Button},
}};

// Of uses the numeric value of a GamepadButton as the index, so the order here must match the
// enumerators.
constexpr std::array<std::string_view, 14> GamepadButtonNames = {
	"buttonSouth",     "buttonEast",   "buttonWest",    "buttonNorth", "select",    "start",     "leftStickPress",
	"rightStickPress", "leftShoulder", "rightShoulder", "dpad/up",     "dpad/down", "dpad/left", "dpad/right",
};

/// "<Keyboard>" to "keyboard": the bracketed device form of engine-style paths.
std::string CanonicalDevice(std::string_view device)
{
	if (device.size() >= 2 && device.front() == '<' && device.back() == '>')
	{
		device = device.substr(1, device.size() - 2);
	}
	std::string lowered(device);
	for (char& c : lowered)
	{
		// The cast to unsigned char matters because std::tolower is undefined for negative values.
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	}
	return lowered;
}

} // namespace

// Splits at the first slash only, so "<Gamepad>/dpad/up" gives the device "gamepad" and the
// control "dpad/up". Only the device is lower-cased: "gamepad/LeftStick" matches no entry and
// gives none.
std::optional<std::string> Normalize(std::string_view path)
{
	const std::size_t slash = path.find('/');
	// Refuses a path without a slash, with nothing before it, or with nothing after it ("mouse/").
	if (slash == std::string_view::npos || slash == 0 || slash + 1 >= path.size())
	{
		return std::nullopt;
	}
	const std::string device = CanonicalDevice(path.substr(0, slash));
	const std::string_view control = path.substr(slash + 1);
	std::string canonical = device + "/" + std::string(control);
	if (device == "keyboard" && KeyFromName(control))
	{
		return canonical;
	}
	for (const Named& named : Fixed)
	{
		if (named.path == canonical)
		{
			return canonical;
		}
	}
	return std::nullopt;
}

// A path missing from the table counts as a key. An unnormalised "<Mouse>/position" would
// therefore come out as Button instead of Vector.
ControlKind KindOf(std::string_view canonicalPath)
{
	for (const Named& named : Fixed)
	{
		if (named.path == canonicalPath)
		{
			return named.kind;
		}
	}
	return ControlKind::Button; // keys
}

std::string Of(Key key)
{
	return "keyboard/" + std::string(KeyName(key));
}

std::string Of(MouseButton button)
{
	switch (button)
	{
		case MouseButton::Left:
			return "mouse/leftButton";
		case MouseButton::Right:
			return "mouse/rightButton";
		case MouseButton::Middle:
			return "mouse/middleButton";
	}
	// Reached only by a value outside the enumerators handled above.
	return "mouse/leftButton";
}

std::string Of(GamepadButton button)
{
	// The index is not checked, so the button's value must be below 14.
	return "gamepad/" + std::string(GamepadButtonNames[static_cast<std::size_t>(button)]);
}

// The X and Y axes of a stick give the same path, so a caller that needs the single axis must keep
// it separately.
std::string Of(GamepadAxis axis)
{
	switch (axis)
	{
		case GamepadAxis::LeftX:
		case GamepadAxis::LeftY:
			return "gamepad/leftStick";
		case GamepadAxis::RightX:
		case GamepadAxis::RightY:
			return "gamepad/rightStick";
		case GamepadAxis::LeftTrigger:
			return "gamepad/leftTrigger";
		case GamepadAxis::RightTrigger:
			return "gamepad/rightTrigger";
	}
	return "gamepad/leftTrigger";
}

} // namespace platform::input::ControlPaths
