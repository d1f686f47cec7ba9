/*
 * Describes the configuration class to the document system, so that its asset can fill
 * startMatchTimeout.
 */
#include "shell/core/ZarnokConfig.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void ZarnokConfig::RegisterTypes()
{
	// The base goes first because the registration below refers to it.
	TavrikLib::Config::RegisterTypes();
	if (platform::runtime::TypeRegistry::Of<ZarnokConfig>() != nullptr)
	{
		return;
	}
	platform::core::DocumentTypes::RegisterConfigAsset<ZarnokConfig>("ZarnokConfig", "Zarnok.ZarnokConfig")
		.Base<TavrikLib::Config>()
		.Field("startMatchTimeout", &ZarnokConfig::startMatchTimeout);
}

} // namespace Zarnok
