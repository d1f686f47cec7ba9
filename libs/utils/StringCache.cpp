/*
 * Formats integers and placeholder text into strings, mostly into one shared builder whose
 * capacity is reused between calls. Numbers outside the cached table and numeric arguments go
 * through AppendNumber. AppendFormat only appends, so its callers decide whether the builder is
 * emptied first.
 */
#include "libs/utils/StringCache.h"

#include <charconv>

namespace
{

void AppendNumber(std::string& builder, int64_t number, int minimumDigits)
{
	char digits[24];
	// Negating in unsigned arithmetic keeps the lowest int64_t valid, whose magnitude does not fit
	// a signed 64-bit value.
	const uint64_t magnitude = number < 0 ? 0u - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
	const auto result = std::to_chars(digits, digits + sizeof(digits), magnitude);
	const int length = static_cast<int>(result.ptr - digits);
	if (number < 0)
	{
		builder.push_back('-');
	}
	// The sign is not counted as a digit: -5 with minimumDigits 2 gives "-05".
	for (int pad = length; pad < minimumDigits; ++pad)
	{
		builder.push_back('0');
	}
	builder.append(digits, result.ptr);
}

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

} // namespace

std::string& StringCache::Builder()
{
	static std::string builder = []
	{
		std::string text;
		text.reserve(1024);
		return text;
	}();
	return builder;
}

const std::array<std::string, 1000>& StringCache::IntToString()
{
	static const std::array<std::string, 1000> table = []
	{
		std::array<std::string, 1000> texts;
		for (int i = 0; i < 1000; ++i)
		{
			texts[static_cast<std::size_t>(i)] = std::to_string(i);
		}
		return texts;
	}();
	return table;
}

std::string StringCache::ToStringFast(int number)
{
	if (number >= 0 && number < 1000)
	{
		return IntToString()[static_cast<std::size_t>(number)];
	}
	std::string text;
	AppendNumber(text, number, 0);
	return text;
}

const std::string& StringCache::AppendClean(std::string_view value)
{
	std::string& builder = Builder();
	builder.clear();
	builder.append(value);
	return builder;
}

const std::string& StringCache::AppendClean(int value)
{
	std::string& builder = Builder();
	builder.clear();
	AppendNumber(builder, value, 0);
	return builder;
}

void StringCache::AppendFormat(std::string& builder, std::string_view format, std::span<const Argument> arguments)
{
	std::size_t i = 0;
	while (i < format.size())
	{
		const char c = format[i];
		const std::size_t close = c == '{' ? format.find('}', i) : std::string_view::npos;
		// The length test comes first, so format[i + 1] exists and lies before the closing brace.
		// An argument index the span does not hold fails the last test and the text stays literal.
		const bool placeholder = close != std::string_view::npos && close >= i + 2 && IsDigit(format[i + 1]) &&
		                         (close == i + 2 || format[i + 2] == ':') &&
		                         static_cast<std::size_t>(format[i + 1] - '0') < arguments.size();
		if (!placeholder)
		{
			// Only this character is copied and scanning resumes right after it, so "{{0}" writes
			// "{" and then argument 0.
			builder.push_back(c);
			++i;
			continue;
		}
		const Argument& argument = arguments[static_cast<std::size_t>(format[i + 1] - '0')];
		const std::string_view spec = format.substr(i + 2, close - i - 2); // "" or ":..."
		if (argument.IsText)
		{
			builder.append(argument.Text);
		}
		else
		{
			// For "{1:D2}" spec is ":D2", giving width 2; ":D12" has four characters and so pads
			// nothing.
			const bool padded = spec.size() == 3 && spec[1] == 'D' && IsDigit(spec[2]);
			AppendNumber(builder, argument.Number, padded ? spec[2] - '0' : 0);
		}
		i = close + 1;
	}
}
