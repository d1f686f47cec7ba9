/*
 * Looks up a monster's framing by a linear search of the asset's list, and describes the asset to
 * the document system. GetSettings returns copies, so callers hold nothing that points into the
 * list.
 */
#include "ui/meta/bestiary/MonsterPreviewSettingsConfig.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>

namespace Zarnok::UI
{

MonsterPreviewSettings MonsterPreviewSettingsConfig::GetSettings(std::string_view monsterId) const
{
	const auto found = std::ranges::find_if(_MonsterSettingsList, [monsterId](const MonsterPreviewSettings& entry)
	                                        { return entry.unitId == monsterId; });
	// A miss gives an entry whose unitId is empty, not monsterId, so don't take the result's id
	// for the one asked for.
	return found != _MonsterSettingsList.end() ? *found : MonsterPreviewSettings{};
}

void MonsterPreviewSettingsConfig::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// The asset's own registration stands for all three types: it is made last, and finding it
	// here means the two records were registered too.
	if (platform::runtime::TypeRegistry::Of<MonsterPreviewSettingsConfig>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterRecord<PreviewSettings>("PreviewSettings", "Zarnok.UI.PreviewSettings")
		.Field("targetPointOffset", &PreviewSettings::targetPointOffset)
		.Field("objectRotation", &PreviewSettings::objectRotation)
		.Field("cameraTiltAngle", &PreviewSettings::cameraTiltAngle)
		.Field("cameraDistance", &PreviewSettings::cameraDistance)
		.Field("cameraRotationAngle", &PreviewSettings::cameraRotationAngle)
		.Field("backgroundColor", &PreviewSettings::backgroundColor)
		.Field("ambientLight", &PreviewSettings::ambientLight)
		.Field("mainLightColor", &PreviewSettings::mainLightColor)
		.Field("mainLightRotation", &PreviewSettings::mainLightRotation);
	// Comes after PreviewSettings, which this record holds as a field, and before the asset, whose
	// list holds this record.
	DocumentTypes::RegisterRecord<MonsterPreviewSettings>("MonsterPreviewSettings", "Zarnok.UI.MonsterPreviewSettings")
		.Field("unitId", &MonsterPreviewSettings::unitId)
		.Field("settings", &MonsterPreviewSettings::settings);
	DocumentTypes::RegisterConfigAsset<MonsterPreviewSettingsConfig>("MonsterPreviewSettingsConfig",
	                                                                 "Zarnok.UI.MonsterPreviewSettingsConfig")
		.Field("_MonsterSettingsList", &MonsterPreviewSettingsConfig::_MonsterSettingsList);
}

} // namespace Zarnok::UI
