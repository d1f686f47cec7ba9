/*
 * Cleans up text by scanning the bytes of a string_view and returning a new string, so the input
 * is never changed. Both the clone-suffix removal and the separator removal go through RemoveAll,
 * while the two numeric filters scan for ASCII digits themselves. Truncation is the one operation
 * that has to tell UTF-8 characters from bytes.
 */
#include "libs/utils/StringExtensions.h"

#include <algorithm>

namespace
{

bool IsAsciiDigit(char c)
{
	return c >= '0' && c <= '9';
}

bool IsWhiteSpace(std::string_view value)
{
	// all_of is true for an empty range, so an empty view counts as white space too.
	return std::all_of(value.begin(), value.end(),
	                   [](char c)
	                   { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; });
}

// Continuation bytes of UTF-8 are 10xxxxxx; every other byte starts a code point.
bool StartsCodePoint(char c)
{
	return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
}

std::string RemoveAll(std::string_view value, std::string_view part)
{
	std::string result;
	result.reserve(value.size());
	std::size_t from = 0;
	// part must not be empty: an empty match would never move from forward and the loop would not
	// end. RemoveCharsExceptLast returns early for that reason.
	for (std::size_t at = value.find(part); at != std::string_view::npos; at = value.find(part, from))
	{
		result.append(value.substr(from, at - from));
		from = at + part.size();
	}
	result.append(value.substr(from));
	return result;
}

} // namespace

std::string StringExtensions::Trunctiate(std::string_view value, int maxLength)
{
	int characters = 0;
	for (std::size_t i = 0; i < value.size(); ++i)
	{
		if (StartsCodePoint(value[i]))
		{
			// Tested only where a code point starts, so the cut falls after all bytes of the
			// previous one. With limit 2, a one-byte, a two-byte and another one-byte character
			// are cut at i = 3.
			if (characters == std::max(maxLength, 0))
			{
				return std::string(value.substr(0, i));
			}
			++characters;
		}
	}
	return std::string(value);
}

std::string StringExtensions::RemoveClonePostfix(std::string_view name)
{
	return RemoveAll(name, "(Clone)");
}

std::string StringExtensions::TrimNotNumericSymbols(std::string_view value)
{
	const std::size_t first = value.find_first_of(Numeric);
	if (first == std::string_view::npos)
	{
		return std::string(value);
	}
	// A digit exists at this point, so last >= first; "ab12c3d" gives 2 and 5, hence "12c3".
	const std::size_t last = value.find_last_of(Numeric);
	return std::string(value.substr(first, last - first + 1));
}

std::string StringExtensions::RemoveCharsExceptLast(std::string_view value, std::string_view separator)
{
	if (value.empty() || IsWhiteSpace(value) || separator.empty())
	{
		return std::string(value);
	}
	const std::size_t last = value.rfind(separator);
	if (last == std::string_view::npos)
	{
		return std::string(value);
	}
	// The tail starts at the last separator itself, which is how that one survives.
	return RemoveAll(value.substr(0, last), separator) + std::string(value.substr(last));
}

std::string StringExtensions::RemoveNotNumericSymbols(std::string_view value)
{
	std::string result;
	result.reserve(value.size());
	for (char c : value)
	{
		if (c == ',' || c == '.')
		{
			result.push_back('.');
		}
		else if (IsAsciiDigit(c))
		{
			result.push_back(c);
		}
	}
	return result;
}
