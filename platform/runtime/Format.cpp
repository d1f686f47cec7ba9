/*
 * Expands composite format strings such as "{0,5:N2}" in one left-to-right pass. The helpers
 * advance a shared position through the text; the chosen argument is converted by its stored type
 * and padded before it joins the output. The first error ends the pass and discards the output so
 * far. Two wrappers differ in how they answer an error: one reports to a process-wide handler and
 * returns the format text, the other throws.
 */
#include "platform/runtime/Format.h"

#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TextEncoding.h"
#include "platform/runtime/TimeFormat.h"

#include <atomic>

namespace platform::runtime
{

namespace
{

// Limits that keep a hostile format string from asking for huge output.
constexpr int MaxIndex = 1'000'000;
constexpr int MaxAlignment = 1'000'000;

// Atomic because one thread may be formatting while another installs a handler.
std::atomic<FormatErrorHandler> installedHandler{nullptr};

template <class... Visitors>
struct Overloaded : Visitors...
{
	using Visitors::operator()...;
};
// Clang 14 lacks aggregate deduction (P1816), so the guide is spelled out.
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

void SkipBlanks(std::string_view format, std::size_t& pos)
{
	while (pos < format.size() && format[pos] == ' ')
	{
		++pos;
	}
}

// Reads digits at `pos` as a number up to `limit`; std::nullopt when there is no digit or it is too large.
std::optional<int> ReadNumber(std::string_view format, std::size_t& pos, int limit)
{
	if (pos >= format.size() || !IsDigit(format[pos]))
	{
		return std::nullopt;
	}
	int value = 0;
	while (pos < format.size() && IsDigit(format[pos]))
	{
		// Checking the limit after each digit keeps the int from overflowing: with a limit of
		// 1,000,000 the value never exceeds 10,000,009.
		value = value * 10 + (format[pos++] - '0');
		if (value > limit)
		{
			return std::nullopt;
		}
	}
	return value;
}

// The item's format text up to its closing brace, where "{{" and "}}" stand for braces; std::nullopt when a lone
// "{" appears or the item is not closed. `pos` ends on the closing brace.
std::optional<std::string> ReadItemFormat(std::string_view format, std::size_t& pos)
{
	std::string text;
	while (pos < format.size())
	{
		const char c = format[pos];
		if (c == '}' || c == '{')
		{
			// Pairs are taken first, so in "{0:N2}}}" the first two closing braces become a
			// literal one and the third ends the item, giving the format "N2}".
			if (pos + 1 < format.size() && format[pos + 1] == c)
			{
				text += c;
				pos += 2;
				continue;
			}
			if (c == '{')
			{
				return std::nullopt;
			}
			return text;
		}
		text += c;
		++pos;
	}
	return std::nullopt;
}

// Text longer than the width is kept whole. For "ab", an alignment of 5 puts three blanks before
// it and -5 three after; 0 adds none. The negation cannot overflow because the parser keeps
// alignments within MaxAlignment.
void Pad(std::string& out, const std::string& text, int alignment)
{
	const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
	const std::size_t length = Utf16Length(text);
	const std::size_t padding = length < width ? width - length : 0;
	if (alignment > 0)
	{
		out.append(padding, ' ');
	}
	out += text;
	if (alignment < 0)
	{
		out.append(padding, ' ');
	}
}

// The message must not be empty, since FormatResult::Ok takes an empty Error for success.
FormatResult Failure(std::string error)
{
	return FormatResult{{}, std::move(error)};
}

} // namespace

// std::visit needs one return type from all the lambdas, so those that cannot fail spell out the
// optional.
std::optional<std::string> FormatArg::ToText(std::string_view format) const
{
	return std::visit(
		Overloaded{
			[](std::monostate) -> std::optional<std::string> { return std::string(); },
			[format](int64_t number) { return FormatInt64(number, format); },
			[format](uint64_t number) { return FormatUInt64(number, format); },
			[format](double number) { return FormatDouble(number, format); },
			[format](float number) { return FormatFloat(number, format); },
			[](bool flag) -> std::optional<std::string> { return std::string(flag ? "True" : "False"); },
			[](const std::string& text) -> std::optional<std::string> { return text; },
			[format](TimeSpan span) { return FormatTimeSpan(span, format); },
			[format](DateTime time) { return FormatDateTime(time, format); },
		},
		value);
}

FormatResult TryFormatList(std::string_view format, std::span<const FormatArg> args)
{
	std::string out;
	out.reserve(format.size() + 16 * args.size());
	std::size_t pos = 0;
	while (pos < format.size())
	{
		const char c = format[pos];
		if (c == '}')
		{
			if (pos + 1 < format.size() && format[pos + 1] == '}')
			{
				out += '}';
				pos += 2;
				continue;
			}
			return Failure("a '}' without '{' at position " + std::to_string(pos));
		}
		if (c != '{')
		{
			out += c;
			++pos;
			continue;
		}
		if (pos + 1 < format.size() && format[pos + 1] == '{')
		{
			out += '{';
			pos += 2;
			continue;
		}
		const std::size_t itemStart = pos;
		++pos;
		// Blanks are not skipped before the index, so "{ 0}" is an error while "{0 , 5}" is
		// accepted.
		const std::optional<int> index = ReadNumber(format, pos, MaxIndex);
		if (!index)
		{
			return Failure("no valid argument index at position " + std::to_string(itemStart));
		}
		SkipBlanks(format, pos);
		int alignment = 0;
		if (pos < format.size() && format[pos] == ',')
		{
			++pos;
			SkipBlanks(format, pos);
			const bool leftAligned = pos < format.size() && format[pos] == '-';
			pos += leftAligned ? 1 : 0;
			const std::optional<int> width = ReadNumber(format, pos, MaxAlignment);
			if (!width)
			{
				return Failure("no valid alignment at position " + std::to_string(itemStart));
			}
			alignment = leftAligned ? -*width : *width;
			SkipBlanks(format, pos);
		}
		std::string itemFormat;
		if (pos < format.size() && format[pos] == ':')
		{
			++pos;
			std::optional<std::string> read = ReadItemFormat(format, pos);
			if (!read)
			{
				return Failure("an unclosed format item at position " + std::to_string(itemStart));
			}
			itemFormat = std::move(*read);
		}
		// ReadItemFormat leaves pos on the closing brace, so this catches items without a format
		// part, such as "{0" or "{0x}".
		if (pos >= format.size() || format[pos] != '}')
		{
			return Failure("an unclosed format item at position " + std::to_string(itemStart));
		}
		++pos;
		// The index is checked after the item's syntax, so "{9" reports the missing brace and not
		// the index. Arguments that no item uses are no error.
		if (static_cast<std::size_t>(*index) >= args.size())
		{
			return Failure("argument index " + std::to_string(*index) + " with " + std::to_string(args.size()) +
			               " argument(s)");
		}
		const std::optional<std::string> text = args[static_cast<std::size_t>(*index)].ToText(itemFormat);
		if (!text)
		{
			return Failure("format '" + itemFormat + "' does not apply to argument " + std::to_string(*index));
		}
		Pad(out, *text, alignment);
	}
	return FormatResult{std::move(out), {}};
}

void SetFormatErrorHandler(FormatErrorHandler handler)
{
	installedHandler.store(handler);
}

void ThrowFormatError(std::string_view format, std::string_view error)
{
	throw FormatError(std::string(BadFormatText) + " Format \"" + std::string(format) + "\": " + std::string(error));
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args)
{
	FormatResult result = TryFormatList(format, args);
	if (result.Ok())
	{
		// The move is spelled out because a member of a local object is not moved implicitly on
		// return.
		return std::move(result.Text);
	}
	// Loading once into a local makes the null test and the call use the same pointer even if the
	// handler is changed meanwhile. An exception from the handler passes through to the caller.
	if (FormatErrorHandler handler = installedHandler.load())
	{
		handler(format, result.Error);
	}
	return std::string(format);
}

std::string FormatListStrict(std::string_view format, std::span<const FormatArg> args)
{
	FormatResult result = TryFormatList(format, args);
	if (!result.Ok())
	{
		ThrowFormatError(format, result.Error);
	}
	return std::move(result.Text);
}

} // namespace platform::runtime
