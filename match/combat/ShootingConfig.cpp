/*
 * Describes the aiming configuration to the engine's document system, pairing the field names used
 * in documents with the C++ members that receive them. The three nested records are registered
 * before the asset that contains them.
 */
#include "match/combat/ShootingConfig.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void ShootingConfig::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// ShootingConfig is registered last below, so finding it means the three records were
	// registered as well.
	if (platform::runtime::TypeRegistry::Of<ShootingConfig>() != nullptr)
	{
		return;
	}
	// In the records the document names carry a leading underscore and the members do not;
	// renaming a member is harmless to existing documents, while changing a string here breaks the
	// match with them.
	DocumentTypes::RegisterRecord<FocusConfiguration>("FocusConfiguration", "Zarnok.FocusConfiguration")
		.Field("_Angle", &FocusConfiguration::Angle)
		.Field("_StickyFactor", &FocusConfiguration::StickyFactor)
		.Field("_AngleFactor", &FocusConfiguration::AngleFactor)
		.Field("_DistanceFactor", &FocusConfiguration::DistanceFactor);
	DocumentTypes::RegisterRecord<AutoFireConfiguration>("AutoFireConfiguration", "Zarnok.AutoFireConfiguration")
		.Field("_RayAngleStep", &AutoFireConfiguration::RayAngleStep)
		.Field("_LayerMask", &AutoFireConfiguration::LayerMask)
		.Field("_TriggerInteraction", &AutoFireConfiguration::TriggerInteraction)
		.Field("_FireDelay", &AutoFireConfiguration::FireDelay)
		.Field("_StopFireDelay", &AutoFireConfiguration::StopFireDelay);
	DocumentTypes::RegisterRecord<AimAssistConfiguration>("AimAssistConfiguration", "Zarnok.AimAssistConfiguration")
		.Field("_AngleCurve", &AimAssistConfiguration::AngleCurve)
		.Field("_StickIntensity", &AimAssistConfiguration::StickIntensity);
	DocumentTypes::RegisterConfigAsset<ShootingConfig>("ShootingConfig", "Zarnok.ShootingConfig")
		.Field("_MaxAimDistance", &ShootingConfig::_MaxAimDistance)
		.Field("_FocusConfiguration", &ShootingConfig::_FocusConfiguration)
		.Field("_AutoFireConfiguration", &ShootingConfig::_AutoFireConfiguration)
		.Field("_AimAssistConfiguration", &ShootingConfig::_AimAssistConfiguration);
}

} // namespace Zarnok
