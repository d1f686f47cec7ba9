#pragma once

#include "platform/core/SystemLanguage.h"

#include <optional>
#include <string>
#include <string_view>

namespace TavrikLib::Utils::Sources
{

/// Cultures (the ICU culture database) and the engine's language list. Main thread only.
struct CultureInfoHelper
{
	/// The full or abbreviated stand-alone name of month 1..12 in the culture of lang, a member name of
	/// platform::core::SystemLanguage: "ChineseTraditional" is "zh-Hant", "ChineseSimplified" "zh-Hans",
	/// "SerboCroatian" "sr", "Hugarian" "hu-HU"; any other value is first taken as a culture name, then matched
	/// against the cultures' English names ("English", "Hungarian"). std::nullopt when no culture matches or month
	/// is outside 1..12.
	static std::optional<std::string> GetMonthName(int month, std::string_view lang, bool abbreviated);

	/// The language of a locale ("en_US", "pt-BR"): "_" becomes "-"; a culture of that name that maps to a
	/// language gives it; otherwise the first culture, in the culture list's order, whose language tag occurs in the
	/// locale and that maps to a language; otherwise fallback. A culture maps to the language whose name equals
	/// the first word of the culture's English name ("Portuguese (Brazil)" -> Portuguese).
	static platform::core::SystemLanguage LocaleToSystemLanguage(std::string_view locale,
	                                                             platform::core::SystemLanguage fallback);
};

} // namespace TavrikLib::Utils::Sources
