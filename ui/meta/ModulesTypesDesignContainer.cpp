/*
 * Registers the module type designs as a document asset and looks them up by type. The fallback is
 * not a separate field but an entry of the collection itself, so the loaded data decides whether
 * one exists.
 */
#include "ui/meta/ModulesTypesDesignContainer.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok::UI
{

void ModulesTypesDesignContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	if (platform::runtime::TypeRegistry::Of<ModulesTypesDesignContainer>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterRecord<ModuleTypeDesign>("ModuleTypeDesign", "Zarnok.UI.ModuleTypeDesign")
		.Field("type", &ModuleTypeDesign::type)
		.Field("mainColor", &ModuleTypeDesign::mainColor)
		.Field("backColor", &ModuleTypeDesign::backColor)
		.Field("typeIcon", &ModuleTypeDesign::typeIcon)
		.Field("colorName", &ModuleTypeDesign::colorName);
	auto builder = DocumentTypes::RegisterConfigAsset<ModulesTypesDesignContainer>(
		"ModulesTypesDesignContainer", "Zarnok.UI.ModulesTypesDesignContainer");
	DeclareCollection(builder);
}

// Scans in stored order, so with two NONE entries the first one wins.
const ModuleTypeDesign* ModulesTypesDesignContainer::GetDefault() const
{
	for (const ModuleTypeDesign& design : *this)
	{
		if (design.type == Zarnok::WeaponModuleType::NONE)
		{
			// This is the address of the stored entry, valid only while the collection keeps it in
			// place.
			return &design;
		}
	}
	return nullptr;
}

const ModuleTypeDesign* ModulesTypesDesignContainer::GetDesign(Zarnok::WeaponModuleType type) const
{
	return GetMatchingOrDefault([type](const ModuleTypeDesign& design) { return design.type == type; });
}

} // namespace Zarnok::UI
