/*
 * Follows the aid kit's start, update and finish events and mirrors them in the animator's
 * "Healing" bool. The start event also hides the weapon model; each update then decides again
 * whether the hands are free for the healing pose, and the finish clears it. Without an aid kit on
 * the unit nothing is subscribed.
 */
#include "match/combat/weapons/SupplyAnimationLayer.h"

#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/UnitVisuals.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/combat/weapons/WeaponView.h"
#include "match/world/Unit.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"

namespace Zarnok
{

void SupplyAnimationLayer::Attach(Unit& unit)
{
	supply = unit.GetComponent<AidKitSupply>();
	weaponHost = unit.GetComponent<UnitWeaponController>();
	if (supply == nullptr)
	{
		return;
	}
	startHandler = platform::runtime::BindMethod<&SupplyAnimationLayer::OnEffectStart>(this);
	updateHandler = platform::runtime::BindMethod<&SupplyAnimationLayer::OnEffectUpdate>(this);
	finishHandler = platform::runtime::BindMethod<&SupplyAnimationLayer::OnEffectFinish>(this);
	supply->OnEffectStart += startHandler;
	supply->OnEffectUpdate += updateHandler;
	supply->OnEffectFinish += finishHandler;
}

void SupplyAnimationLayer::Detach(Unit& /*unit*/)
{
	if (supply != nullptr)
	{
		supply->OnEffectStart -= startHandler;
		supply->OnEffectUpdate -= updateHandler;
		supply->OnEffectFinish -= finishHandler;
	}
	supply = nullptr;
	weaponHost = nullptr;
}

void SupplyAnimationLayer::OnEffectStart()
{
	if (platform::anim::Animator* animator = ModelAnimator())
	{
		animator->SetBool("Healing", true);
	}
	const UnitVisuals* visuals = GetComponent<UnitVisuals>();
	if (WeaponView* view = visuals != nullptr ? visuals->CurrentWeaponView() : nullptr)
	{
		// OnEffectFinish does not reactivate the model. While it is hidden,
		// UnitVisuals::OnWeaponShot skips the fire effect too.
		view->Object().SetActive(false);
	}
}

void SupplyAnimationLayer::OnEffectUpdate()
{
	platform::anim::Animator* animator = ModelAnimator();
	if (animator == nullptr)
	{
		return;
	}
	// Firing or reloading takes the hands over for as long as it lasts, and the first update after
	// it turns "Healing" back on. A unit without a weapon controller is never busy.
	const bool busy = weaponHost != nullptr && (weaponHost->FireIsOn() || weaponHost->Reloading());
	animator->SetBool("Healing", !busy);
}

void SupplyAnimationLayer::OnEffectFinish()
{
	if (platform::anim::Animator* animator = ModelAnimator())
	{
		animator->SetBool("Healing", false);
	}
}

} // namespace Zarnok
