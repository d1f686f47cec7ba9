#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::input
{

/// Physical keyboard keys (by position, whatever the layout), named in control paths as "keyboard/<name>".
enum class Key : std::uint8_t
{
	None,
	A,
	B,
	C,
	D,
	E,
	F,
	G,
	H,
	I,
	J,
	K,
	L,
	M,
	N,
	O,
	P,
	Q,
	R,
	S,
	T,
	U,
	V,
	W,
	X,
	Y,
	Z,
	Digit0,
	Digit1,
	Digit2,
	Digit3,
	Digit4,
	Digit5,
	Digit6,
	Digit7,
	Digit8,
	Digit9,
	Space,
	Enter,
	Escape,
	Tab,
	Backspace,
	Backquote,
	Minus,
	Equals,
	LeftShift,
	RightShift,
	LeftCtrl,
	RightCtrl,
	LeftAlt,
	RightAlt,
	UpArrow,
	DownArrow,
	LeftArrow,
	RightArrow,
	F1,
	F2,
	F3,
	F4,
	F5,
	F6,
	F7,
	F8,
	F9,
	F10,
	F11,
	F12,
};

/// Number of Key values.
inline constexpr int KeyCount = static_cast<int>(Key::F12) + 1;

/// The control name of a key ("w", "space", "leftShift", "digit1", "f5"); "" for Key::None.
std::string_view KeyName(Key key);
/// The key of a control name (exact, case-sensitive); none for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

} // namespace platform::input
