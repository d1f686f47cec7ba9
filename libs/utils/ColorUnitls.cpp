/*
 * Converts between colours and hexadecimal text. Parsing first trims or pads the text to 6 or 8
 * characters, then reads it as one 32-bit number and cuts the channels out of that by shifting;
 * writing goes byte by byte through a digit table.
 */
#include "libs/utils/ColorUnitls.h"

#include <cstdint>
#include <optional>

namespace TavrikLib::Utils
{

namespace
{

// The range covers tab, line feed, vertical tab, form feed and carriage return.
bool IsNumberWhiteSpace(char c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

int HexDigit(char c)
{
	if (c >= '0' && c <= '9')
	{
		return c - '0';
	}
	if (c >= 'a' && c <= 'f')
	{
		return c - 'a' + 10;
	}
	if (c >= 'A' && c <= 'F')
	{
		return c - 'A' + 10;
	}
	return -1;
}

// Hexadecimal number of at most 8 digits with optional white space around it.
std::optional<uint32_t> ParseHex(std::string_view text)
{
	while (!text.empty() && IsNumberWhiteSpace(text.front()))
	{
		text.remove_prefix(1);
	}
	while (!text.empty() && IsNumberWhiteSpace(text.back()))
	{
		text.remove_suffix(1);
	}
	if (text.empty())
	{
		return std::nullopt;
	}
	uint32_t value = 0;
	for (char c : text)
	{
		const int digit = HexDigit(c);
		if (digit < 0)
		{
			return std::nullopt;
		}
		// Eight digits fill 32 bits exactly; a longer text would lose its leading digits, so the
		// caller cuts it first.
		value = value * 16u + static_cast<uint32_t>(digit);
	}
	return value;
}

float Channel(uint32_t value, int shift)
{
	// Channel(0xFF8000, 8) picks 0x80, giving 128 / 255, about 0.502.
	return static_cast<float>((value >> shift) & 0xFFu) / 255.0f;
}

} // namespace

bool ColorUnitls::HexToColor(std::string_view h, platform::math::Color& c)
{
	// Set before parsing, so a failed parse leaves white.
	c = platform::math::Color::White();
	std::string text(h);
	if (!text.empty() && text.front() == '#')
	{
		text.erase(0, 1);
	}
	// The "#" is removed before the brackets, so "#[FF8000]" parses while "[#FF8000]" keeps its
	// "#" and fails.
	if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
	{
		text = text.substr(1, text.size() - 2);
	}
	if (text.size() >= 9)
	{
		text.resize(8);
	}
	// Short texts are filled with zeros, not by doubling digits: "FF8" becomes "FF8000", and empty
	// text becomes black.
	while (text.size() < 6)
	{
		text.push_back('0');
	}
	if (text.size() == 7)
	{
		text.push_back('0');
	}
	const std::optional<uint32_t> value = ParseHex(text);
	if (!value)
	{
		return false;
	}
	// The length still counts white space, which ParseHex strips only from its own view.
	if (text.size() == 6)
	{
		c = platform::math::Color(Channel(*value, 16), Channel(*value, 8), Channel(*value, 0), 1.0f);
	}
	else
	{
		c = platform::math::Color(Channel(*value, 24), Channel(*value, 16), Channel(*value, 8), Channel(*value, 0));
	}
	return true;
}

std::string ColorUnitls::ColorToHex(platform::math::Color32 color)
{
	static constexpr char Digits[] = "0123456789ABCDEF";
	std::string text;
	for (uint8_t channel : {color.r, color.g, color.b})
	{
		text.push_back(Digits[channel >> 4]);
		text.push_back(Digits[channel & 0x0F]);
	}
	return text;
}

} // namespace TavrikLib::Utils
