#pragma once

#include "libs/utils/TypeNames.h"
#include "platform/runtime/Enum.h"
#include "platform/runtime/TypeId.h"

#include <any>
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

namespace OlvernLib::Utilities
{

/// Lenient parsing of configuration text. Failures are reported through `error`, never raised.
struct ParsingUtils
{
	static constexpr std::array<std::string_view, 2> TrueOptions{"true", "yes"};
	static constexpr std::array<std::string_view, 2> FalseOptions{"false", "no"};

	/// Decimal integer with optional blanks around and an optional sign (culture-independent); 0 and error = true
	/// when it does not parse or is out of range.
	static int ParseInt(std::string_view s, bool& error);
	/// Every ',' read as '.', then a float with optional blanks around, optional sign, decimal point and exponent
	/// (no group separators); 0 and error = true when it does not parse.
	static float ParseFloat(std::string_view s, bool& error);
	static float ParseFloat(std::string_view s);
	/// Lower-cased s compared with "true", "false", "yes", "no" in that order; anything else (blanks included)
	/// gives false and error = true.
	static bool ParseBool(std::string_view s, bool& error);

	/// s as T in a std::any: std::string, int, float, bool, or a described enum (names without regard to case,
	/// numbers, comma-joined flags; an empty any and error = true when unreadable). Any other T logs a warning and
	/// gives an empty any with error false.
	template <class T>
	static std::any Parse(std::string_view s, bool& error)
	{
		error = false;
		if constexpr (std::is_same_v<T, std::string>)
		{
			return std::string(s);
		}
		else if constexpr (std::is_same_v<T, int>)
		{
			return ParseInt(s, error);
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			return ParseFloat(s, error);
		}
		else if constexpr (std::is_same_v<T, bool>)
		{
			return ParseBool(s, error);
		}
		else if constexpr (platform::runtime::DescribedEnum<T>)
		{
			if (const auto value = platform::runtime::EnumParse<T>(s, true))
			{
				return *value;
			}
			error = true;
			return {};
		}
		else
		{
			WarnUnidentified(TavrikLib::Utils::TypeNames::Short(platform::runtime::TypeId::Of<T>()));
			return {};
		}
	}
	template <class T>
	static std::any Parse(std::string_view s)
	{
		bool error = false;
		return Parse<T>(s, error);
	}

private:
	static void WarnUnidentified(std::string_view typeName);
};

} // namespace OlvernLib::Utilities
