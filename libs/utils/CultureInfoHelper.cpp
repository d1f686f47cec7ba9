/*
 * Finds month names and system languages by way of ICU's locale list. The list is turned once into
 * Culture records holding the names needed for matching, and both public methods search it: first
 * by exact locale through FindCulture, then by a looser comparison of their own. GetMonthName
 * answers nothing when no culture or name is found, while LocaleToSystemLanguage answers the
 * caller's fallback.
 */
#include "libs/utils/CultureInfoHelper.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <vector>

namespace TavrikLib::Utils::Sources
{

namespace
{

using platform::core::SystemLanguage;

struct Culture
{
	icu::Locale locale;
	std::string name;        // canonical ICU name, "en_US"
	std::string tag;         // IETF language tag, "en-US"
	std::string englishName; // "English (United States)"
	// Empty when the first word of englishName is not the name of a SystemLanguage value.
	std::optional<SystemLanguage> language;
};

std::optional<SystemLanguage> LanguageOfEnglishName(std::string_view englishName)
{
	// The first blank-separated word; empty pieces (repeated blanks) do not count.
	const std::size_t start = englishName.find_first_not_of(' ');
	if (start == std::string_view::npos)
	{
		return std::nullopt;
	}
	const std::size_t end = englishName.find(' ', start);
	// "English (United States)" gives "English"; with no further blank the word runs to the end.
	const std::string_view word = englishName.substr(start, end == std::string_view::npos ? end : end - start);
	// Relies on the enum's values running without gaps from 0 to Unknown, which is itself compared
	// too.
	for (int value = 0; value <= static_cast<int>(SystemLanguage::Unknown); ++value)
	{
		const auto language = static_cast<SystemLanguage>(value);
		if (platform::core::SystemLanguageName(language) == word)
		{
			return language;
		}
	}
	return std::nullopt;
}

// The platform's culture list, in ICU's order, built once.
const std::vector<Culture>& Cultures()
{
	static const std::vector<Culture> cultures = []
	{
		std::vector<Culture> list;
		int32_t count = 0;
		const icu::Locale* available = icu::Locale::getAvailableLocales(count);
		list.reserve(static_cast<std::size_t>(count));
		for (int32_t i = 0; i < count; ++i)
		{
			Culture culture;
			culture.locale = available[i];
			culture.name = available[i].getName();
			UErrorCode status = U_ZERO_ERROR;
			culture.tag = available[i].toLanguageTag<std::string>(status);
			if (U_FAILURE(status))
			{
				// An empty tag marks a locale without a usable one; LocaleToSystemLanguage must
				// skip it, since an empty text is found in every name.
				culture.tag.clear();
			}
			icu::UnicodeString display;
			available[i].getDisplayName(icu::Locale::getEnglish(), display);
			display.toUTF8String(culture.englishName);
			culture.language = LanguageOfEnglishName(culture.englishName);
			list.push_back(std::move(culture));
		}
		return list;
	}();
	return cultures;
}

// The culture whose name is `name` (an IETF tag such as "en-US" or "zh-Hant"); nullptr when there is none.
const Culture* FindCulture(std::string_view name)
{
	if (name.empty())
	{
		return nullptr;
	}
	UErrorCode status = U_ZERO_ERROR;
	// Parsing the tag turns it into ICU's own form, so "en-US" can be compared with the stored
	// name "en_US".
	const icu::Locale locale =
		icu::Locale::forLanguageTag(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())), status);
	if (U_FAILURE(status) || locale.isBogus())
	{
		return nullptr;
	}
	for (const Culture& culture : Cultures())
	{
		if (culture.name == locale.getName())
		{
			return &culture;
		}
	}
	return nullptr;
}

// Maps certain language names to tags, as they would not match a culture's English name. The
// comparison is exact, and other texts pass through unchanged.
std::string_view SpecialCultureName(std::string_view lang)
{
	if (lang == "ChineseTraditional")
	{
		return "zh-Hant";
	}
	if (lang == "ChineseSimplified")
	{
		return "zh-Hans";
	}
	if (lang == "SerboCroatian")
	{
		return "sr";
	}
	if (lang == "Hugarian")
	{
		return "hu-HU";
	}
	return lang;
}

} // namespace

std::optional<std::string> CultureInfoHelper::GetMonthName(int month, std::string_view lang, bool abbreviated)
{
	if (month < 1 || month > 12)
	{
		return std::nullopt;
	}
	const Culture* culture = FindCulture(SpecialCultureName(lang));
	if (culture == nullptr)
	{
		// Serves plain language names: "French" matches no culture as a tag but equals the English
		// name of one. The original lang is compared here, not the mapped one.
		for (const Culture& candidate : Cultures())
		{
			if (candidate.englishName == lang)
			{
				culture = &candidate;
				break;
			}
		}
	}
	if (culture == nullptr)
	{
		return std::nullopt;
	}
	UErrorCode status = U_ZERO_ERROR;
	const icu::DateFormatSymbols symbols(culture->locale, status);
	if (U_FAILURE(status))
	{
		return std::nullopt;
	}
	int32_t count = 0;
	// The standalone form is the one for a month shown without a day, which differs in some
	// languages. The array belongs to symbols, so the text is copied out before returning.
	const icu::UnicodeString* names =
		symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE,
	                      abbreviated ? icu::DateFormatSymbols::ABBREVIATED : icu::DateFormatSymbols::WIDE);
	if (names == nullptr || count < month)
	{
		return std::nullopt;
	}
	std::string text;
	// Months count from 1 and the array from 0: March, 3, is names[2].
	names[month - 1].toUTF8String(text);
	return text;
}

SystemLanguage CultureInfoHelper::LocaleToSystemLanguage(std::string_view locale, SystemLanguage fallback)
{
	std::string name(locale);
	// FindCulture expects hyphens, and the tags searched for below contain them too, so "en_US"
	// becomes "en-US".
	for (char& c : name)
	{
		if (c == '_')
		{
			c = '-';
		}
	}
	// A culture found without a language does not end the search; the looser pass still gets its
	// turn.
	if (const Culture* culture = FindCulture(name); culture != nullptr && culture->language)
	{
		return *culture->language;
	}
	for (const Culture& culture : Cultures())
	{
		// Accepts a tag occurring anywhere in the name, case-sensitively. The first such culture
		// in list order wins, even if a later one has a longer tag.
		if (!culture.tag.empty() && culture.language && name.find(culture.tag) != std::string::npos)
		{
			return *culture.language;
		}
	}
	return fallback;
}

} // namespace TavrikLib::Utils::Sources
