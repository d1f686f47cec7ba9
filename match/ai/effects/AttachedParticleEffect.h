#pragma once

#include "match/ai/effects/ParticleEffect.h"
#include "platform/core/Handle.h"

#include <string_view>

namespace Zarnok
{

/// A particle effect that rides on a target (a muzzle, a blade) while it plays; stopping it, or its particles
/// dying, puts it back under the effects host, inactive. Destroying the target destroys the effect with it, which
/// takes it out of its pool. Main thread only.
class AttachedParticleEffect final : public ParticleEffect
{
public:
	static constexpr std::string_view TypeName = "Zarnok.Effects.AttachedParticleEffect";

	/// Parents the effect to target; with resetPosAndRot it sits at the target's origin, turned as the target.
	void SetTarget(platform::core::Transform& target, bool resetPosAndRot);
	platform::core::Transform* Target() const { return target.Get(); }

	void Stop() override;

protected:
	void OnParticleEffectComplete() override { Stop(); }

private:
	platform::core::Handle<platform::core::Transform> target;
};

} // namespace Zarnok
