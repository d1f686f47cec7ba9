/*
 * Serves the noise design values from two sources: a lookup map built by Initialize and the
 * configured list itself. Get reads the map, so it throws for every type until Initialize has
 * filled it, while Find and GetDefault search the list and need no preparation. The map holds
 * copies, so a change to the list reaches Get only after the next Initialize. RegisterTypes
 * describes the record and the container to the document system.
 */
#include "match/ai/noise/NoiseSettings.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace Zarnok
{

void NoiseSettingsContainer::Initialize()
{
	// Cleared first so that types since removed from the list do not survive a rebuild.
	settingsDict.clear();
	for (const NoiseSettings& entry : settingsList)
	{
		settingsDict[entry.type] = entry;
	}
}

const NoiseSettings& NoiseSettingsContainer::Get(NoiseType type) const
{
	const auto found = settingsDict.find(type);
	if (found == settingsDict.end())
	{
		throw std::out_of_range("No noise settings of type " + std::to_string(static_cast<std::uint32_t>(type)));
	}
	return found->second;
}

const NoiseSettings* NoiseSettingsContainer::Find(NoiseType type) const
{
	const auto found = std::find_if(settingsList.begin(), settingsList.end(),
	                                [type](const NoiseSettings& entry) { return entry.type == type; });
	if (found != settingsList.end())
	{
		// Points into settingsList, so the pointer lasts only until that vector is modified.
		return &*found;
	}
	platform::core::Log::Warning("NoiseSettingsContainer: no settings of type " +
	                             std::to_string(static_cast<std::uint32_t>(type)) + "; the default is used");
	// When Default itself is the missing type, this second search fails too and the caller gets
	// nullptr.
	return GetDefault();
}

const NoiseSettings* NoiseSettingsContainer::GetDefault() const
{
	const auto found = std::find_if(settingsList.begin(), settingsList.end(),
	                                [](const NoiseSettings& entry) { return entry.type == NoiseType::Default; });
	return found != settingsList.end() ? &*found : nullptr;
}

void NoiseSettingsContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	if (platform::runtime::TypeRegistry::Of<NoiseSettingsContainer>() != nullptr)
	{
		return;
	}
	// The record is registered ahead of the container whose settingsList holds it.
	DocumentTypes::RegisterRecord<NoiseSettings>("NoiseSettings", "Zarnok.NoiseSettings")
		.Field("type", &NoiseSettings::type)
		.Field("color", &NoiseSettings::color)
		.Field("iconSprite", &NoiseSettings::iconSprite)
		.Field("range", &NoiseSettings::range)
		.Field("markerRange", &NoiseSettings::markerRange)
		.Field("markerLifespan", &NoiseSettings::markerLifespan)
		.Field("soundId", &NoiseSettings::soundId);
	DocumentTypes::RegisterConfigAsset<NoiseSettingsContainer>("NoiseSettingsContainer",
	                                                           "Zarnok.NoiseSettingsContainer")
		.Field("trapTriggerSpeed", &NoiseSettingsContainer::trapTriggerSpeed)
		.Field("footstepsCollisionMask", &NoiseSettingsContainer::footstepsCollisionMask)
		.Field("footstepsCollisionRadius", &NoiseSettingsContainer::footstepsCollisionRadius)
		.Field("footstepsRange", &NoiseSettingsContainer::footstepsRange)
		.Field("footstepsSpeedCurve", &NoiseSettingsContainer::footstepsSpeedCurve)
		.Field("settingsList", &NoiseSettingsContainer::settingsList);
}

} // namespace Zarnok
