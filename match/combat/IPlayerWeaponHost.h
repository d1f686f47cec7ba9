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
	virtual float AimDistance() const = 0;
	/// nullptr when the unit carries no firearm.
	virtual Weapon* CurrentWeapon() const = 0;

	virtual Event<Weapon&>& OnWeaponChanged() = 0;
	virtual Event<Weapon&>& OnShot() = 0;
	virtual Event<Weapon&>& OnReloadStart() = 0;
	virtual Event<Weapon&, float>& OnReloadUpdate() = 0;
	virtual Event<Weapon&>& OnReloadComplete() = 0;
	virtual Event<Weapon&>& OnReloadAborted() = 0;
};

} // namespace Zarnok
