/*
 * Checks how locale text and environment values are turned into a language, and that the numeric
 * values and names of the languages stay fixed. The first two tests run tables of inputs through
 * the conversion functions, and the third pins single enum values.
 */
#include "platform/core/SystemLanguage.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform::core
{
namespace
{

TEST(SystemLanguage, LocaleTextMapsToLanguage)
{
	// The language part decides, with upper and lower case treated alike and "_" or "-" as
	// separator; an encoding after "." and a modifier after "@" don't change the result. Chinese
	// also looks at script and region, and the script wins: "zh-Hant-CN" is traditional despite
	// the region CN. The language part must match as a whole, so "english" is unknown although it
	// begins with "en".
	const struct
	{
		const char* locale;
		SystemLanguage language;
	} table[] = {
		{"en_US.UTF-8", SystemLanguage::English},
		{"en", SystemLanguage::English},
		{"ru_RU.UTF-8", SystemLanguage::Russian},
		{"fr_CA", SystemLanguage::French},
		{"fr-FR", SystemLanguage::French},
		{"id_ID", SystemLanguage::Indonesian},
		{"in_ID", SystemLanguage::Indonesian},
		{"pt_BR.utf8", SystemLanguage::Portuguese},
		{"de_DE@euro", SystemLanguage::German},
		{"he_IL", SystemLanguage::Hebrew},
		{"nb_NO", SystemLanguage::Norwegian},
		{"sr_RS@latin", SystemLanguage::SerboCroatian},
		{"hr_HR", SystemLanguage::SerboCroatian},
		{"uk_UA", SystemLanguage::Ukrainian},
		{"VI_vn", SystemLanguage::Vietnamese},
		{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
		{"zh_SG", SystemLanguage::ChineseSimplified},
		{"zh-Hans", SystemLanguage::ChineseSimplified},
		{"zh_TW", SystemLanguage::ChineseTraditional},
		{"zh-Hant-CN", SystemLanguage::ChineseTraditional},
		{"zh_HK.Big5", SystemLanguage::ChineseTraditional},
		{"zh", SystemLanguage::Chinese},
		{"C", SystemLanguage::English},
		{"C.UTF-8", SystemLanguage::English},
		{"POSIX", SystemLanguage::English},
		{"", SystemLanguage::Unknown},
		{"xx_YY", SystemLanguage::Unknown},
		{"english", SystemLanguage::Unknown},
		{"_US", SystemLanguage::Unknown},
	};
	for (const auto& row : table)
	{
		EXPECT_EQ(SystemLanguageFromLocale(row.locale), row.language)
			<< row.locale << " gave " << SystemLanguageName(SystemLanguageFromLocale(row.locale));
	}
}

TEST(SystemLanguage, EnvironmentFollowsPosixPrecedence)
{
	using Text = std::optional<std::string_view>;
	// The first value that is set decides, in the order of the columns. Empty text counts as not
	// set, so the third row reaches German. A set but unrecognised value ends the search: "xx"
	// gives Unknown and the English value after it is not consulted.
	const struct
	{
		Text lcAll;
		Text lcMessages;
		Text lang;
		SystemLanguage language;
	} table[] = {
		{"ru_RU", "fr_FR", "de_DE", SystemLanguage::Russian},
		{std::nullopt, "fr_FR", "de_DE", SystemLanguage::French},
		{"", "", "de_DE", SystemLanguage::German},
		{std::nullopt, std::nullopt, std::nullopt, SystemLanguage::Unknown},
		{std::nullopt, "xx", "en_US", SystemLanguage::Unknown},
	};
	for (const auto& row : table)
	{
		EXPECT_EQ(SystemLanguageFromEnvironment(row.lcAll, row.lcMessages, row.lang), row.language)
			<< SystemLanguageName(row.language);
	}
}

TEST(SystemLanguage, StoredValuesAndNamesKeepTheirOrder)
{
	// The numbers are written out because inserting or reordering a language would shift those
	// after it and change the meaning of values already stored.
	EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
	EXPECT_EQ(static_cast<int>(SystemLanguage::Hungarian), 18);
	EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
	EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
	EXPECT_EQ(SystemLanguageName(SystemLanguage::Afrikaans), "Afrikaans");
	EXPECT_EQ(SystemLanguageName(SystemLanguage::Indonesian), "Indonesian");
	EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
	EXPECT_EQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
	// A number outside the enum must still give a usable name, so code that prints a stored value
	// needs no range check first.
	EXPECT_EQ(SystemLanguageName(static_cast<SystemLanguage>(99)), "Unknown");
}

} // namespace
} // namespace platform::core
