/*
 * Converts float colours to 8-bit channels, and to and from hex text in red, green, blue, alpha
 * order. Output is upper case without a '#'; input may use either case.
 */
#include "platform/math/Color.h"

#include <initializer_list>

namespace platform::math
{

namespace
{

constexpr char HexDigits[] = "0123456789ABCDEF";

uint8_t ToByte(float channel)
{
	// Clamping first keeps the value within a byte: 1.5 becomes 255 instead of wrapping, and 0.2
	// becomes 51.
	return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

// Value of one hex digit, or -1.
int HexValue(char digit)
{
	if (digit >= '0' && digit <= '9')
	{
		return digit - '0';
	}
	if (digit >= 'a' && digit <= 'f')
	{
		return digit - 'a' + 10;
	}
	if (digit >= 'A' && digit <= 'F')
	{
		return digit - 'A' + 10;
	}
	return -1;
}

} // namespace

Color::operator Color32() const
{
	return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

std::string Color::ToHex() const
{
	const Color32 bytes = static_cast<Color32>(*this);
	std::string text;
	text.reserve(8);
	for (const uint8_t channel : {bytes.r, bytes.g, bytes.b, bytes.a})
	{
		text += HexDigits[channel >> 4];
		text += HexDigits[channel & 0x0F];
	}
	return text;
}

std::optional<Color> Color::FromHex(std::string_view text)
{
	if (!text.empty() && text.front() == '#')
	{
		text.remove_prefix(1);
	}
	if (text.size() != 6 && text.size() != 8)
	{
		return std::nullopt;
	}
	// Alpha starts at 255, so six digits give an opaque colour.
	uint8_t channels[4] = {0, 0, 0, 255};
	for (size_t i = 0; i < text.size(); i += 2)
	{
		const int high = HexValue(text[i]);
		// In range because the length is even.
		const int low = HexValue(text[i + 1]);
		if (high < 0 || low < 0)
		{
			return std::nullopt;
		}
		// "7F" gives 7 * 16 + 15 = 127.
		channels[i / 2] = static_cast<uint8_t>(high * 16 + low);
	}
	return Color(Color32(channels[0], channels[1], channels[2], channels[3]));
}

} // namespace platform::math
