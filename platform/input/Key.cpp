/*
 * Converts between keys and their control names through one table indexed by the key's numeric
 * value.
 */
#include "platform/input/Key.h"

#include <array>

namespace platform::input
{
namespace
{

// Entries must stay in the order of the Key enum. A name inserted without its enum value, or in
// another place, shifts the names after it; too short a list compiles and leaves empty names at
// the end.
constexpr std::array<std::string_view, KeyCount> Names = {
	"",           "a",          "b",        "c",         "d",       "e",         "f",         "g",         "h",
	"i",          "j",          "k",        "l",         "m",       "n",         "o",         "p",         "q",
	"r",          "s",          "t",        "u",         "v",       "w",         "x",         "y",         "z",
	"digit0",     "digit1",     "digit2",   "digit3",    "digit4",  "digit5",    "digit6",    "digit7",    "digit8",
	"digit9",     "space",      "enter",    "escape",    "tab",     "backspace", "backquote", "minus",     "equals",
	"leftShift",  "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt",  "upArrow",   "downArrow", "leftArrow",
	"rightArrow", "f1",         "f2",       "f3",        "f4",      "f5",        "f6",        "f7",        "f8",
	"f9",         "f10",        "f11",      "f12",
};

} // namespace

std::string_view KeyName(Key key)
{
	const auto index = static_cast<std::size_t>(key);
	// The bounds check covers values cast from outside the enum, which get an empty name.
	return index < Names.size() ? Names[index] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name)
{
	if (name.empty())
	{
		return std::nullopt;
	}
	// Starts at 1 because entry 0 belongs to Key::None.
	for (std::size_t i = 1; i < Names.size(); ++i)
	{
		if (Names[i] == name)
		{
			return static_cast<Key>(i);
		}
	}
	return std::nullopt;
}

} // namespace platform::input
