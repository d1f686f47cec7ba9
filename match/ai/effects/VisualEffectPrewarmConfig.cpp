/*
 * Registers the prewarm asset with the document system and carries out the prewarming it
 * describes. PrewarmFromResources registers the types itself, loads the asset and passes it to
 * VisualEffect::Prewarm, so callers need no earlier setup.
 */
#include "match/ai/effects/VisualEffectPrewarmConfig.h"

#include "match/ai/effects/VisualEffect.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void VisualEffectPrewarmConfig::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// The asset type is registered last, so finding it means the record type is registered as
	// well.
	if (platform::runtime::TypeRegistry::Of<VisualEffectPrewarmConfig>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterRecord<EffectPrewarmInfo>("EffectPrewarmInfo", "Zarnok.Effects.EffectPrewarmInfo")
		.Field("EffectResource", &EffectPrewarmInfo::EffectResource)
		.Field("Count", &EffectPrewarmInfo::Count);
	DocumentTypes::RegisterConfigAsset<VisualEffectPrewarmConfig>("VisualEffectPrewarmConfig",
	                                                              "Zarnok.Effects.VisualEffectPrewarmConfig")
		.Field("_EffectsPrewarmInfo", &VisualEffectPrewarmConfig::_EffectsPrewarmInfo);
}

void VisualEffectPrewarmConfig::PrewarmFromResources()
{
	// Comes before the load, so the asset's type is known when its document is read.
	RegisterTypes();
	const std::string path = Path();
	const std::shared_ptr<const VisualEffectPrewarmConfig> config =
		platform::core::ConfigAssets::Load<VisualEffectPrewarmConfig>(path);
	if (config == nullptr)
	{
		platform::core::Log::Error("VisualEffect: no prewarm configuration at '" + path + "'");
		return;
	}
	VisualEffect::Prewarm(*config);
}

} // namespace Zarnok
