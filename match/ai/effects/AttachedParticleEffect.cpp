/*
 * Hangs the effect under a target while it plays and, on Stop, returns it to its home transform.
 */
#include "match/ai/effects/AttachedParticleEffect.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Zarnok
{

void AttachedParticleEffect::SetTarget(platform::core::Transform& newTarget, bool resetPosAndRot)
{
	target = &newTarget;
	GetTransform().SetParent(&newTarget, true);
	if (resetPosAndRot)
	{
		GetTransform().SetLocalPosition({});
		GetTransform().SetLocalRotation(platform::math::Quaternion::Identity());
	}
}

void AttachedParticleEffect::Stop()
{
	VisualEffect::Stop();
	target = nullptr;
	GetTransform().SetParent(&HomeTransform(), false);
	// An inactive object is what EffectsHost::FirstFree looks for, so this makes the instance
	// reusable.
	Object().SetActive(false);
}

} // namespace Zarnok
