#pragma once

#include "platform/runtime/Enum.h"

#include <string>
#include <string_view>

namespace Project
{

/// The resource paths the game loads by name. Paths built from data names still pass the resource loader's path
/// check when they are loaded.
struct ResourcePath
{
	struct Shooting
	{
		static constexpr std::string_view ShootingConfigurationPath = "Configs/ShootingConfiguration";
		static constexpr std::string_view AimLinePath = "Prefabs/Weapon/AimLine";
		static constexpr std::string_view SpreadSectorPath = "Prefabs/Weapon/SpreadSector";
		static constexpr std::string_view AutoFireControllerPath = "Prefabs/Weapon/AutoFireController";
		static constexpr std::string_view FocusControllerPath = "Prefabs/Weapon/FocusController";
		static constexpr std::string_view AimAssistControllerPath = "Prefabs/Weapon/AimAssistController";
		static constexpr std::string_view ReloadingWidget = "Prefabs/Weapon/ReloadingWidget";

		/// "Visuals/Weapons/" + modelName.
		static std::string WeaponModel(std::string_view modelName);
	};

	struct Items
	{
		/// "Sprites/" + the name of the item type value + "/" + iconName (a value without a name gives its number).
		template <platform::runtime::DescribedEnum ItemType>
		static std::string Icon(ItemType type, std::string_view iconName)
		{
			return "Sprites/" + platform::runtime::EnumToString(type) + "/" + std::string(iconName);
		}
	};

	struct Unit
	{
		static constexpr std::string_view DefaultUnitVisuals = "Visuals/Units/DefaultUnit";
		static constexpr std::string_view BestiaryCameraSettingsConfig = "Configs/MonsterBestiaryPreviewSettingsConfig";
		static constexpr std::string_view Previews3DConfig = "Configs/MonsterWidgetPreviewSettingsConfig";
		static constexpr std::string_view ShadowTemplatePath = "Prefabs/UnitShadow";

		/// "Visuals/Units/" + visualsName.
		static std::string GetVisualsPath(std::string_view visualsName);
	};

	struct Configs
	{
		static constexpr std::string_view ConfigsConfig = "Configs/ConfigsConfig";
		static constexpr std::string_view EffectsPrewarmConfig = "Configs/VisualEffectPrewarmConfig";
	};
};

} // namespace Project
