/*
 * Converts between byte vectors and spaced hex text, so that wire tests can state payloads
 * readably and compare them as strings.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace MatchTest
{

/// "97 cd 03" as bytes.
inline std::vector<uint8_t> Hex(std::string_view text)
{
	std::vector<uint8_t> bytes;
	std::istringstream stream{std::string(text)};
	std::string pair;
	// Splits on whitespace, so empty text gives no bytes; a group that does not start as a hex
	// number makes stoul throw.
	while (stream >> pair)
	{
		bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
	}
	return bytes;
}

/// Bytes as "97 cd 03", for readable failures.
inline std::string ToHex(const std::vector<uint8_t>& bytes)
{
	static constexpr char Digits[] = "0123456789abcdef";
	std::string text;
	for (const uint8_t byte : bytes)
	{
		if (!text.empty())
		{
			text += ' ';
		}
		text += Digits[byte >> 4];
		text += Digits[byte & 15];
	}
	return text;
}

} // namespace MatchTest
