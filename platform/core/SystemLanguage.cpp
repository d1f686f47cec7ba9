/*
 * Maps locale strings to the language setting and settings back to their names. A locale loses its
 * codeset and modifier, is split into a language code and the remaining subtags, and is then
 * looked up in a table, except that Chinese is decided by its subtags. The environment lookup
 * picks one variable's value and sends it down the same path. Input that matches nothing ends as
 * Unknown rather than as an error.
 */
#include "platform/core/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace platform::core
{

namespace
{

// Indexed by the enumerator's value, so the order must match the enum: 6 is "Chinese", 40
// "ChineseSimplified", 42 "Unknown". The size follows from Unknown, which therefore has to stay
// the last enumerator. A missing name would still compile and leave an empty view at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(SystemLanguage::Unknown) + 1> LanguageNames = {
	"Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
	"Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
	"French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
	"Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
	"Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
	"Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
	"Unknown",
};

// ISO 639-1 codes (and the old codes iw, in, sh) of every language but Chinese.
constexpr std::pair<std::string_view, SystemLanguage> LanguageCodes[] = {
	{"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
	{"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
	{"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
	{"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
	{"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
	{"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
	{"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
	{"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
	{"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
	{"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
	{"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
	{"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
	{"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
	{"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
	{"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
	{"vi", SystemLanguage::Vietnamese},
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold.
std::string Lower(std::string_view text)
{
	std::string result(text);
	for (char& character : result)
	{
		character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
	}
	return result;
}

// The first recognised subtag decides, so "-Hant-HK" is settled by "hant" and the region is not
// looked at. Unrecognised subtags are skipped, and an empty rest gives plain Chinese.
SystemLanguage ChineseVariant(std::string_view rest)
{
	// rest holds the subtags after the language, e.g. "_TW", "-Hant-HK", "_CN".
	std::size_t start = 0;
	while (start < rest.size())
	{
		const std::size_t end = rest.find_first_of("_-", start + 1);
		// start sits on a separator, so the subtag begins one further on. For "-Hant-HK" the first
		// pass has start 0 and end 5 and takes 4 characters, "hant". With no further separator,
		// npos as the count takes everything that is left.
		const std::string subtag = Lower(rest.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
		if (subtag == "hans" || subtag == "cn" || subtag == "sg")
		{
			return SystemLanguage::ChineseSimplified;
		}
		if (subtag == "hant" || subtag == "tw" || subtag == "hk" || subtag == "mo")
		{
			return SystemLanguage::ChineseTraditional;
		}
		if (end == std::string_view::npos)
		{
			break;
		}
		start = end;
	}
	return SystemLanguage::Chinese;
}

} // namespace

std::string_view SystemLanguageName(SystemLanguage language)
{
	const auto index = static_cast<std::size_t>(language);
	// A negative value becomes a huge index after the cast, so this one comparison covers both
	// ends of the range.
	return index < LanguageNames.size() ? LanguageNames[index] : LanguageNames.back();
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale)
{
	// Drop ".codeset" and "@modifier".
	locale = locale.substr(0, locale.find_first_of(".@"));
	// Compared after the codeset is dropped, so "C.UTF-8" is English too. The match is
	// case-sensitive, unlike that of language codes.
	if (locale == "C" || locale == "POSIX")
	{
		return SystemLanguage::English;
	}
	const std::size_t split = locale.find_first_of("_-");
	const std::string code = Lower(locale.substr(0, split));
	// substr throws when its position is past the end, so a locale without a separator needs its
	// own branch. "pt_BR" gives code "pt" and rest "_BR".
	const std::string_view rest = split == std::string_view::npos ? std::string_view() : locale.substr(split);
	// "zh" has no entry in the table and would otherwise come out as Unknown.
	if (code == "zh")
	{
		return ChineseVariant(rest);
	}
	for (const auto& [languageCode, language] : LanguageCodes)
	{
		// The table's codes are lower case, which is why code was lowered first. The region plays
		// no part here.
		if (languageCode == code)
		{
			return language;
		}
	}
	return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment(std::optional<std::string_view> lcAll,
                                             std::optional<std::string_view> lcMessages,
                                             std::optional<std::string_view> lang)
{
	for (const auto& value : {lcAll, lcMessages, lang})
	{
		// A variable that is set but empty counts as unset. The first non-empty one is final even
		// if it maps to Unknown: with "xx" in lcAll and "fr_FR" in lang the result is Unknown, not
		// French.
		if (value && !value->empty())
		{
			return SystemLanguageFromLocale(*value);
		}
	}
	return SystemLanguage::Unknown;
}

} // namespace platform::core
