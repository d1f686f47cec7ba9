#pragma once

#include "libs/utils/Event.h"
#include "match/combat/weapons/AnimationLayer.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::anim
{
struct AnimationEvent;
}

namespace Zarnok
{

class UnitWeaponController;
class Weapon;

/// An animator controller for the weapons of some hold types (WeaponHoldType bits: Riffle 1, Pistol 2).
struct ControllerMap
{
	/// Resource path of the controller document.
	std::string controller;
	int weaponHoldTypeMask = 0;
};

/// Shooting and reloading on the unit's firearm: the trigger "Shot" for every shot, "Reloading" while a reload
/// runs, and the animator controller of the current weapon's hold type. The reload clip calls ReloadingStartEvent
/// so that the reload animation lasts exactly the weapon's reload.
class ShootingAnimationLayer final : public AnimationLayer
{
public:
	std::vector<ControllerMap> controllerMaps;

	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;

	/// The first map sharing a bit with holdType becomes the animator's controller; none matching (or a controller
	/// that does not load) logs an error and keeps the current one.
	void SetRuntimeAnimatorController(WeaponHoldType holdType);
	/// "ReloadingSpeedCof" = the length of animator layer 1's clip (the next state's while a transition runs) over
	/// the current weapon's reloading time; nothing without a weapon or with a reloading time of 0 or less.
	void ReloadingStartEvent();
	/// The same, called by the reload clip's event "ReloadingStartEvent".
	void OnReloadingStartEvent(const platform::anim::AnimationEvent& /*event*/) { ReloadingStartEvent(); }

private:
	void OnShot(Weapon& weapon);
	void OnReloadStart(Weapon& weapon);
	void OnReloadEnd(Weapon& weapon);
	void OnWeaponChanged(Weapon* previous, Weapon* next);

	UnitWeaponController* weaponController = nullptr;
	Event<Weapon&>::Handler shotHandler;
	Event<Weapon&>::Handler reloadStartHandler;
	Event<Weapon&>::Handler reloadEndHandler;
	Event<Weapon*, Weapon*>::Handler weaponChangedHandler;
	/// The map whose controller the animator plays; -1 before the first swap.
	int currentMap = -1;
};

} // namespace Zarnok
