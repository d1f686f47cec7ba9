/*
 * Links a unit's UnitMeleeController with its model's animator in both directions. The
 * controller's start event plays a swing; if the animator can fire HitEvent, the layer tells the
 * controller so, and the clip's event later comes back through OnHitEvent as CastHit. Attach
 * subscribes, and Detach drops the subscription and the pointer.
 */
#include "match/combat/weapons/MeleeAttackAnimationLayer.h"

#include "match/combat/weapons/UnitMeleeController.h"
#include "match/world/Unit.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/runtime/Delegate.h"

#include <string_view>

namespace Zarnok
{

namespace
{
constexpr std::string_view HitEventName = "HitEvent";
} // namespace

void MeleeAttackAnimationLayer::Attach(Unit& unit)
{
	random = platform::core::Random(unit.ViewId() + 2);
	melee = unit.GetComponent<UnitMeleeController>();
	if (melee != nullptr)
	{
		attackHandler = platform::runtime::BindMethod<&MeleeAttackAnimationLayer::OnMeleeAttackStart>(this);
		melee->OnMeleeAttackStart += attackHandler;
	}
}

void MeleeAttackAnimationLayer::Detach(Unit& /*unit*/)
{
	if (melee != nullptr)
	{
		melee->OnMeleeAttackStart -= attackHandler;
	}
	melee = nullptr;
}

void MeleeAttackAnimationLayer::OnMeleeAttackStart()
{
	platform::anim::Animator* animator = ModelAnimator();
	if (animator == nullptr)
	{
		return;
	}
	animator->SetCullingMode(platform::anim::AnimatorCullingMode::CullUpdateTransforms);
	animator->SetFloat("Variation", static_cast<float>(random.Range(0, variationsCount)));
	animator->SetTrigger("MeleeAttack");
	// An inactive animator plays no clip and fires no event, so the hit moment is handed to the
	// clip only when the event can come.
	if (animator->IsActiveAndEnabled() && animator->Controller() != nullptr && CallsHitEvent(*animator->Controller()))
	{
		// melee is set here, because this method is subscribed to its event only while the pointer
		// is held.
		melee->HitMomentFromClip();
	}
}

void MeleeAttackAnimationLayer::OnHitEvent(const platform::anim::AnimationEvent& /*event*/)
{
	if (melee != nullptr)
	{
		melee->CastHit();
	}
}

bool MeleeAttackAnimationLayer::CallsHitEvent(const platform::anim::AnimatorController& controller)
{
	// Searches the clips of every layer and state, so a HitEvent outside the swing clips counts as
	// well.
	for (const platform::anim::AnimatorLayer& layer : controller.Layers)
	{
		for (const platform::anim::AnimatorState& state : layer.States)
		{
			if (state.Clip == nullptr)
			{
				continue;
			}
			for (const platform::anim::AnimationEvent& event : state.Clip->Events)
			{
				if (event.FunctionName == HitEventName)
				{
					return true;
				}
			}
		}
	}
	return false;
}

} // namespace Zarnok
