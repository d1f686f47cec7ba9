/*
 * Turns enum values into text and text back into values, working on raw 64-bit patterns so that
 * this code need not be a template. The header's templates pass in parallel arrays of bits and
 * names, where the same index means the same enumerator, and cast the result back. Nothing is kept
 * between calls, and malformed text gives an empty optional.
 */
#include "platform/runtime/Enum.h"

#include "platform/runtime/Trim.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <vector>

namespace platform::runtime::detail
{

namespace
{

std::string Decimal(uint64_t bits, bool isSigned)
{
	return isSigned ? std::to_string(static_cast<int64_t>(bits)) : std::to_string(bits);
}

char AsciiLower(char c)
{
	return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The four-iterator std::equal also compares lengths, so "He" does not match "Head". Only A to Z
// are folded; other bytes must be equal.
bool NamesMatch(std::string_view left, std::string_view right, bool ignoreCase)
{
	if (!ignoreCase)
	{
		return left == right;
	}
	return std::equal(left.begin(), left.end(), right.begin(), right.end(),
	                  [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

std::optional<uint64_t> ParseNumber(std::string_view text, bool isSigned)
{
	// std::from_chars takes no leading plus, so it is dropped here; the check after it keeps "+-5"
	// from being read as -5. The text must not be empty, which ParseEnum ensures.
	if (text.front() == '+')
	{
		text.remove_prefix(1);
		if (text.empty() || text.front() == '-')
		{
			return std::nullopt;
		}
	}
	const char* end = text.data() + text.size();
	if (isSigned)
	{
		int64_t value = 0;
		auto result = std::from_chars(text.data(), end, value);
		return result.ec == std::errc() && result.ptr == end ? std::optional<uint64_t>(static_cast<uint64_t>(value))
		                                                     : std::nullopt;
	}
	uint64_t value = 0;
	auto result = std::from_chars(text.data(), end, value);
	return result.ec == std::errc() && result.ptr == end ? std::optional<uint64_t>(value) : std::nullopt;
}

} // namespace

std::string FormatEnum(uint64_t bits, bool isSigned, std::span<const uint64_t> values,
                       std::span<const std::string_view> names, bool isFlags)
{
	for (std::size_t index = 0; index < values.size(); ++index)
	{
		if (values[index] == bits)
		{
			return std::string(names[index]);
		}
	}
	if (!isFlags || bits == 0)
	{
		return Decimal(bits, isSigned);
	}
	// Largest flags first, so that a named combination takes its bits before its parts do.
	std::vector<std::size_t> order(values.size());
	std::iota(order.begin(), order.end(), std::size_t{0});
	std::stable_sort(order.begin(), order.end(),
	                 [&values](std::size_t a, std::size_t b) { return values[a] > values[b]; });
	uint64_t remaining = bits;
	std::vector<std::size_t> taken;
	for (std::size_t index : order)
	{
		// A zero value would fit any remainder, so it is skipped. With A=1, B=2, AB=3 and C=4,
		// bits 7 take C (leaving 3), then AB (leaving 0); walking the picks backwards prints "AB,
		// C".
		if (values[index] != 0 && (remaining & values[index]) == values[index])
		{
			remaining &= ~values[index];
			taken.push_back(index);
		}
	}
	if (remaining != 0)
	{
		return Decimal(bits, isSigned);
	}
	std::string text;
	for (auto index = taken.rbegin(); index != taken.rend(); ++index)
	{
		if (!text.empty())
		{
			text += ", ";
		}
		text += names[*index];
	}
	return text;
}

std::optional<uint64_t> ParseEnum(std::string_view text, bool ignoreCase, bool isSigned,
                                  std::span<const uint64_t> values, std::span<const std::string_view> names)
{
	text = TrimAsciiWhitespace(text);
	if (text.empty())
	{
		return std::nullopt;
	}
	const char first = text.front();
	if ((first >= '0' && first <= '9') || first == '-' || first == '+')
	{
		return ParseNumber(text, isSigned);
	}
	uint64_t bits = 0;
	std::size_t pos = 0;
	// The bound includes text.size() so that "A," gets a last, empty part and is refused, while
	// plain "A" ends with pos one past the size.
	while (pos <= text.size())
	{
		const std::size_t end = std::min(text.find(',', pos), text.size());
		const std::string_view part = TrimAsciiWhitespace(text.substr(pos, end - pos));
		auto found = std::find_if(names.begin(), names.end(),
		                          [&](std::string_view name) { return NamesMatch(name, part, ignoreCase); });
		if (part.empty() || found == names.end())
		{
			return std::nullopt;
		}
		bits |= values[static_cast<std::size_t>(found - names.begin())];
		pos = end + 1;
	}
	return bits;
}

} // namespace platform::runtime::detail
