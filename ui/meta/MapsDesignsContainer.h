#pragma once

#include "libs/utils/ContainerAsset.h"
#include "ui/meta/TextColorsDesignsContainer.h"

#include <string>

namespace Zarnok::UI
{

/// How a map is presented: its texts, pictures (sprite names of the sprite database), difficulty and bounty.
struct MapDesign
{
	std::string id;
	std::string nameLocKey;
	std::string descriptionLocKey;
	std::string previewSprite;
	std::string layoutSprite;
	DisplayedMapDifficulty difficulty = DisplayedMapDifficulty::Casual;
	DisplayedMapBounty bounty = DisplayedMapBounty::Minimal;
};

/// The presentation of every map (the design asset "Singleton/MapsDesignsContainer"); defaultItem stands in for a
/// map no entry names.
class MapsDesignsContainer : public OlvernLib::Tools::ContainerScriptableObject<MapDesign>
{
public:
	/// Registers the asset and its record as document types (once; later calls do nothing).
	static void RegisterTypes();

	MapDesign defaultItem;

	const MapDesign* GetDefault() const override { return &defaultItem; }
	/// The first design of mapId; else, with the base's warning, defaultItem.
	const MapDesign& GetDesign(const std::string& mapId) const;
};

} // namespace Zarnok::UI
