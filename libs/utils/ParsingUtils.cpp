/*
 * Turns configuration text into numbers and booleans and reports failure through a flag. Both
 * number parsers end in ReadWhole, which trims blanks and accepts text only when it is used up to
 * its last character. ParseBool doesn't go through it and compares the whole text, blanks
 * included.
 */
#include "libs/utils/ParsingUtils.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace OlvernLib::Utilities
{

namespace
{

std::string_view TrimBlanks(std::string_view s)
{
	const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
	while (!s.empty() && blank(s.front()))
	{
		s.remove_prefix(1);
	}
	while (!s.empty() && blank(s.back()))
	{
		s.remove_suffix(1);
	}
	return s;
}

/// from_chars does not take a leading '+'.
std::string_view SkipPlus(std::string_view s)
{
	// The plus stays when another sign follows, so "+-5" is refused instead of being read as -5; a
	// lone "+" stays too and fails.
	if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+')
	{
		s.remove_prefix(1);
	}
	return s;
}

template <class Number, class... Format>
bool ReadWhole(std::string_view s, Number& value, Format... format)
{
	s = SkipPlus(TrimBlanks(s));
	const auto [end, status] = std::from_chars(s.data(), s.data() + s.size(), value, format...);
	// For "12abc" from_chars succeeds but stops at 'a', so the test of end is what refuses it.
	return !s.empty() && status == std::errc() && end == s.data() + s.size();
}

} // namespace

int ParsingUtils::ParseInt(std::string_view s, bool& error)
{
	int value = 0;
	error = !ReadWhole(s, value);
	// A refused text may still have left a number in value, 12 for "12abc", hence the explicit 0.
	return error ? 0 : value;
}

float ParsingUtils::ParseFloat(std::string_view s, bool& error)
{
	std::string text(s);
	// "1,5" becomes 1.5, while "1,234.5" becomes "1.234.5" and is refused at the second point.
	std::replace(text.begin(), text.end(), ',', '.');
	float value = 0.0f;
	error = !ReadWhole(text, value, std::chars_format::general);
	return error ? 0.0f : value;
}

float ParsingUtils::ParseFloat(std::string_view s)
{
	bool error = false;
	return ParseFloat(s, error);
}

bool ParsingUtils::ParseBool(std::string_view s, bool& error)
{
	std::string lower(s);
	std::transform(lower.begin(), lower.end(), lower.begin(),
	               [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
	error = false;
	// One index walks both arrays, so they must keep the same length when a word is added.
	for (std::size_t i = 0; i < TrueOptions.size(); ++i)
	{
		if (lower == TrueOptions[i])
		{
			return true;
		}
		if (lower == FalseOptions[i])
		{
			return false;
		}
	}
	error = true;
	return false;
}

void ParsingUtils::WarnUnidentified(std::string_view typeName)
{
	platform::core::Log::Warning("Parsing: type '" + std::string(typeName) +
	                             "' is unidentified. Returning default value of ''");
}

} // namespace OlvernLib::Utilities
