#pragma once

#include <string_view>

namespace platform::runtime
{

/// Space, tab, line feed, carriage return, vertical tab or form feed.
constexpr bool IsAsciiWhitespace(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/// `text` without leading and trailing ASCII whitespace.
constexpr std::string_view TrimAsciiWhitespace(std::string_view text)
{
	while (!text.empty() && IsAsciiWhitespace(text.front()))
	{
		text.remove_prefix(1);
	}
	while (!text.empty() && IsAsciiWhitespace(text.back()))
	{
		text.remove_suffix(1);
	}
	return text;
}

} // namespace platform::runtime
