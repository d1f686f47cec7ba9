#pragma once

namespace Zarnok
{

class ISettingsManager;

/// Writes the first-run values of the settings.
class IDefaultSettingsSetter
{
public:
	virtual ~IDefaultSettingsSetter() = default;
	virtual void SetDefaultSettings(ISettingsManager& settingsManager) = 0;
};

/// The game's first-run values: SpreadDebugCof 1, TurnToMoveDirDelay 0.7 and TurnToMoveDirAfterSnapDelay 2 (seconds),
/// written in this order.
class DefaultSettingsSetter : public IDefaultSettingsSetter
{
public:
	void SetDefaultSettings(ISettingsManager& settingsManager) override;
};

} // namespace Zarnok
