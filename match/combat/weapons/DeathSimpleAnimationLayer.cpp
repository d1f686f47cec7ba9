/*
 * Plays a death that ignores the damage info: Variation is set before PlayDeath raises Dead, and a
 * missing animator skips both but not the sound.
 */
#include "match/combat/weapons/DeathSimpleAnimationLayer.h"

#include "match/combat/weapons/DeathPose.h"
#include "platform/anim/Animator.h"

namespace Zarnok
{

void DeathSimpleAnimationLayer::OnDied(const DamageInfoValidated& /*info*/)
{
	if (platform::anim::Animator* modelAnimator = ModelAnimator())
	{
		modelAnimator->SetFloat("Variation", DrawVariation(variationsCount));
		PlayDeath(*modelAnimator);
	}
	PlayDeathSound();
}

} // namespace Zarnok
