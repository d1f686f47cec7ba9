#pragma once

#include "match/combat/SettingType.h"

#include <string>
#include <utility>
#include <variant>

namespace Zarnok
{

/// The device-local settings service. Main thread only.
class ISettingsManager
{
public:
	using Value = std::variant<bool, int, float, std::string>;

	virtual ~ISettingsManager() = default;

	/// The stored value of setting; 0, false or empty when it was never written or holds another type.
	template <SettingValue T>
	T GetSetting(SettingType setting) const
	{
		Value value{std::in_place_type<T>};
		ReadSetting(setting, value);
		return std::get<T>(std::move(value));
	}
	/// Stores value (in memory until SaveSettings), then fires SettingChangedSignal<T>(setting, value).
	template <SettingValue T>
	void SetSetting(SettingType setting, T value)
	{
		WriteSetting(setting, Value(std::in_place_type<T>, std::move(value)));
	}
	/// Whether anything is stored under setting.
	virtual bool HasSetting(SettingType setting) const = 0;
	/// Writes the settings to disk; false (logged) when they could not be written, the values staying in memory.
	virtual bool SaveSettings() = 0;

protected:
	/// Replaces value (whose alternative names the type to read) with the stored one, or that type's zero.
	virtual void ReadSetting(SettingType setting, Value& value) const = 0;
	/// Stores value and fires the signal of its type.
	virtual void WriteSetting(SettingType setting, const Value& value) = 0;
};

} // namespace Zarnok
