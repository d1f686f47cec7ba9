/*
 * Registers the fog-of-war design asset and its nested radius record, mapping each document field
 * to a member. Members keep the defaults of their declarations until something sets them.
 */
#include "match/ai/fog/FogOfWarConfig.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void FogOfWarConfig::RegisterTypes()
{
	using platform::core::DocumentTypes;
	if (platform::runtime::TypeRegistry::Of<FogOfWarConfig>() != nullptr)
	{
		return;
	}
	// One record type serves both visionRangeAlive and visionRangeDead, so a field added here
	// becomes available to both.
	DocumentTypes::RegisterRecord<VisionRangeConfig>("VisionRangeConfig", "Zarnok.VisionRangeConfig")
		.Field("cone", &VisionRangeConfig::cone)
		.Field("circle", &VisionRangeConfig::circle);
	DocumentTypes::RegisterConfigAsset<FogOfWarConfig>("FogOfWarConfig", "Zarnok.FogOfWarConfig")
		.Field("visionRangeAlive", &FogOfWarConfig::visionRangeAlive)
		.Field("visionRangeDead", &FogOfWarConfig::visionRangeDead)
		.Field("visionCone", &FogOfWarConfig::visionCone)
		.Field("obstacleMask", &FogOfWarConfig::obstacleMask)
		.Field("raycastResolution", &FogOfWarConfig::raycastResolution)
		.Field("eyeOffset", &FogOfWarConfig::eyeOffset)
		.Field("unobscuredRadius", &FogOfWarConfig::unobscuredRadius);
}

} // namespace Zarnok
