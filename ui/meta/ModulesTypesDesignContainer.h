#pragma once

#include "libs/utils/ContainerAsset.h"
#include "platform/math/Color.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <string>

namespace Zarnok::UI
{

/// How a weapon-module type is drawn: its colours, type icon (a sprite name) and colour name.
struct ModuleTypeDesign
{
	Zarnok::WeaponModuleType type = Zarnok::WeaponModuleType::NONE;
	platform::math::Color mainColor = platform::math::Color::White();
	platform::math::Color backColor = platform::math::Color::White();
	std::string typeIcon;
	std::string colorName;
};

/// The look of every weapon-module type (the design asset "Singleton/ModulesTypesDesignContainer"); the first NONE
/// entry is the default.
class ModulesTypesDesignContainer : public OlvernLib::Tools::ContainerScriptableObject<ModuleTypeDesign>
{
public:
	/// Registers the asset and its record as document types (once; later calls do nothing).
	static void RegisterTypes();

	const ModuleTypeDesign* GetDefault() const override;
	/// The first design of type; else, with the base's warning, the default (null without a NONE entry).
	const ModuleTypeDesign* GetDesign(Zarnok::WeaponModuleType type) const;
};

} // namespace Zarnok::UI
