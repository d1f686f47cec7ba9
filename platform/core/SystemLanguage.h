#pragma once

#include <optional>
#include <string_view>

namespace platform::core
{

/// The system-language setting, stored as int32 in this order (0 Afrikaans .. 42 Unknown).
enum class SystemLanguage
{
	Afrikaans,
	Arabic,
	Basque,
	Belarusian,
	Bulgarian,
	Catalan,
	Chinese,
	Czech,
	Danish,
	Dutch,
	English,
	Estonian,
	Faroese,
	Finnish,
	French,
	German,
	Greek,
	Hebrew,
	Hungarian,
	Icelandic,
	Indonesian,
	Italian,
	Japanese,
	Korean,
	Latvian,
	Lithuanian,
	Norwegian,
	Polish,
	Portuguese,
	Romanian,
	Russian,
	SerboCroatian,
	Slovak,
	Slovenian,
	Spanish,
	Swedish,
	Thai,
	Turkish,
	Ukrainian,
	Vietnamese,
	ChineseSimplified,
	ChineseTraditional,
	Unknown,
};

/// The enumerator's name ("English", "SerboCroatian", "Unknown"); "Unknown" for a value outside the enumeration.
std::string_view SystemLanguageName(SystemLanguage language);

/// The language of a POSIX locale ("ru_RU.UTF-8", "pt_BR", "zh_TW@x") or a tag ("fr-CA", "zh-Hant-HK"): by the
/// ISO 639 language code, Chinese split by script or region (Hans, CN, SG simplified; Hant, TW, HK, MO
/// traditional). "C" and "POSIX" are English; empty or unmapped locales are Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

/// The language the process's messages use: the first non-empty of LC_ALL, LC_MESSAGES and LANG (POSIX order),
/// mapped by SystemLanguageFromLocale; Unknown when none is set. Parameters are the variables' values.
SystemLanguage SystemLanguageFromEnvironment(std::optional<std::string_view> lcAll,
                                             std::optional<std::string_view> lcMessages,
                                             std::optional<std::string_view> lang);

} // namespace platform::core
