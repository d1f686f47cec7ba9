#pragma once

#include "platform/core/Preferences.h"
#include "platform/runtime/OrderedMap.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/engine/definitions/LocalizationDef.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib::Localization
{

/// The localisation table as a lookup from key and locale to text. Create it with Create<T>, which builds the
/// lookup and then lets the concrete class choose the starting locale.
class LocalizationData : public ILocalization
{
public:
	/// Locale used when no other applies.
	static constexpr std::string_view DefaultLanguage = "en_US";
	/// Preference key of the chosen locale.
	static constexpr std::string_view LocalePreferenceKey = "CurrentLocale";

	/// A ready service of type T: the rows are read (a later row with the same key replaces an earlier one, the
	/// key keeping its first place), then T's ChooseCurrentLocale runs. `preferences` and its save outlive it.
	template <class T>
	static std::unique_ptr<T> Create(std::vector<SharedLogic::Defs::LocalizationDef> defs,
	                                 platform::core::Preferences& preferences,
	                                 platform::core::SystemLanguage deviceLanguage)
	{
		std::unique_ptr<T> data(new T(preferences, deviceLanguage));
		data->ProcessDefinitions(defs);
		data->ChooseCurrentLocale();
		return data;
	}

	/// The rows of a localisation page file (a JSON array of rows). Throws ServerShared::DefsFormatError naming the
	/// file when it cannot be read or parsed.
	static std::vector<SharedLogic::Defs::LocalizationDef> LoadRows(const std::filesystem::path& file);

	const std::string& CurrentLocale() const override { return currentLocale; }
	/// Stores the locale, saves it under "CurrentLocale", updates IsAsian and raises OnChangeLocale, unless it is
	/// already the current one.
	void SetCurrentLocale(std::string_view locale) override;
	platform::core::SystemLanguage CurrentLanguage() const override;
	/// The locale columns of the table's first key, in column order (the 19 locales of LocalizationDef); empty for
	/// an empty table.
	const std::vector<std::string>& Languages() const override { return languages; }
	std::string Get(std::string_view key) const override;
	std::string Format(std::string_view key, std::span<const platform::runtime::FormatArg> args) const override;

	/// Every key in the order first added.
	std::vector<std::string> Keys() const;
	/// True while the current locale is Japanese, Chinese or Korean.
	bool IsAsian() const { return isAsian; }

protected:
	LocalizationData(platform::core::Preferences& preferences, platform::core::SystemLanguage deviceLanguage);

	/// Sets the starting locale: the saved one when it is a column of the table; otherwise French, Indonesian or
	/// Russian devices get their locale when the table has it; otherwise DefaultLanguage.
	virtual void ChooseCurrentLocale();

	/// The saved locale when it is one of Languages().
	std::optional<std::string> SavedLocale() const;
	/// True when `locale` is one of Languages().
	bool HasLanguage(std::string_view locale) const;
	platform::core::SystemLanguage DeviceLanguage() const { return deviceLanguage; }

private:
	void ProcessDefinitions(const std::vector<SharedLogic::Defs::LocalizationDef>& defs);

	platform::core::Preferences& preferences;
	platform::core::SystemLanguage deviceLanguage;
	platform::runtime::OrderedMap<std::string, platform::runtime::OrderedMap<std::string, std::string>> data;
	std::vector<std::string> languages;
	std::string currentLocale;
	bool isAsian = false;
};

/// The game's localisation: each start follows the device's language alone, ru_RU on Russian devices (when the table
/// has it) and en_US everywhere else; the saved choice is not read.
class ZarnokLocalizationData : public LocalizationData
{
protected:
	friend class LocalizationData;
	using LocalizationData::LocalizationData;

	void ChooseCurrentLocale() override;
};

} // namespace TavrikLib::Localization
