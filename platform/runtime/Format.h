#pragma once

#include "platform/runtime/Enum.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/Ticks.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace platform::runtime
{

/// One argument of composite formatting. Converts implicitly from the types game code passes: integers, float,
/// double, bool ("True"/"False"), text, TimeSpan, DateTime, GUIDs and described enums (as their text), and nullptr
/// (empty text). A `char` is one character of text, not a number.
class FormatArg
{
public:
	using Value = std::variant<std::monostate, int64_t, uint64_t, double, float, bool, std::string, TimeSpan, DateTime>;

	FormatArg(std::nullptr_t) {}
	FormatArg(bool flag) : value(flag) {}
	FormatArg(char character) : value(std::string(1, character)) {}
	template <std::signed_integral T>
	FormatArg(T number) : value(static_cast<int64_t>(number))
	{
	}
	template <std::unsigned_integral T>
	requires(!std::same_as<T, bool>) FormatArg(T number) : value(static_cast<uint64_t>(number)) {}
	FormatArg(float number) : value(number) {}
	FormatArg(double number) : value(number) {}
	FormatArg(const char* text) : value(std::string(text != nullptr ? text : "")) {}
	FormatArg(std::string_view text) : value(std::string(text)) {}
	FormatArg(std::string text) : value(std::move(text)) {}
	FormatArg(TimeSpan span) : value(span) {}
	FormatArg(DateTime time) : value(time) {}
	FormatArg(const Guid& guid) : value(guid.ToString()) {}
	template <DescribedEnum E>
	FormatArg(E enumValue) : value(EnumToString(enumValue))
	{
	}

	/// The stored value.
	const Value& Get() const { return value; }

	/// The argument's text with `format` (see NumberFormat.h and TimeFormat.h); std::nullopt when the format does
	/// not apply to the type. Text, bool and empty arguments ignore the format.
	std::optional<std::string> ToText(std::string_view format) const;

private:
	Value value;
};

/// The outcome of composite formatting: the text, or an error saying what was wrong.
struct FormatResult
{
	std::string Text;
	std::string Error;

	/// True when formatting succeeded.
	bool Ok() const { return Error.empty(); }
};

/// Composite formatting with the invariant culture: "{index[,alignment][:format]}" items, "{{" and "}}" for braces.
/// A positive alignment pads on the left, a negative one on the right, counting UTF-16 units. Errors (an unclosed
/// or stray brace, a bad or missing index, a format the argument's type does not take) give an empty Text and
/// the Error.
FormatResult TryFormatList(std::string_view format, std::span<const FormatArg> args);

/// Receives formatting errors of the safe functions: the format string and the error text. May throw.
using FormatErrorHandler = void (*)(std::string_view format, std::string_view error);

/// Installs the process-wide handler the safe functions report to (nullptr: errors are not reported). The
/// engine's start-up installs one that logs; tests may install ThrowFormatError to make every error fatal.
void SetFormatErrorHandler(FormatErrorHandler handler);

/// A handler that throws FormatError with the error text (strict mode).
void ThrowFormatError(std::string_view format, std::string_view error);

/// Safe composite formatting: never throws for a bad format; on an error the format text comes back unchanged
/// and the installed handler is told.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

/// Strict composite formatting: throws FormatError on an error.
std::string FormatListStrict(std::string_view format, std::span<const FormatArg> args);

/// Safe composite formatting of `args` (see FormatList), e.g. Format("{0} of {1}", done, total).
template <class... Args>
std::string Format(std::string_view format, const Args&... args)
{
	const std::array<FormatArg, sizeof...(Args)> list = {FormatArg(args)...};
	return FormatList(format, list);
}

/// Strict composite formatting of `args` (see FormatListStrict).
template <class... Args>
std::string FormatStrict(std::string_view format, const Args&... args)
{
	const std::array<FormatArg, sizeof...(Args)> list = {FormatArg(args)...};
	return FormatListStrict(format, list);
}

} // namespace platform::runtime
