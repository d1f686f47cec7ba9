#pragma once

#include "platform/core/ConfigAsset.h"
#include "ui/framework/widgets/PreviewSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace Zarnok::UI
{

/// The framing of one monster in a bestiary preview.
struct MonsterPreviewSettings
{
	std::string unitId;
	PreviewSettings settings;
};

/// How the bestiary frames each monster: one asset for the cards ("Configs/MonsterWidgetPreviewSettingsConfig")
/// and one for the large view ("Configs/MonsterBestiaryPreviewSettingsConfig"). Read-only once loaded.
class MonsterPreviewSettingsConfig : public platform::core::ConfigAsset
{
public:
	std::vector<MonsterPreviewSettings> _MonsterSettingsList;

	/// The first entry of monsterId; an entry with every value at its default when the list has none.
	MonsterPreviewSettings GetSettings(std::string_view monsterId) const;

	/// Registers the asset, its entry and PreviewSettings as document types (once; later calls do nothing).
	static void RegisterTypes();
};

} // namespace Zarnok::UI
