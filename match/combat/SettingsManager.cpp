/*
 * Maps typed settings onto the engine's preferences store and keeps no copy of its own, so a read
 * always sees what the store holds at that moment. The template calls of the interface arrive here
 * as a variant whose active alternative selects the entry type to read or write. Writes store
 * first and then announce the change on the bus, while reaching the disk is left to SaveSettings,
 * apart from the first-run defaults, which the constructor saves itself.
 */
#include "match/combat/SettingsManager.h"

#include "libs/utils/D.h"
#include "match/combat/DefaultSettingsSetter.h"
#include "platform/core/Preferences.h"
#include "shell/core/SignalBus.h"

#include <string>
#include <type_traits>

namespace Zarnok
{

namespace
{

// The member name is the storage key, so renaming a SettingType member orphans the value already
// stored on a device.
std::string KeyOf(SettingType setting)
{
	return platform::runtime::EnumToString(setting);
}

} // namespace

SettingsManager::SettingsManager(std::shared_ptr<Kuv::SignalBus::SignalBus> bus,
                                 std::shared_ptr<IDefaultSettingsSetter> defaults)
	: signalBus(std::move(bus))
	, defaultSettings(std::move(defaults))
{
	// Checked before the defaults run, because writing them goes through WriteSetting, which fires
	// on the bus.
	D::Assert(signalBus != nullptr, "SettingsManager needs the signal bus");
	platform::core::Preferences& preferences = platform::core::Preferences::Current();
	if (defaultSettings != nullptr && !preferences.HasKey(DefaultSettingsSetKey))
	{
		defaultSettings->SetDefaultSettings(*this);
		// Marked after the defaults are written, so a run that ends inside SetDefaultSettings
		// leaves no marker and the defaults are written again next time.
		preferences.SetInt(DefaultSettingsSetKey, 1);
		preferences.Save();
	}
}

bool SettingsManager::HasSetting(SettingType setting) const
{
	return platform::core::Preferences::Current().HasKey(KeyOf(setting));
}

bool SettingsManager::SaveSettings()
{
	return platform::core::Preferences::Current().Save();
}

void SettingsManager::ReadSetting(SettingType setting, Value& value) const
{
	const platform::core::Preferences& preferences = platform::core::Preferences::Current();
	const std::string key = KeyOf(setting);
	// typed refers into value, so assigning to it keeps the active alternative that GetSetting
	// extracts afterwards.
	std::visit(
		[&](auto& typed)
		{
			using T = std::decay_t<decltype(typed)>;
			if constexpr (std::is_same_v<T, bool>)
			{
				typed = preferences.GetInt(key, 0) == 1;
			}
			else if constexpr (std::is_same_v<T, int>)
			{
				typed = preferences.GetInt(key, 0);
			}
			else if constexpr (std::is_same_v<T, float>)
			{
				typed = preferences.GetFloat(key, 0.0f);
			}
			else
			{
				typed = preferences.GetString(key, "");
			}
		},
		value);
}

void SettingsManager::WriteSetting(SettingType setting, const Value& value)
{
	platform::core::Preferences& preferences = platform::core::Preferences::Current();
	const std::string key = KeyOf(setting);
	std::visit(
		[&](const auto& typed)
		{
			using T = std::decay_t<decltype(typed)>;
			if constexpr (std::is_same_v<T, bool>)
			{
				preferences.SetInt(key, typed ? 1 : 0);
			}
			else if constexpr (std::is_same_v<T, int>)
			{
				preferences.SetInt(key, typed);
			}
			else if constexpr (std::is_same_v<T, float>)
			{
				preferences.SetFloat(key, typed);
			}
			else
			{
				preferences.SetString(key, typed);
			}
			// Fired after the store is updated, so a subscriber that reads the setting back gets
			// the new value.
			signalBus->FireSignal(SettingChangedSignal<T>(setting, typed));
		},
		value);
}

} // namespace Zarnok
