#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::room
{
class RoomClient;
}

namespace Zarnok
{

class UnitWeaponController;
class Weapon;

/// Carries a unit's trigger to the other peers as the remote call "SetFireIsOn" (one bool) and applies the ones it
/// receives from the peer that controls the unit's view. Control is tested at every send, so the trigger of a bot
/// keeps travelling after the master client changes. Main thread only.
class UnitWeaponSyncController final : public platform::core::Component
{
public:
	/// Subscribes to weaponHost's trigger changes and registers the remote call. Both must outlive this component.
	void Initialize(UnitWeaponController& weaponHost, platform::room::RoomClient& client);

protected:
	void OnDestroy() override;

private:
	void OnFireChanged(Weapon& weapon, bool fireIsOn);

	platform::core::Handle<UnitWeaponController> weaponController;
	platform::room::RoomClient* room = nullptr;
};

} // namespace Zarnok
