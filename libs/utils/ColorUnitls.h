#pragma once

#include "platform/math/Color.h"
#include "platform/math/Color32.h"

#include <string>
#include <string_view>

namespace TavrikLib::Utils
{

/// Hexadecimal colour texts as the design data writes them ("#FF8000", "FF800080").
struct ColorUnitls
{
	/// Parses h: one leading "#" removed, then a surrounding "[" "]" pair; cut to 8 characters; "0" appended up
	/// to 6 characters, and once more at 7; then read as hexadecimal (white space around it allowed, no prefix).
	/// Six characters give red, green, blue (alpha 1), eight red, green, blue, alpha, each byte / 255. False
	/// (c white) when the text does not parse.
	static bool HexToColor(std::string_view h, platform::math::Color& c);
	/// Red, green and blue as two upper-case hexadecimal digits each ("FF8000"); alpha is not written.
	static std::string ColorToHex(platform::math::Color32 color);
};

} // namespace TavrikLib::Utils
