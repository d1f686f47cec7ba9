/*
 * Answers the unit's local damage events with a hit animation. Detach must run while the
 * VitalityComponent still exists, since it unsubscribes through a raw pointer.
 */
#include "match/combat/weapons/HitsAnimationLayer.h"

#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Delegate.h"

namespace Zarnok
{

void HitsAnimationLayer::Attach(Unit& unit)
{
	// The offset keeps this seed apart from those of the unit's melee weapon (+0) and melee layer
	// (+2).
	random = platform::core::Random(unit.ViewId() + 1);
	vitality = unit.Vitality();
	if (vitality != nullptr)
	{
		damagedHandler = platform::runtime::BindMethod<&HitsAnimationLayer::OnDamaged>(this);
		vitality->OnDamaged_Local += damagedHandler;
	}
}

void HitsAnimationLayer::Detach(Unit& /*unit*/)
{
	if (vitality != nullptr)
	{
		vitality->OnDamaged_Local -= damagedHandler;
	}
	vitality = nullptr;
}

void HitsAnimationLayer::OnDamaged(const DamageInfoLocal& /*info*/)
{
	platform::anim::Animator* animator = ModelAnimator();
	if (animator == nullptr)
	{
		return;
	}
	const int hits = animator->GetLayerIndex("Hits");
	if (hits >= 0)
	{
		animator->SetLayerWeight(hits, hitsLayerWeight);
	}
	// The upper bound is excluded: a count of 3 draws 0, 1 or 2.
	animator->SetFloat("Variation", static_cast<float>(random.Range(0, variationsCount)));
	animator->SetTrigger("Hit");
}

} // namespace Zarnok
