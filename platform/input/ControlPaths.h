#pragma once

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::input
{

/// What a control reports: buttons 0 or 1, axes one float (triggers 0..1), vectors two floats.
enum class ControlKind : std::uint8_t
{
	Button,
	Axis,
	Vector,
};

/// The closed set of control paths "device/control": keyboard/<key name>, mouse/{leftButton, rightButton,
/// middleButton, position, scroll}, touchscreen/{press, position}, gamepad/{leftStick, rightStick, leftTrigger,
/// rightTrigger, buttonSouth, buttonEast, buttonWest, buttonNorth, select, start, leftStickPress, rightStickPress,
/// leftShoulder, rightShoulder, dpad/up, dpad/down, dpad/left, dpad/right}.
namespace ControlPaths
{

/// The canonical form of path ("<Gamepad>/leftStick" and "gamepad/leftStick" both give "gamepad/leftStick"); none
/// when it names no control of the set.
std::optional<std::string> Normalize(std::string_view path);
/// Kind of a canonical path. [Limit: a path Normalize accepted]
ControlKind KindOf(std::string_view canonicalPath);

std::string Of(Key key);
std::string Of(MouseButton button);
std::string Of(GamepadButton button);
/// Triggers are axes; stick axes map to their stick ("gamepad/leftStick").
std::string Of(GamepadAxis axis);

inline constexpr std::string_view MousePosition = "mouse/position";
inline constexpr std::string_view MouseScroll = "mouse/scroll";
inline constexpr std::string_view TouchPress = "touchscreen/press";
inline constexpr std::string_view TouchPosition = "touchscreen/position";

} // namespace ControlPaths

} // namespace platform::input
