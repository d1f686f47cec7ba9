/*
 * Turns the weapon controller's events into animator parameters and swaps the animator controller
 * when the held weapon needs another one. Attach subscribes to the events and picks the controller
 * for a weapon already in hand; Detach removes the same handlers. Reloading sets a bool for its
 * duration, and the clip's own event then sets the playback speed. Without a weapon controller on
 * the unit the layer stays idle.
 */
#include "match/combat/weapons/ShootingAnimationLayer.h"

#include "match/combat/Weapon.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/Unit.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerDocument.h"
#include "platform/core/Log.h"
#include "platform/runtime/Delegate.h"

#include <algorithm>

namespace Zarnok
{

void ShootingAnimationLayer::Attach(Unit& unit)
{
	weaponController = unit.GetComponent<UnitWeaponController>();
	if (weaponController == nullptr)
	{
		return;
	}
	// The handlers are kept as members because Detach has to pass the same ones to remove the
	// subscriptions.
	shotHandler = platform::runtime::BindMethod<&ShootingAnimationLayer::OnShot>(this);
	reloadStartHandler = platform::runtime::BindMethod<&ShootingAnimationLayer::OnReloadStart>(this);
	reloadEndHandler = platform::runtime::BindMethod<&ShootingAnimationLayer::OnReloadEnd>(this);
	weaponChangedHandler = platform::runtime::BindMethod<&ShootingAnimationLayer::OnWeaponChanged>(this);
	weaponController->OnShot += shotHandler;
	weaponController->OnReloadStart += reloadStartHandler;
	weaponController->OnReloadComplete += reloadEndHandler;
	// A completed and an aborted reload share one handler, as both only have to clear the
	// "Reloading" bool.
	weaponController->OnReloadAborted += reloadEndHandler;
	weaponController->OnWeaponChanged += weaponChangedHandler;
	if (const Weapon* current = weaponController->CurrentWeapon(); current != nullptr && current->Def() != nullptr)
	{
		SetRuntimeAnimatorController(current->Def()->WeaponHoldType);
	}
}

void ShootingAnimationLayer::Detach(Unit& /*unit*/)
{
	if (weaponController == nullptr)
	{
		return;
	}
	weaponController->OnShot -= shotHandler;
	weaponController->OnReloadStart -= reloadStartHandler;
	weaponController->OnReloadComplete -= reloadEndHandler;
	weaponController->OnReloadAborted -= reloadEndHandler;
	weaponController->OnWeaponChanged -= weaponChangedHandler;
	weaponController = nullptr;
}

void ShootingAnimationLayer::SetRuntimeAnimatorController(WeaponHoldType holdType)
{
	platform::anim::Animator* animator = ModelAnimator();
	if (animator == nullptr)
	{
		return;
	}
	// Masks may overlap, so the order of the list decides: a mask of 3 matches both Riffle (1) and
	// Pistol (2) and hides later entries for either.
	const auto map = std::ranges::find_if(controllerMaps, [holdType](const ControllerMap& candidate) {
		return (candidate.weaponHoldTypeMask & static_cast<int>(holdType)) != 0;
	});
	if (map == controllerMaps.end())
	{
		platform::core::Log::Error("ShootingAnimationLayer: no animator controller for hold type " +
		                           std::to_string(static_cast<int>(holdType)));
		return;
	}
	const auto index = static_cast<int>(map - controllerMaps.begin());
	// Going from one pistol to another keeps the running controller. This also makes repeated
	// calls cheap: on a weapon change both this layer and UnitVisuals::SetWeaponView ask for the
	// same hold type.
	if (index == currentMap && animator->Controller() != nullptr)
	{
		return;
	}
	std::shared_ptr<const platform::anim::AnimatorController> controller =
		platform::anim::LoadAnimatorController(map->controller);
	if (controller != nullptr)
	{
		animator->SetController(std::move(controller));
		// Recorded only after a successful load, so a failed one is tried again on the next call.
		currentMap = index;
	}
}

void ShootingAnimationLayer::ReloadingStartEvent()
{
	platform::anim::Animator* animator = ModelAnimator();
	const Weapon* weapon = weaponController != nullptr ? weaponController->CurrentWeapon() : nullptr;
	if (animator == nullptr || weapon == nullptr || weapon->ReloadingTime() <= 0.0f)
	{
		return;
	}
	// While layer 1 is still blending into the reload, the current state is the one being left, so
	// its length would be the wrong one to use.
	const auto clip = animator->IsInTransition(1) ? animator->GetNextStateInfo(1) : animator->GetCurrentStateInfo(1);
	if (clip.has_value())
	{
		// A 3 s clip with a 2 s reload gives 1.5. The check above keeps the divisor above zero.
		animator->SetFloat("ReloadingSpeedCof", clip->Length / weapon->ReloadingTime());
	}
}

void ShootingAnimationLayer::OnShot(Weapon& /*weapon*/)
{
	if (platform::anim::Animator* animator = ModelAnimator())
	{
		animator->SetTrigger("Shot");
	}
}

void ShootingAnimationLayer::OnReloadStart(Weapon& /*weapon*/)
{
	if (platform::anim::Animator* animator = ModelAnimator())
	{
		animator->SetBool("Reloading", true);
	}
}

void ShootingAnimationLayer::OnReloadEnd(Weapon& /*weapon*/)
{
	if (platform::anim::Animator* animator = ModelAnimator())
	{
		animator->SetBool("Reloading", false);
	}
}

void ShootingAnimationLayer::OnWeaponChanged(Weapon* /*previous*/, Weapon* next)
{
	if (next != nullptr && next->Def() != nullptr)
	{
		SetRuntimeAnimatorController(next->Def()->WeaponHoldType);
	}
}

} // namespace Zarnok
