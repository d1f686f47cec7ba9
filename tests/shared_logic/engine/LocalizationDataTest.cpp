/*
 * Tests text lookup by key and locale, and the choice of the starting locale. A small table with
 * deliberate oddities is turned into data by Create, which also receives the preferences and the
 * device language. Create picks a locale and stores it in those preferences; Get and FormatWith
 * then read the column of the current locale. ZarnokLocalizationData and its base LocalizationData
 * differ in whether a saved choice counts at the start. The last test applies the same calls to
 * the shipped table.
 */
#include "shared_logic/engine/definitions/LocalizationData.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeErrors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace
{
using platform::core::SystemLanguage;
using TavrikLib::Localization::LocalizationData;
using TavrikLib::Localization::ZarnokLocalizationData;
using TavrikLib::SharedLogic::Defs::LocalizationDef;

// Columns without a parameter, such as ja_JP, stay empty, which lets a test tell an empty text
// from a missing key.
LocalizationDef Row(std::string id, std::string en, std::string ru = "", std::string fr = "")
{
	LocalizationDef row;
	row.Id = std::move(id);
	row.en_US = std::move(en);
	row.ru_RU = std::move(ru);
	row.fr_FR = std::move(fr);
	return row;
}

// The rows include a key given twice, a text equal to its key, an empty English text, and a
// placeholder {5} that a call with one argument cannot fill.
std::vector<LocalizationDef> Table()
{
	return {Row("Hello", "Hello", "Privet", "Salut"),
	        Row("Count", "{0} of {1}", "{0} iz {1}", "{0} sur {1}"),
	        Row("Same", "Same"),
	        Row("Blank", "", "x"),
	        Row("Broken", "{0} and {5}"),
	        Row("Hello", "Hi", "Zdravstvuj")};
}

class LocalizationDataTest : public testing::Test
{
protected:
	// Objects made within one test share the fixture's preferences, so a later one can see the
	// locale stored by an earlier one.
	template <class T = ZarnokLocalizationData>
	std::unique_ptr<T> Make(SystemLanguage device)
	{
		return LocalizationData::Create<T>(Table(), preferences, device);
	}

	platform::core::Preferences preferences;
};

TEST_F(LocalizationDataTest, GetFallsBackToTheKeyAndKeepsEmptyTexts)
{
	const auto data = Make(SystemLanguage::English);
	EXPECT_EQ(data->CurrentLocale(), "en_US");
	EXPECT_EQ(data->Get("Hello"), "Hi") << "the later row with the same key wins";
	EXPECT_EQ(data->Get("Missing/Key"), "Missing/Key");
	EXPECT_EQ(data->Get(""), "");
	EXPECT_EQ(data->Get("Blank"), "");
	// The repeated key is listed once and keeps the place of its first row, although its text
	// comes from the last.
	EXPECT_EQ(data->Keys(), (std::vector<std::string>{"Hello", "Count", "Same", "Blank", "Broken"}));
	EXPECT_EQ(data->Languages(),
	          (std::vector<std::string>{"en_US", "ru_RU", "fr_FR", "it_IT", "de_DE", "es_ES", "es_MX", "ja_JP", "ko_KR",
	                                    "pt_PT", "pt_BR", "zh_CN", "zh_TW", "id_ID", "pl_PL", "th_TH", "tr_TR", "vi_VN",
	                                    "ar_AE"}))
		<< "every locale column, in column order";
}

TEST_F(LocalizationDataTest, FormatReplacesPlaceholdersAndRaisesTheFormattersError)
{
	const auto data = Make(SystemLanguage::English);
	EXPECT_EQ(data->FormatWith("Count", 2, 5), "2 of 5");
	EXPECT_EQ(data->FormatWith("Same", 1), "Same") << "a text equal to its key is not formatted";
	// The key is missing, so Get gives back the key itself, and its {0} stays unfilled.
	EXPECT_EQ(data->FormatWith("Missing {0}", 1), "Missing {0}");
	EXPECT_THROW(data->FormatWith("Broken", 1), platform::runtime::FormatError);
}

TEST_F(LocalizationDataTest, SettingTheLocaleSavesRaisesOnceAndTracksAsianLocales)
{
	const auto data = Make(SystemLanguage::English);
	int raised = 0;
	data->OnChangeLocale.AddCallable([&raised] { ++raised; });
	// The count is taken after creation, which stores the starting locale, so the check below
	// measures just the two calls that follow.
	const std::size_t saves = preferences.SaveCount();
	data->SetCurrentLocale("ja_JP");
	// Setting the locale already in use neither saves nor raises the event, so both counts go up
	// by one, not two.
	data->SetCurrentLocale("ja_JP");
	EXPECT_EQ(raised, 1);
	EXPECT_EQ(preferences.SaveCount(), saves + 1);
	EXPECT_EQ(preferences.GetString("CurrentLocale", ""), "ja_JP");
	EXPECT_TRUE(data->IsAsian());
	EXPECT_EQ(data->Get("Hello"), "") << "the row's empty ja_JP text, not the key";
	data->SetCurrentLocale("ru_RU");
	EXPECT_FALSE(data->IsAsian());
	EXPECT_EQ(data->Get("Hello"), "Zdravstvuj");
	EXPECT_EQ(data->CurrentLanguage(), SystemLanguage::Russian);
}

TEST_F(LocalizationDataTest, StartingLocaleFollowsTheDeviceInTheGameAndTheSavedChoiceInTheBase)
{
	EXPECT_EQ(Make(SystemLanguage::Russian)->CurrentLocale(), "ru_RU");
	EXPECT_EQ(preferences.GetString("CurrentLocale", ""), "ru_RU") << "the choice is still saved";
	// ru_RU is stored at this point and the table has French texts, yet a French device starts in
	// English.
	EXPECT_EQ(Make(SystemLanguage::French)->CurrentLocale(), "en_US") << "the game's rule ignores the saved choice";
	// The stored choice has to go first, because the base class would follow it instead of the
	// French device.
	preferences.DeleteAll();
	EXPECT_EQ(Make<LocalizationData>(SystemLanguage::French)->CurrentLocale(), "fr_FR") << "the base rule";
	preferences.SetString("CurrentLocale", "ru_RU");
	EXPECT_EQ(Make<LocalizationData>(SystemLanguage::English)->CurrentLocale(), "ru_RU")
		<< "the base rule keeps the saved choice";
	EXPECT_EQ(Make(SystemLanguage::English)->CurrentLocale(), "en_US") << "the game's rule does not";
	// A stored locale that is not among the table's columns is not used.
	preferences.SetString("CurrentLocale", "xx_XX");
	EXPECT_EQ(Make<LocalizationData>(SystemLanguage::English)->CurrentLocale(), "en_US");
}

TEST_F(LocalizationDataTest, AnEmptyTableStartsInEnglish)
{
	const auto data = LocalizationData::Create<ZarnokLocalizationData>({}, preferences, SystemLanguage::Russian);
	EXPECT_EQ(data->CurrentLocale(), "en_US");
	// With no rows a lookup returns the key, and a Russian device still starts in English because
	// the table offers no locales.
	EXPECT_EQ(data->Get("Hello"), "Hello");
}

TEST(ShippedLocalization, HasEnglishTextsForTheGameKeys)
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	const auto rows = LocalizationData::LoadRows(std::filesystem::path(root != nullptr ? root : ".") /
	                                             "data/Localization/Localization.json");
	platform::core::Preferences preferences;
	const auto data = LocalizationData::Create<ZarnokLocalizationData>(rows, preferences, SystemLanguage::English);
	for (const char* key :
	     {"Common/Ok", "Shop/Medicine/MaxAidKitAmount", "Products/Product_AidKit", "Map/Tutorial_Name",
	      "Items/Supply_AidKit", "ItemType/MonsterPart/Plural", "DailyQuests/Extraction_Specific", "Craft/Crafted"})
	{
		// Get returns the key itself when the row is missing, so a result different from the key
		// proves that a text exists.
		EXPECT_NE(data->Get(key), key) << key;
	}
	EXPECT_EQ(data->FormatWith("Shop/Count", 3), "Owned: 3");
	EXPECT_EQ(data->Languages().size(), 19u);

	// A key given twice shows only one of its texts: every key is given once.
	std::set<std::string> keys;
	for (const auto& row : rows)
	{
		// The rows are checked directly because a lookup hides repeats by letting the later row
		// win.
		EXPECT_TRUE(keys.insert(row.Id).second) << "key given twice: " << row.Id;
	}
}

} // namespace
