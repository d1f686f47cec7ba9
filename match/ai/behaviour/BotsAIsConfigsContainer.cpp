/*
 * Maps bot presets to behaviour trees and draws a preset for a map. A preset id is an entry's
 * index, so what DrawPreset returns can be passed straight to TreeOf, where its -1 leads to the
 * default tree.
 */
#include "match/ai/behaviour/BotsAIsConfigsContainer.h"

#include "match/ai/behaviour/WeightedPick.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace Zarnok
{

void BotsAIsConfigsContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// The container's own type stands for the whole registration, so the record type is covered by
	// the same check.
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
	builder.Field("defaultBehaviour", &BotsAIsConfigsContainer::defaultBehaviour);
	DeclareCollection(builder);
}

const std::string& BotsAIsConfigsContainer::TreeOf(int presetId) const
{
	if (presetId >= 0 && presetId < Count())
	{
		return (*this)[presetId].behaviourPref;
	}
	// -1 is the regular answer of DrawPreset for a map without presets, so only other unknown ids
	// are logged.
	if (presetId != -1)
	{
		platform::core::Log::Warning("BotsAIsConfigsContainer: no bot preset " + std::to_string(presetId) +
		                             "; the default tree serves");
	}
	return defaultBehaviour;
}

int BotsAIsConfigsContainer::DrawPreset(const std::string& mapId, platform::core::Random& random) const
{
	std::vector<int> presets;
	for (int preset = 0; preset < Count(); ++preset)
	{
		const std::vector<std::string>& maps = (*this)[preset].mapsIds;
		if (std::find(maps.begin(), maps.end(), mapId) != maps.end())
		{
			presets.push_back(preset);
		}
	}
	// The candidates are entry indices: if entries 0 and 2 list the map, their two weights compete
	// and the result is 0 or 2.
	const int* pick = PickByWeight(presets, [this](int preset) { return (*this)[preset].weight; }, random);
	return pick != nullptr ? *pick : -1;
}

} // namespace Zarnok
