/*
 * Starts the particle system found in Awake, then polls it each Update until nothing is alive.
 */
#include "match/ai/effects/ParticleEffect.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/core/SceneObject.h"

namespace Zarnok
{

void ParticleEffect::Awake()
{
	particles = Object().GetComponentInChildren<platform::anim::ParticleSystem>(true);
}

void ParticleEffect::Play()
{
	VisualEffect::Play();
	if (particles != nullptr)
	{
		particles->Play(true);
	}
	OnParticleEffectStarted();
}

void ParticleEffect::Update()
{
	// Without a particle system the effect completes on its first update.
	if (particles == nullptr || !particles->IsAlive(true))
	{
		OnParticleEffectComplete();
		Object().SetActive(false);
	}
}

} // namespace Zarnok
