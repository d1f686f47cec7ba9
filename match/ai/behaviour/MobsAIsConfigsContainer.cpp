/*
 * Describes the mob tree asset to the document system and finds the tree path for a unit id.
 */
#include "match/ai/behaviour/MobsAIsConfigsContainer.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void MobsAIsConfigsContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	if (platform::runtime::TypeRegistry::Of<MobsAIsConfigsContainer>() != nullptr)
	{
		return;
	}
	// Registered before the asset, whose defaultConfig field and collection are of this record
	// type.
	DocumentTypes::RegisterRecord<MobAIConfig>("MobAIConfig", "Zarnok.AI.MobAIConfig")
		.Field("unitId", &MobAIConfig::unitId)
		.Field("behaviourPref", &MobAIConfig::behaviourPref);
	auto builder = DocumentTypes::RegisterConfigAsset<MobsAIsConfigsContainer>("MobsAIsConfigsContainer",
	                                                                           "Zarnok.AI.MobsAIsConfigsContainer");
	builder.Field("defaultConfig", &MobsAIsConfigsContainer::defaultConfig);
	DeclareCollection(builder);
}

// A fallback exists even with no entries, because GetDefault returns the address of a member. The
// result refers into this asset, so it must not be kept longer than the asset.
const std::string& MobsAIsConfigsContainer::TreeOf(const std::string& unitId) const
{
	return GetMatchingOrDefault([&unitId](const MobAIConfig& config) { return config.unitId == unitId; })
		->behaviourPref;
}

} // namespace Zarnok
