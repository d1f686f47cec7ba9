/*
 * Describes the map design record and its container asset to the document system, and finds a
 * map's design by id in the loaded collection.
 */
#include "ui/meta/MapsDesignsContainer.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok::UI
{

void MapsDesignsContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// A type already in the registry means an earlier call did the work.
	if (platform::runtime::TypeRegistry::Of<MapsDesignsContainer>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterRecord<MapDesign>("MapDesign", "Zarnok.UI.MapDesign")
		.Field("id", &MapDesign::id)
		.Field("nameLocKey", &MapDesign::nameLocKey)
		.Field("descriptionLocKey", &MapDesign::descriptionLocKey)
		.Field("previewSprite", &MapDesign::previewSprite)
		.Field("layoutSprite", &MapDesign::layoutSprite)
		.Field("difficulty", &MapDesign::difficulty)
		.Field("bounty", &MapDesign::bounty);
	auto builder =
		DocumentTypes::RegisterConfigAsset<MapsDesignsContainer>("MapsDesignsContainer", "Zarnok.UI.MapsDesignsContainer");
	builder.Field("defaultItem", &MapsDesignsContainer::defaultItem);
	DeclareCollection(builder);
}

const MapDesign& MapsDesignsContainer::GetDesign(const std::string& mapId) const
{
	// Dereferencing works for an unknown id too, since GetDefault returns the address of a member
	// and not null.
	return *GetMatchingOrDefault([&mapId](const MapDesign& design) { return design.id == mapId; });
}

} // namespace Zarnok::UI
