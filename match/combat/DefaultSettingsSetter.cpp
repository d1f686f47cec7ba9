/*
 * Passes three fixed float values to the settings manager it is given and keeps no state between
 * calls.
 */
#include "match/combat/DefaultSettingsSetter.h"

#include "match/combat/ISettingsManager.h"

namespace Zarnok
{

void DefaultSettingsSetter::SetDefaultSettings(ISettingsManager& settingsManager)
{
	settingsManager.SetSetting<float>(SettingType::SpreadDebugCof, 1.0f);
	settingsManager.SetSetting<float>(SettingType::TurnToMoveDirDelay, 0.7f);
	settingsManager.SetSetting<float>(SettingType::TurnToMoveDirAfterSnapDelay, 2.0f);
}

} // namespace Zarnok
