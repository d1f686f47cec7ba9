#pragma once

#include "platform/runtime/Enum.h"

#include <concepts>
#include <string>

namespace Zarnok
{

/// The device-local settings; each is stored under its member name.
enum class SettingType
{
	AimAssistDebug = 0,
	AimAssistDebugIntensity = 1,
	SpreadDebugCof = 2,
	TurnToMoveDirDelay = 3,
	TurnToMoveDirAfterSnapDelay = 4,
	SelectedCameraPreset = 5,
};
ZARNOK_DESCRIBE_ENUM(SettingType, AimAssistDebug, AimAssistDebugIntensity, SpreadDebugCof, TurnToMoveDirDelay,
                     TurnToMoveDirAfterSnapDelay, SelectedCameraPreset);

/// The value types a setting can hold.
template <class T>
concept SettingValue =
	std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, std::string>;

/// Sent on the signal bus after a setting of value type T was written. Each T is its own signal: a subscriber
/// hears every setting of its type and filters by SettingType.
template <SettingValue T>
struct SettingChangedSignal
{
	SettingChangedSignal(Zarnok::SettingType settingType, T value) : SettingType(settingType), Value(std::move(value))
	{
	}

	Zarnok::SettingType SettingType;
	T Value;
};

} // namespace Zarnok
