/*
 * Ties the effect classes and their tunable members to the type and field names that documents
 * use, all in one function meant to run before such documents are read.
 */
#include "match/ai/effects/EffectComponentTypes.h"

#include "match/ai/effects/AttachedParticleEffect.h"
#include "match/ai/effects/BulletTraceEffect.h"
#include "match/ai/effects/TrailEffect.h"
#include "match/ai/effects/VisualEffectPrewarmConfig.h"
#include "platform/anim/AnimDocumentTypes.h"
#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void RegisterEffectComponentTypes()
{
	using platform::core::DocumentTypes;
	// The effect templates carry particle systems.
	platform::anim::RegisterAnimComponentTypes();
	// BulletTraceEffect stands for the whole set: it is the first type registered below, so
	// finding it means an earlier call already came this way. The animation registration sits
	// above this check and is called each time.
	if (platform::runtime::TypeRegistry::Of<BulletTraceEffect>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterComponent<BulletTraceEffect>("BulletTraceEffect", "Zarnok.Effects.BulletTraceEffect")
		.Field("lifeTime", &BulletTraceEffect::lifeTime)
		.Field("startWidthMult", &BulletTraceEffect::startWidthMult)
		.Field("endWidthMult", &BulletTraceEffect::endWidthMult)
		.Field("fadeCurve", &BulletTraceEffect::fadeCurve);
	DocumentTypes::RegisterComponent<ParticleEffect>("ParticleEffect", ParticleEffect::TypeName);
	DocumentTypes::RegisterComponent<AttachedParticleEffect>("AttachedParticleEffect", AttachedParticleEffect::TypeName);
	DocumentTypes::RegisterComponent<TrailEffect>("TrailEffect", TrailEffect::TypeName);
	// The strings are the keys documents use, so they must stay stable even when a C++ member is
	// renamed.
	DocumentTypes::RegisterRecord<VisualEffectInfo>("VisualEffectInfo", "Zarnok.Effects.VisualEffectInfo")
		.Field("EffectName", &VisualEffectInfo::EffectName)
		.Field("RandomScale", &VisualEffectInfo::RandomScale)
		.Field("Scale", &VisualEffectInfo::Scale)
		.Field("ScaleMin", &VisualEffectInfo::ScaleMin)
		.Field("ScaleMax", &VisualEffectInfo::ScaleMax);
	VisualEffectPrewarmConfig::RegisterTypes();
}

} // namespace Zarnok
