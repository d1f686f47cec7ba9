#include "match/combat/weapons/MeleeAttackAnimationLayer.h"

#include "match/combat/weapons/UnitMeleeController.h"
#include "match/world/Unit.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Delegate.h"

namespace Zarnok
{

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
}

} // namespace Zarnok
