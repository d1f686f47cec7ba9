#include "libs/utils/CultureInfoHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using platform::core::SystemLanguage;
using TavrikLib::Utils::Sources::CultureInfoHelper;

TEST(CultureInfoHelper, LocaleToSystemLanguage)
{
	struct Case
	{
		std::string locale;
		SystemLanguage expected;
	};
	const Case cases[] = {
		{"en_US", SystemLanguage::English},
		{"pt_BR", SystemLanguage::Portuguese},
		{"ru_RU", SystemLanguage::Russian},
		{"fr-CA", SystemLanguage::French},
		{"de", SystemLanguage::German},
		{"en-ZZ", SystemLanguage::English},      // no such culture: the first culture tag found inside it
		{"de-AT.UTF-8", SystemLanguage::German}, // not a culture name at all, but it contains "de"
		{"zz_ZZ", SystemLanguage::Afrikaans},    // nothing maps: the fallback
		{"", SystemLanguage::Afrikaans},
		{"sr_RS", SystemLanguage::Afrikaans}, // "Serbian (Serbia)" names no member of the language list
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(CultureInfoHelper::LocaleToSystemLanguage(c.locale, SystemLanguage::Afrikaans), c.expected)
			<< c.locale;
	}
	EXPECT_EQ(CultureInfoHelper::LocaleToSystemLanguage("xx_XX", SystemLanguage::English), SystemLanguage::English);
}

TEST(CultureInfoHelper, MonthNamesByLanguageName)
{
	struct Case
	{
		int month;
		std::string lang;
		bool abbreviated;
		std::optional<std::string> expected;
	};
	const Case cases[] = {
		{1, "English", false, "January"},
		{12, "English", true, "Dec"},
		{1, "en-GB", false, "January"},                              // a culture name
		{3, "Russian", false, "\xD0\xBC\xD0\xB0\xD1\x80\xD1\x82"},   // "март", the stand-alone form
		{1, "Hugarian", false, "janu\xC3\xA1r"},                     // special name: hu-HU
		{1, "Hungarian", false, "janu\xC3\xA1r"},                    // by English name
		{1, "ChineseSimplified", false, "\xE4\xB8\x80\xE6\x9C\x88"}, // "一月"
		{1, "Klingon", false, std::nullopt},
		{0, "English", false, std::nullopt},
		{13, "English", false, std::nullopt},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(CultureInfoHelper::GetMonthName(c.month, c.lang, c.abbreviated), c.expected)
			<< c.lang << " " << c.month;
	}
}

} // namespace
