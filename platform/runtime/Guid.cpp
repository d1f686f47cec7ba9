/*
 * Creates, parses, prints and orders 16-byte GUIDs. The bytes are kept in wire order, whose first
 * three groups are little-endian, while the text shows each group most significant byte first. A
 * single index table translates between the two for reading, printing and comparing, which keeps
 * these consistent.
 */
#include "platform/runtime/Guid.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace platform::runtime
{

namespace
{

constexpr std::string_view HexDigits = "0123456789abcdef";

// The order in which the wire bytes appear in the text form.
constexpr std::array<std::size_t, Guid::ByteCount> TextOrder = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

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

std::string_view TrimWhitespace(std::string_view text)
{
	constexpr std::string_view Blank = " \t\r\n\v\f";
	const std::size_t first = text.find_first_not_of(Blank);
	if (first == std::string_view::npos)
	{
		return {};
	}
	return text.substr(first, text.find_last_not_of(Blank) - first + 1);
}

// Reads 32 hex digits, skipping dashes at the dashed form's positions when `dashed`.
std::optional<Guid::Bytes> ReadDigits(std::string_view text, bool dashed)
{
	// Nothing below checks bounds: the caller must pass exactly 32 characters, or 36 when dashed.
	Guid::Bytes bytes{};
	std::size_t pos = 0;
	for (std::size_t index = 0; index < Guid::ByteCount; ++index)
	{
		// Dashes come before text bytes 4, 6, 8 and 10.
		if (dashed && (index == 4 || index == 6 || index == 8 || index == 10))
		{
			if (text[pos++] != '-')
			{
				return std::nullopt;
			}
		}
		const int high = HexValue(text[pos]);
		const int low = HexValue(text[pos + 1]);
		if (high < 0 || low < 0)
		{
			return std::nullopt;
		}
		// Text starting with "00112233" fills wire bytes 3, 2, 1 and 0 in turn, so the stored
		// bytes begin 33 22 11 00.
		bytes[TextOrder[index]] = static_cast<uint8_t>((high << 4) | low);
		pos += 2;
	}
	return bytes;
}

} // namespace

Guid Guid::NewGuid()
{
	Bytes random{};
	std::size_t filled = 0;
	// getrandom may be interrupted or return fewer bytes than asked, so the loop goes on from what
	// is filled. Other errors throw rather than yield a GUID that is partly zero.
	while (filled < random.size())
	{
		const ssize_t got = getrandom(random.data() + filled, random.size() - filled, 0);
		if (got < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			throw std::system_error(errno, std::generic_category(), "getrandom");
		}
		filled += static_cast<std::size_t>(got);
	}
	return FromRandomBytes(random);
}

Guid Guid::FromRandomBytes(const Bytes& random)
{
	Bytes bytes = random;
	// Version 4 in the high nibble of the third group (stored little-endian, so wire byte 7); variant 10xx in byte 8.
	bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);
	// For example, 0xAB in byte 7 becomes 0x4B and 0xFF in byte 8 becomes 0xBF; the other 122 bits
	// are kept.
	bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
	return Guid(bytes);
}

std::optional<Guid> Guid::FromBytes(std::span<const uint8_t> bytes)
{
	// The bytes are taken in wire order, and version and variant are not checked.
	if (bytes.size() != ByteCount)
	{
		return std::nullopt;
	}
	Bytes copy{};
	std::copy(bytes.begin(), bytes.end(), copy.begin());
	return Guid(copy);
}

std::optional<Guid> Guid::Parse(std::string_view text)
{
	text = TrimWhitespace(text);
	// Stays empty, so that the parse fails, for any other length and for mixed brackets such as
	// "{" closed by ")".
	std::optional<Bytes> bytes;
	if (text.size() == 32)
	{
		bytes = ReadDigits(text, false);
	}
	else if (text.size() == 36)
	{
		bytes = ReadDigits(text, true);
	}
	else if (text.size() == 38 &&
	         ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
	{
		bytes = ReadDigits(text.substr(1, 36), true);
	}
	return bytes ? std::optional<Guid>(Guid(*bytes)) : std::nullopt;
}

std::string Guid::ToString() const
{
	std::string text;
	text.reserve(36);
	for (std::size_t index = 0; index < ByteCount; ++index)
	{
		if (index == 4 || index == 6 || index == 8 || index == 10)
		{
			text += '-';
		}
		const uint8_t byte = bytes[TextOrder[index]];
		text += HexDigits[byte >> 4];
		text += HexDigits[byte & 0x0F];
	}
	return text;
}

std::strong_ordering operator<=>(const Guid& left, const Guid& right)
{
	// Comparing in text order makes GUIDs sort as their ToString texts do, since the lower-case
	// hex digits ascend in ASCII.
	for (std::size_t index : TextOrder)
	{
		if (auto order = left.bytes[index] <=> right.bytes[index]; order != 0)
		{
			return order;
		}
	}
	return std::strong_ordering::equal;
}

} // namespace platform::runtime
