/*
 * Holds a table of texts by key and locale and answers lookups in the current locale. Rows are
 * loaded from a JSON file and turned into a map per key, whose locale names also form the language
 * list. That list must be filled before a locale is chosen, since the choice accepts a saved or
 * device locale just when the table has it. A change of locale is stored in the preferences and
 * then announced to listeners.
 */
#include "shared_logic/engine/definitions/LocalizationData.h"

#include "libs/utils/CultureInfoHelper.h"
#include "platform/core/Log.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/modules/records/DefsParser.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace TavrikLib::Localization
{
namespace
{
using SharedLogic::Defs::LocalizationDef;

// Default handed to the preferences, so that a locale that was never saved can be told from a
// saved one.
constexpr std::string_view NotSet = "IsNotSet";
constexpr std::array<std::string_view, 4> AsianLocales = {"ja_JP", "zh_TW", "zh_CN", "ko_KR"};
} // namespace

LocalizationData::LocalizationData(platform::core::Preferences& preferencesStore,
                                   platform::core::SystemLanguage language)
	: preferences(preferencesStore)
	, deviceLanguage(language)
{
}

std::vector<LocalizationDef> LocalizationData::LoadRows(const std::filesystem::path& file)
{
	const std::optional<std::string> text = platform::runtime::ReadAllText(file);
	if (!text)
	{
		throw ServerShared::DefsFormatError("cannot read localisation table " + file.string());
	}
	std::vector<LocalizationDef> rows;
	try
	{
		ServerShared::DefsParser::PopulateObject(*text, rows);
	}
	catch (const ServerShared::DefsFormatError& error)
	{
		// Thrown again with the file path in front, so the message tells which table failed.
		throw ServerShared::DefsFormatError(file.string() + ": " + error.what());
	}
	return rows;
}

void LocalizationData::ProcessDefinitions(const std::vector<LocalizationDef>& defs)
{
	for (const LocalizationDef& row : defs)
	{
		// Walks the record's field layout and files each column except Id under its own name, so a
		// locale column added to that layout becomes a language without a change here.
		platform::runtime::OrderedMap<std::string, std::string> texts;
		std::apply([&](const auto&... key)
		           { ((key.Name != "Id" ? void(texts.Set(std::string(key.Name), row.*key.Pointer)) : void()), ...); },
		           Wire::LayoutOf<LocalizationDef>);
		// A later row with the same Id replaces the texts of the earlier one.
		data.Set(row.Id, std::move(texts));
	}
	// The languages are the locale columns of the first key (every key has the same columns).
	if (data.Count() > 0)
	{
		for (const auto& [locale, text] : data.EntryAt(0).Value())
		{
			languages.push_back(locale);
		}
	}
}

void LocalizationData::SetCurrentLocale(std::string_view locale)
{
	// Returning here also skips the write to the preferences and the event.
	if (locale == currentLocale)
	{
		return;
	}
	currentLocale = std::string(locale);
	preferences.SetString(LocalePreferenceKey, currentLocale);
	preferences.Save();
	isAsian = std::find(AsianLocales.begin(), AsianLocales.end(), locale) != AsianLocales.end();
	// Raised last, so listeners that fetch texts in response already get the new locale.
	OnChangeLocale.Raise();
}

platform::core::SystemLanguage LocalizationData::CurrentLanguage() const
{
	return Utils::Sources::CultureInfoHelper::LocaleToSystemLanguage(currentLocale,
	                                                                 platform::core::SystemLanguage::English);
}

std::string LocalizationData::Get(std::string_view key) const
{
	if (key.empty())
	{
		return std::string(key);
	}
	const auto* texts = data.Find(std::string(key));
	if (texts == nullptr)
	{
		return std::string(key);
	}
	// A known key can still lack the current locale; the key then stands in for the text, as it
	// does for an unknown key.
	const std::string* text = texts->Find(currentLocale);
	return text != nullptr ? *text : std::string(key);
}

std::string LocalizationData::Format(std::string_view key, std::span<const platform::runtime::FormatArg> args) const
{
	std::string text = Get(key);
	// Returning before formatting keeps a missing text from throwing over braces in its key or
	// over arguments it has no place for.
	if (text == key)
	{
		return text;
	}
	return platform::runtime::FormatListStrict(text, args);
}

std::vector<std::string> LocalizationData::Keys() const
{
	std::vector<std::string> keys;
	keys.reserve(data.Count());
	for (const auto& [key, texts] : data)
	{
		keys.push_back(key);
	}
	return keys;
}

std::optional<std::string> LocalizationData::SavedLocale() const
{
	std::string saved = preferences.GetString(LocalePreferenceKey, NotSet);
	// A saved locale that the table does not have is treated as no choice, so selection moves on
	// to the device language.
	if (saved == NotSet || !HasLanguage(saved))
	{
		return std::nullopt;
	}
	return saved;
}

bool LocalizationData::HasLanguage(std::string_view locale) const
{
	return std::find(languages.begin(), languages.end(), locale) != languages.end();
}

// Tries the saved locale, then the device language, then DefaultLanguage. A French device gets
// fr_FR if the table has that column and DefaultLanguage if not; a language without a case leaves
// deviceLocale empty and ends at the default too.
void LocalizationData::ChooseCurrentLocale()
{
	if (std::optional<std::string> saved = SavedLocale())
	{
		SetCurrentLocale(*saved);
		return;
	}
	std::string_view deviceLocale;
	switch (deviceLanguage)
	{
		case platform::core::SystemLanguage::French:
			deviceLocale = "fr_FR";
			break;
		case platform::core::SystemLanguage::Indonesian:
			deviceLocale = "id_ID";
			break;
		case platform::core::SystemLanguage::Russian:
			deviceLocale = "ru_RU";
			break;
		default:
			break;
	}
	SetCurrentLocale(!deviceLocale.empty() && HasLanguage(deviceLocale) ? deviceLocale : DefaultLanguage);
}

// A French device gets DefaultLanguage here even when the table has fr_FR, unlike in the base
// class.
void ZarnokLocalizationData::ChooseCurrentLocale()
{
	// The device's language alone: the saved choice is written by the setter but never read here.
	const bool russian = DeviceLanguage() == platform::core::SystemLanguage::Russian && HasLanguage("ru_RU");
	SetCurrentLocale(russian ? "ru_RU" : DefaultLanguage);
}

} // namespace TavrikLib::Localization
