#pragma once

#include "libs/utils/Event.h"
#include "platform/core/SystemLanguage.h"
#include "platform/runtime/Format.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib::Localization
{

/// Texts by key in the current locale.
class ILocalization
{
public:
	virtual ~ILocalization() = default;

	/// Raised after the current locale changed.
	Event<> OnChangeLocale;

	/// The current locale ("en_US").
	virtual const std::string& CurrentLocale() const = 0;
	/// Changes the locale; setting the current one again does nothing.
	virtual void SetCurrentLocale(std::string_view locale) = 0;
	/// The device language of the current locale (English when it maps to none).
	virtual platform::core::SystemLanguage CurrentLanguage() const = 0;
	/// The locale names of the table, in column order.
	virtual const std::vector<std::string>& Languages() const = 0;
	/// The text of `key` in the current locale; the key itself when the key or its text is missing.
	virtual std::string Get(std::string_view key) const = 0;
	/// Get(key) with its {0}, {1}, ... placeholders replaced by `args`; the key unformatted when the text is the key
	/// itself. Throws platform::runtime::FormatError when the text's placeholders do not match the arguments.
	virtual std::string Format(std::string_view key, std::span<const platform::runtime::FormatArg> args) const = 0;

	/// Format with the arguments listed, e.g. FormatWith("Shop/Count", owned).
	template <class... Args>
	std::string FormatWith(std::string_view key, const Args&... args) const
	{
		const std::array<platform::runtime::FormatArg, sizeof...(Args)> list = {platform::runtime::FormatArg(args)...};
		return Format(key, list);
	}
};

} // namespace TavrikLib::Localization
