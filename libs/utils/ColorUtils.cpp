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
	if (pair.empty() || error != std::errc() || end != pair.data() + pair.size())
	{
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
	std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
	for (std::size_t i = 0; i < pairs; ++i)
	{
		channels[i] = ReadPair(text, i);
	}
	return channels;
}

void AppendByte(std::string& text, float channel)
{
	const int byte = std::clamp(platform::math::Mathf::RoundToInt(channel * 255.0f), 0, 255);
	text.push_back(HexDigits[static_cast<std::size_t>(byte >> 4)]);
	text.push_back(HexDigits[static_cast<std::size_t>(byte & 0xF)]);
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
	return "<color=#" + GetHEXA(color) + ">" + std::string(text) + "</color>";
}

} // namespace OlvernLib::Utilities
