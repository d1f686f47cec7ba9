/*
 * Converts text between UTF-8 and UTF-16, and bytes to and from Base64 and hex. UTF-8 input is
 * read through one decoder, DecodeNext, so conversion, length counting and validation agree on
 * where each sequence ends. Two visitor templates sit on top of it, one passing on code points and
 * the other UTF-16 units. Ill-formed text is repaired with U+FFFD, whereas the Base64 and hex
 * decoders reject bad input with std::nullopt.
 */
#include "platform/runtime/TextEncoding.h"

#include <algorithm>
#include <array>

namespace platform::runtime
{

namespace
{

constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view HexDigits = "0123456789abcdef";

bool InRange(uint8_t value, uint8_t low, uint8_t high)
{
	return value >= low && value <= high;
}

// Decodes the code point at `pos` and advances past it. Follows the "maximal subpart" practice: an ill-formed
// sequence is replaced by one U+FFFD covering the bytes that could have started a valid sequence.
char32_t DecodeNext(std::string_view text, std::size_t& pos)
{
	// The caller must ensure pos < text.size(). The cast keeps bytes from 0x80 up from turning
	// negative where char is signed.
	const auto lead = static_cast<uint8_t>(text[pos++]);
	if (lead < 0x80)
	{
		return lead;
	}
	int continuations = 0;
	char32_t codePoint = 0;
	// The allowed range of the second byte excludes overlong forms, surrogates and values above U+10FFFF.
	uint8_t secondLow = 0x80;
	uint8_t secondHigh = 0xBF;
	// 0xC0 and 0xC1 are left out because they could only start overlong forms. Like stray
	// continuation bytes and leads above 0xF4, they reach the last branch, which consumes just
	// that one byte.
	if (InRange(lead, 0xC2, 0xDF))
	{
		continuations = 1;
		codePoint = lead & 0x1F;
	}
	else if (InRange(lead, 0xE0, 0xEF))
	{
		continuations = 2;
		codePoint = lead & 0x0F;
		// E0 A0 80 is U+0800, the first code point that needs three bytes; ED 9F BF is U+D7FF, the
		// last one before the surrogates.
		secondLow = lead == 0xE0 ? 0xA0 : 0x80;
		secondHigh = lead == 0xED ? 0x9F : 0xBF;
	}
	else if (InRange(lead, 0xF0, 0xF4))
	{
		continuations = 3;
		codePoint = lead & 0x07;
		// F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of the four-byte range.
		secondLow = lead == 0xF0 ? 0x90 : 0x80;
		secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
	}
	else
	{
		return ReplacementCharacter;
	}
	for (int index = 0; index < continuations; ++index)
	{
		if (pos >= text.size())
		{
			return ReplacementCharacter;
		}
		const auto next = static_cast<uint8_t>(text[pos]);
		const bool valid = index == 0 ? InRange(next, secondLow, secondHigh) : InRange(next, 0x80, 0xBF);
		if (!valid)
		{
			// The offending byte is not consumed, so the next call reads it as a lead: E2 82 41
			// gives U+FFFD and then "A".
			return ReplacementCharacter;
		}
		// Each continuation byte adds six bits. For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
		codePoint = (codePoint << 6) | (next & 0x3F);
		++pos;
	}
	return codePoint;
}

template <class Sink>
void ForEachCodePoint(std::string_view utf8, Sink&& sink)
{
	std::size_t pos = 0;
	while (pos < utf8.size())
	{
		sink(DecodeNext(utf8, pos));
	}
}

template <class Sink>
void ForEachUtf16Unit(std::string_view utf8, Sink&& sink)
{
	ForEachCodePoint(utf8,
	                 [&sink](char32_t codePoint)
	                 {
						 if (codePoint < 0x10000)
						 {
							 sink(static_cast<char16_t>(codePoint));
							 return;
						 }
						 // Splits the 20-bit offset into two halves of ten bits. U+1F600 has
						 // offset 0xF600, which gives 0xD83D and 0xDE00.
						 const char32_t offset = codePoint - 0x10000;
						 sink(static_cast<char16_t>(0xD800 + (offset >> 10)));
						 sink(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
					 });
}

// Encodes without checking for surrogates or values above U+10FFFF; Utf16ToUtf8 replaces unpaired
// surrogates before calling it.
void AppendUtf8(std::string& out, char32_t codePoint)
{
	if (codePoint < 0x80)
	{
		out += static_cast<char>(codePoint);
	}
	else if (codePoint < 0x800)
	{
		out += static_cast<char>(0xC0 | (codePoint >> 6));
		out += static_cast<char>(0x80 | (codePoint & 0x3F));
	}
	else if (codePoint < 0x10000)
	{
		out += static_cast<char>(0xE0 | (codePoint >> 12));
		out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (codePoint & 0x3F));
	}
	else
	{
		out += static_cast<char>(0xF0 | (codePoint >> 18));
		out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
		out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (codePoint & 0x3F));
	}
}

bool IsHighSurrogate(char16_t unit)
{
	return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
	return unit >= 0xDC00 && unit <= 0xDFFF;
}

// 0..63 for an alphabet character, -1 otherwise.
int Base64Value(char c)
{
	// "=" is not in the alphabet, so it yields -1; this is how FromBase64 rejects padding in the
	// wrong place.
	const std::size_t found = Base64Alphabet.find(c);
	return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

int HexValue(char c)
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

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
	std::u16string result;
	// An upper bound: no UTF-8 sequence yields more units than it has bytes.
	result.reserve(utf8.size());
	ForEachUtf16Unit(utf8, [&result](char16_t unit) { result += unit; });
	return result;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
	std::string result;
	// Only a lower bound, since one unit can take up to three bytes; the string grows when needed.
	result.reserve(utf16.size());
	for (std::size_t index = 0; index < utf16.size(); ++index)
	{
		const char16_t unit = utf16[index];
		if (IsHighSurrogate(unit) && index + 1 < utf16.size() && IsLowSurrogate(utf16[index + 1]))
		{
			// The increment consumes the low surrogate, so the loop does not meet it again as an
			// unpaired one.
			const char16_t low = utf16[++index];
			AppendUtf8(result, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
		}
		else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
		{
			AppendUtf8(result, ReplacementCharacter);
		}
		else
		{
			AppendUtf8(result, unit);
		}
	}
	return result;
}

std::vector<uint8_t> Utf16LeBytes(std::string_view utf8)
{
	std::vector<uint8_t> bytes;
	bytes.reserve(utf8.size() * 2);
	ForEachUtf16Unit(utf8,
	                 [&bytes](char16_t unit)
	                 {
						 // Shifting and masking put the low byte first whatever the byte order of
						 // the host.
						 bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
						 bytes.push_back(static_cast<uint8_t>(unit >> 8));
					 });
	return bytes;
}

std::size_t Utf16Length(std::string_view utf8)
{
	std::size_t length = 0;
	ForEachCodePoint(utf8, [&length](char32_t codePoint) { length += codePoint < 0x10000 ? 1 : 2; });
	return length;
}

bool IsValidUtf8(std::string_view utf8)
{
	std::size_t pos = 0;
	while (pos < utf8.size())
	{
		const std::size_t start = pos;
		// A real U+FFFD in the text decodes to the same value as a failure, so the consumed bytes
		// decide: only EF BF BD is the encoded character itself.
		if (DecodeNext(utf8, pos) == ReplacementCharacter && utf8.substr(start, pos - start) != "\xEF\xBF\xBD")
		{
			return false;
		}
	}
	return true;
}

std::string ToBase64(std::span<const uint8_t> bytes)
{
	std::string text;
	// Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
	text.reserve((bytes.size() + 2) / 3 * 4);
	for (std::size_t index = 0; index < bytes.size(); index += 3)
	{
		const std::size_t count = std::min<std::size_t>(3, bytes.size() - index);
		// Missing bytes stay zero in the 24-bit group. Bytes 4D 61 make 0x4D6100, written as
		// "TWE=".
		uint32_t group = uint32_t(bytes[index]) << 16;
		if (count > 1)
		{
			group |= uint32_t(bytes[index + 1]) << 8;
		}
		if (count > 2)
		{
			group |= bytes[index + 2];
		}
		text += Base64Alphabet[(group >> 18) & 0x3F];
		text += Base64Alphabet[(group >> 12) & 0x3F];
		text += count > 1 ? Base64Alphabet[(group >> 6) & 0x3F] : '=';
		text += count > 2 ? Base64Alphabet[group & 0x3F] : '=';
	}
	return text;
}

std::optional<std::vector<uint8_t>> FromBase64(std::string_view text)
{
	if (text.size() % 4 != 0)
	{
		return std::nullopt;
	}
	std::vector<uint8_t> bytes;
	bytes.reserve(text.size() / 4 * 3);
	for (std::size_t index = 0; index < text.size(); index += 4)
	{
		const bool isLast = index + 4 == text.size();
		std::size_t padding = 0;
		if (isLast)
		{
			// Counts "=" only at the end of the final group. In "AB=C" the padding is 0, so the
			// "=" is looked up as a digit and fails.
			padding = text[index + 3] == '=' ? (text[index + 2] == '=' ? 2 : 1) : 0;
		}
		// Padded positions keep the value zero and add no bits to the group.
		std::array<int, 4> values{};
		for (std::size_t offset = 0; offset < 4 - padding; ++offset)
		{
			values[offset] = Base64Value(text[index + offset]);
			if (values[offset] < 0)
			{
				return std::nullopt;
			}
		}
		const uint32_t group = (uint32_t(values[0]) << 18) | (uint32_t(values[1]) << 12) | (uint32_t(values[2]) << 6) |
		                       uint32_t(values[3]);
		// Bits that no output byte takes must be zero, so that every byte string has one encoding.
		if ((padding == 2 && (group & 0xFFFF) != 0) || (padding == 1 && (group & 0xFF) != 0))
		{
			// For example "TWF=" leaves 0x40 in the unused low byte and is refused, while "TWE="
			// decodes to 4D 61.
			return std::nullopt;
		}
		bytes.push_back(static_cast<uint8_t>(group >> 16));
		if (padding < 2)
		{
			bytes.push_back(static_cast<uint8_t>(group >> 8));
		}
		if (padding < 1)
		{
			bytes.push_back(static_cast<uint8_t>(group));
		}
	}
	return bytes;
}

std::string ToHex(std::span<const uint8_t> bytes)
{
	std::string text;
	text.reserve(bytes.size() * 2);
	for (uint8_t byte : bytes)
	{
		text += HexDigits[byte >> 4];
		text += HexDigits[byte & 0x0F];
	}
	return text;
}

std::optional<std::vector<uint8_t>> FromHex(std::string_view text)
{
	if (text.size() % 2 != 0)
	{
		return std::nullopt;
	}
	std::vector<uint8_t> bytes;
	bytes.reserve(text.size() / 2);
	for (std::size_t index = 0; index < text.size(); index += 2)
	{
		const int high = HexValue(text[index]);
		const int low = HexValue(text[index + 1]);
		if (high < 0 || low < 0)
		{
			return std::nullopt;
		}
		bytes.push_back(static_cast<uint8_t>((high << 4) | low));
	}
	return bytes;
}

} // namespace platform::runtime
