/*
 * Applies a state's two flags to the model's rig and current weapon view. RegisterBehaviours ties
 * one name to a factory with both flags on and another to one with both off. OnStateEnter and
 * OnStateUpdate share ApplyHandsIK, which sets the rig and returns the weapon view for them to
 * show or hide.
 */
#include "match/combat/weapons/HandsControlAnimationBehaviour.h"

#include "match/combat/weapons/UnitRigController.h"
#include "match/combat/weapons/UnitVisuals.h"
#include "match/combat/weapons/WeaponView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerDocument.h"
#include "platform/core/SceneObject.h"

#include <memory>

namespace Zarnok
{

void HandsControlAnimationBehaviour::RegisterBehaviours()
{
	// The initializer of a local static runs once, so repeated calls register nothing twice.
	static const bool registered = []
	{
		platform::anim::StateBehaviourTypes::Register(
			OnWeaponName, [] { return std::make_unique<HandsControlAnimationBehaviour>(true, true); });
		platform::anim::StateBehaviourTypes::Register(
			FreeName, [] { return std::make_unique<HandsControlAnimationBehaviour>(false, false); });
		return true;
	}();
	(void)registered;
}

UnitVisuals* HandsControlAnimationBehaviour::Visuals(const platform::anim::Animator& animator)
{
	// The lookup repeats while the handle is empty, so visuals added after the first state entry
	// are still found.
	if (visuals.Get() == nullptr)
	{
		UnitVisuals* found = animator.GetComponent<UnitVisuals>();
		const platform::core::SceneObject* parent = animator.Object().Parent();
		visuals = found != nullptr ? found : parent != nullptr ? parent->GetComponent<UnitVisuals>() : nullptr;
	}
	return visuals.Get();
}

WeaponView* HandsControlAnimationBehaviour::ApplyHandsIK(const platform::anim::Animator& animator)
{
	UnitVisuals* found = Visuals(animator);
	if (found == nullptr)
	{
		return nullptr;
	}
	if (UnitRigController* rig = found->Rig())
	{
		rig->SetHandsIKEnabled(ikEnabled);
	}
	return found->CurrentWeaponView();
}

void HandsControlAnimationBehaviour::OnStateEnter(platform::anim::Animator& animator,
                                                  const platform::anim::AnimatorStateInfo& /*state*/, int /*layer*/)
{
	if (WeaponView* view = ApplyHandsIK(animator))
	{
		view->Object().SetActive(weaponEnabled);
	}
}

void HandsControlAnimationBehaviour::OnStateUpdate(platform::anim::Animator& animator,
                                                   const platform::anim::AnimatorStateInfo& /*state*/, int /*layer*/)
{
	WeaponView* view = ApplyHandsIK(animator);
	// The view is fetched again on each update, so a weapon swapped in while the state plays is
	// shown or hidden too.
	if (view != nullptr && view->Object().ActiveSelf() != weaponEnabled)
	{
		view->SetEnabled(weaponEnabled);
	}
}

} // namespace Zarnok
