/*
 * Reads colours from pairs of hexadecimal digits and writes them back, with or without alpha. Both
 * readers go through ReadChannels, which checks the length once and then converts pair by pair;
 * both writers append one channel at a time, and Format wraps its text in a tag made from the
 * eight-digit form.
 */
#include "libs/utils/ColorUtils.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

namespace OlvernLib::Utilities
{

namespace
{

constexpr std::string_view HexDigits = "0123456789abcdef";

float ReadPair(std::string_view text, std::size_t pairIndex)
{
	// ReadChannels has already checked the length, so this substr cannot start past the end.
	std::string_view pair = text.substr(pairIndex * 2, 2);
	while (!pair.empty() && pair.front() == ' ')
	{
		pair.remove_prefix(1);
	}
	while (!pair.empty() && pair.back() == ' ')
	{
		pair.remove_suffix(1);
	}
	unsigned value = 0;
	const auto [end, error] = std::from_chars(pair.data(), pair.data() + pair.size(), value, 16);
	// from_chars stops at the first character it cannot use, so "1g" reads 1 and is caught only by
	// the end check.
	if (pair.empty() || error != std::errc() || end != pair.data() + pair.size())
	{
		// Reports the pair as it was given, blanks included.
		throw std::invalid_argument("ColorUtils: '" + std::string(text.substr(pairIndex * 2, 2)) +
		                            "' is not a hexadecimal byte");
	}
	return static_cast<float>(value) / 255.0f;
}

std::array<float, 4> ReadChannels(std::string_view text, std::size_t pairs)
{
	if (text.size() < pairs * 2)
	{
		throw std::out_of_range("ColorUtils: colour text '" + std::string(text) + "' needs " +
		                        std::to_string(pairs * 2) + " characters");
	}
	// Channels beyond the requested pairs stay at 1.
	std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
	for (std::size_t i = 0; i < pairs; ++i)
	{
		channels[i] = ReadPair(text, i);
	}
	return channels;
}

// Bytes above 255 are not clamped: they keep all their digits ("1fe"); 0 and below give "00".
void AppendByte(std::string& text, float channel)
{
	// A channel of 2.0 gives 510, written as "1fe"; the later channels then shift along by one
	// digit.
	const int byte = std::max(platform::math::Mathf::RoundToInt(channel * 255.0f), 0);
	std::string digits;
	// Takes the lowest digit first and inserts at the front. Zero yields no digits here and relies
	// on the padding below, which also turns "5" into "05".
	for (int rest = byte; rest > 0; rest >>= 4)
	{
		digits.insert(digits.begin(), HexDigits[static_cast<std::size_t>(rest & 0xF)]);
	}
	while (digits.size() < 2)
	{
		digits.insert(digits.begin(), '0');
	}
	text += digits;
}

} // namespace

ColorUtils::Color ColorUtils::GetRGB(std::string_view RRGGBB)
{
	const auto c = ReadChannels(RRGGBB, 3);
	return {c[0], c[1], c[2], 1.0f};
}

ColorUtils::Color ColorUtils::GetRGBA(std::string_view RRGGBBAA)
{
	const auto c = ReadChannels(RRGGBBAA, 4);
	return {c[0], c[1], c[2], c[3]};
}

std::string ColorUtils::GetHEX(const Color& color)
{
	std::string text;
	AppendByte(text, color.r);
	AppendByte(text, color.g);
	AppendByte(text, color.b);
	return text;
}

std::string ColorUtils::GetHEXA(const Color& color)
{
	std::string text = GetHEX(color);
	AppendByte(text, color.a);
	return text;
}

std::string ColorUtils::Format(std::string_view text, const Color& color)
{
	// Opaque red around "Hi" gives "<color=#ff0000ff>Hi</color>".
	return "<color=#" + GetHEXA(color) + ">" + std::string(text) + "</color>";
}

} // namespace OlvernLib::Utilities
