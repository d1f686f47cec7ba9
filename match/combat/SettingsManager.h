#pragma once

#include "match/combat/ISettingsManager.h"

#include <memory>
#include <string_view>

namespace Kuv::SignalBus
{
class SignalBus;
}

namespace Zarnok
{

class IDefaultSettingsSetter;

/// The settings in the engine's local preferences (platform::core::Preferences::Current), each under its
/// SettingType member name: floats, ints and texts as entries of their type, a bool as the int 1 or 0 (read as
/// true exactly when the int is 1). Every write fires SettingChangedSignal<T> on the signal bus, synchronously.
class SettingsManager final : public ISettingsManager
{
public:
	/// The int entry that marks the first-run values as written.
	static constexpr std::string_view DefaultSettingsSetKey = "DefaultSettingsSet";

	/// Shares the bus (required: D::Assert) with the root container. On the first run (no "DefaultSettingsSet" key)
	/// with a defaultSettings writer, runs it, stores "DefaultSettingsSet" = 1 and saves the preferences.
	SettingsManager(std::shared_ptr<Kuv::SignalBus::SignalBus> signalBus,
	                std::shared_ptr<IDefaultSettingsSetter> defaultSettings);

	bool HasSetting(SettingType setting) const override;
	bool SaveSettings() override;

protected:
	void ReadSetting(SettingType setting, Value& value) const override;
	void WriteSetting(SettingType setting, const Value& value) override;

private:
	std::shared_ptr<Kuv::SignalBus::SignalBus> signalBus;
	std::shared_ptr<IDefaultSettingsSetter> defaultSettings;
};

} // namespace Zarnok
