#include "match/ai/behaviour/BotsAIsConfigsContainer.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void BotsAIsConfigsContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	if (platform::runtime::TypeRegistry::Of<BotsAIsConfigsContainer>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterRecord<BotAIConfig>("BotAIConfig", "Zarnok.AI.BotAIConfig")
		.Field("id", &BotAIConfig::id)
		.Field("behaviourPref", &BotAIConfig::behaviourPref)
		.Field("weight", &BotAIConfig::weight)
		.Field("mapsIds", &BotAIConfig::mapsIds);
	auto builder = DocumentTypes::RegisterConfigAsset<BotsAIsConfigsContainer>("BotsAIsConfigsContainer",
	                                                                           "Zarnok.AI.BotsAIsConfigsContainer");
	builder.Field("defaultBehaviour", &BotsAIsConfigsContainer::defaultBehaviour)
		.Field("noisePrioritiesId", &BotsAIsConfigsContainer::noisePrioritiesId);
	DeclareCollection(builder);
}

const std::string& BotsAIsConfigsContainer::TreeOf(int presetId) const
{
	if (presetId >= 0 && presetId < Count())
	{
		return (*this)[presetId].behaviourPref;
	}
	if (presetId != -1)
	{
		platform::core::Log::Warning("BotsAIsConfigsContainer: no bot preset " + std::to_string(presetId) +
		                             "; the default tree serves");
	}
	return defaultBehaviour;
}

} // namespace Zarnok
