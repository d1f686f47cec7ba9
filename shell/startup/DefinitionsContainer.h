#pragma once

#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/LocalizationDef.h"

#include <filesystem>
#include <memory>

namespace Zarnok
{

/// The design data the start-up reads the game's tables through: the definitions catalogue and the localisation
/// page. Both are shared with the root container, which hands them out.
class DefinitionsContainer
{
public:
	/// Folder of the definitions pages under the design data folder.
	static constexpr const char* DefinitionsFolder = "Definitions";
	/// The localisation page under the design data folder.
	static constexpr const char* LocalizationPage = "Localization/Localization.json";

	/// Reads the catalogue from `designData`/Definitions (checked, lookups built) and the localisation rows.
	/// Throws Zarnok::DefinitionsError or ServerShared::DefsFormatError naming the page when one cannot be read.
	static DefinitionsContainer Load(const std::filesystem::path& designData);

	std::shared_ptr<Zarnok::Definitions> Definitions;
	std::shared_ptr<TavrikLib::SharedLogic::Defs::LocalizationDefContainer> LocalizationDefContainer;
};

} // namespace Zarnok
