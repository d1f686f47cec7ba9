/*
 * Registers the bullet trace effect and its tunable fields with the document system.
 */
#include "match/ai/EffectComponentTypes.h"

#include "match/ai/BulletTraceEffect.h"
#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void RegisterEffectComponentTypes()
{
	using platform::core::DocumentTypes;
	// The type registry serves as the once-only flag, so a type that is already registered is left
	// alone and repeated calls do nothing.
	if (platform::runtime::TypeRegistry::Of<BulletTraceEffect>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterComponent<BulletTraceEffect>("BulletTraceEffect", "Zarnok.Effects.BulletTraceEffect")
		.Field("lifeTime", &BulletTraceEffect::lifeTime)
		.Field("startWidthMult", &BulletTraceEffect::startWidthMult)
		.Field("endWidthMult", &BulletTraceEffect::endWidthMult)
		.Field("fadeCurve", &BulletTraceEffect::fadeCurve);
}

} // namespace Zarnok
