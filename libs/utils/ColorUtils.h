#pragma once

#include "platform/math/Color.h"

#include <string>
#include <string_view>

namespace OlvernLib::Utilities
{

/// Colours to and from hexadecimal text ("rrggbb", no leading '#') and rich-text colour tags.
struct ColorUtils
{
	using Color = platform::math::Color;

	/// Colour of "RRGGBB" (either case), alpha 1; characters after the sixth are ignored and a pair may hold one
	/// digit with a blank before or after it. Throws std::out_of_range when shorter than 6, std::invalid_argument
	/// when a pair is not hexadecimal (so a leading '#' fails).
	static Color GetRGB(std::string_view RRGGBB);
	/// The same with a fourth pair for alpha; needs 8 characters.
	static Color GetRGBA(std::string_view RRGGBBAA);
	/// Six lower-case digits of the r, g and b bytes (channel * 255 rounded half to even, clamped to 0..255).
	static std::string GetHEX(const Color& color);
	/// Eight digits rrggbbaa, each byte as in GetHEX.
	static std::string GetHEXA(const Color& color);
	/// "<color=#rrggbbaa>" + text + "</color>".
	static std::string Format(std::string_view text, const Color& color);
};

} // namespace OlvernLib::Utilities
