#pragma once

#include "match/ai/effects/VisualEffect.h"

#include <string_view>

namespace platform::anim
{
class ParticleSystem;
}

namespace Zarnok
{

/// A pooled effect of particles (hit sparks, blood): playing plays the first particle system on the object or below
/// with its children; when they have no live particles left the effect completes and frees itself. Main thread only.
class ParticleEffect : public VisualEffect
{
public:
	static constexpr std::string_view TypeName = "Zarnok.Effects.ParticleEffect";

	void Play() override;

protected:
	void Awake() override;
	void Update() override;
	/// Right after the particles start playing.
	virtual void OnParticleEffectStarted() {}
	/// When the particles have died, before the object is deactivated.
	virtual void OnParticleEffectComplete() {}

private:
	platform::anim::ParticleSystem* particles = nullptr;
};

} // namespace Zarnok
