/*
 * Reads the definitions catalogue first and the localisation rows second, each into a new shared
 * object. An exception from either read leaves the caller without a container, since the partly
 * filled local one is destroyed on the way out.
 */
#include "shell/startup/DefinitionsContainer.h"

#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/engine/definitions/LocalizationData.h"

namespace Zarnok
{

DefinitionsContainer DefinitionsContainer::Load(const std::filesystem::path& designData)
{
	DefinitionsContainer container;
	container.Definitions = std::make_shared<Zarnok::Definitions>(
		TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(designData / DefinitionsFolder));
	container.LocalizationDefContainer = std::make_shared<TavrikLib::SharedLogic::Defs::LocalizationDefContainer>();
	container.LocalizationDefContainer->LocalizationDef =
		TavrikLib::Localization::LocalizationData::LoadRows(designData / LocalizationPage);
	return container;
}

} // namespace Zarnok
