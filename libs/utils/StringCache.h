#pragma once

#include "platform/runtime/Ticks.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

/// Texts of frequently refreshed labels without allocating: one shared text builder that every call empties and
/// refills, and the decimal texts of 0..999 made once. Each call returns the shared builder, so a caller hands
/// the text on (to a label) before the next call. Main thread only.
class StringCache
{
public:
	/// One argument of ConcatFormatClean: an integer or a text (viewed, not copied).
	struct Argument
	{
		bool IsText = false;
		int64_t Number = 0;
		std::string_view Text;
	};

	/// The shared builder (1024 characters reserved at first use).
	static std::string& Builder();
	/// Entry i holds the decimal text of i, for 0..999.
	static const std::array<std::string, 1000>& IntToString();

	/// The cached text for 0 <= number < 1000; any other number formatted in decimal on the spot. Never allocates:
	/// every int fits the string's inline buffer.
	static std::string ToStringFast(int number);

	/// Empties the builder and appends value.
	static const std::string& AppendClean(std::string_view value);
	/// Empties the builder and appends value in decimal.
	static const std::string& AppendClean(int value);

	/// Empties the builder and writes format into it with placeholders replaced by the arguments (integers of up to
	/// 64 bits, or texts): "{n}" (one digit) writes argument n, an integer in decimal with "-" before a negative
	/// one; "{n:Dk}" (one digit k) pads an integer with leading zeros to k digits; other text after the colon writes
	/// the argument plainly ("{0:2}"). Anything else in braces, an unclosed brace or a missing argument is copied as
	/// written.
	template <typename... Args>
	requires((std::integral<Args> || std::convertible_to<const Args&, std::string_view>)&&...) static const
		std::string& ConcatFormatClean(std::string_view format, const Args&... args)
	{
		const std::array<Argument, sizeof...(Args)> arguments{MakeArgument(args)...};
		std::string& builder = Builder();
		builder.clear();
		AppendFormat(builder, format, arguments);
		return builder;
	}

	/// Empties the builder, then ConcatTime.
	template <typename Localization>
	static const std::string& FormatTime(platform::runtime::TimeSpan remaining, Localization& localization)
	{
		Builder().clear();
		return ConcatTime(remaining, localization);
	}

	/// Appends the remaining-time text without emptying the builder: a day or more, localization.Get
	/// ("offers_time_long") formatted with {0} = days, {1} = hours; else an hour or more "1:05" (hours, minutes in
	/// two digits); else "4:09" (minutes, seconds in two digits). Components, not totals.
	template <typename Localization>
	static const std::string& ConcatTime(platform::runtime::TimeSpan remaining, Localization& localization)
	{
		std::string& builder = Builder();
		if (remaining.TotalDays() >= 1.0)
		{
			decltype(auto) format = localization.Get("offers_time_long");
			const std::array<Argument, 2> arguments{MakeArgument(remaining.Days()), MakeArgument(remaining.Hours())};
			AppendFormat(builder, std::string_view(format), arguments);
		}
		else if (remaining.TotalHours() >= 1.0)
		{
			const std::array<Argument, 2> arguments{MakeArgument(remaining.Hours()), MakeArgument(remaining.Minutes())};
			AppendFormat(builder, "{0:2}:{1:D2}", arguments);
		}
		else
		{
			const std::array<Argument, 2> arguments{MakeArgument(remaining.Minutes()),
			                                        MakeArgument(remaining.Seconds())};
			AppendFormat(builder, "{0}:{1:D2}", arguments);
		}
		return builder;
	}

private:
	template <typename T>
	static Argument MakeArgument(const T& value)
	{
		if constexpr (std::integral<T>)
		{
			return Argument{false, static_cast<int64_t>(value), {}};
		}
		else
		{
			return Argument{true, 0, std::string_view(value)};
		}
	}

	static void AppendFormat(std::string& builder, std::string_view format, std::span<const Argument> arguments);
};
