#pragma once

#include "libs/utils/Event.h"

namespace Zarnok
{

class Weapon;

/// What the player control, the spread display and the reload indicator use of the unit's weapon host: the
/// trigger, reloads, the aim distance, the current firearm and its events. Implemented by the unit's weapon
/// controller.
class IPlayerWeaponHost
{
public:
	virtual ~IPlayerWeaponHost() = default;

	virtual void SetFireIsOn(bool value) = 0;
	virtual void TryReload() = 0;
	/// Needs a current weapon.
	virtual float AimDistance() const = 0;
	/// nullptr when the unit carries no firearm.
	virtual Weapon* CurrentWeapon() const = 0;

	/// (previous, current); either may be nullptr.
	virtual Event<Weapon*, Weapon*>& WeaponChangedEvent() = 0;
	virtual Event<Weapon&>& ShotEvent() = 0;
	virtual Event<Weapon&>& ReloadStartEvent() = 0;
	virtual Event<Weapon&, float>& ReloadUpdateEvent() = 0;
	virtual Event<Weapon&>& ReloadCompleteEvent() = 0;
	virtual Event<Weapon&>& ReloadAbortedEvent() = 0;
};

} // namespace Zarnok
