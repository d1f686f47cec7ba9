/*
 * Links the trigger of a UnitWeaponController to the network in both directions. A local change
 * arrives through the host's OnFireChanged event and is sent on; a received one is checked and
 * given to the host's SetFireIsOn, which raises the same event again. The host must already have
 * its unit when Initialize runs.
 */
#include "match/combat/weapons/UnitWeaponSyncController.h"

#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/Unit.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Delegate.h"

#include <array>
#include <variant>

namespace Zarnok
{

using platform::runtime::BindMethod;

void UnitWeaponSyncController::Initialize(UnitWeaponController& weaponHost, platform::room::RoomClient& client)
{
	weaponController = &weaponHost;
	room = &client;
	weaponHost.OnFireChanged.Add(BindMethod<&UnitWeaponSyncController::OnFireChanged>(this));
	Unit& unit = *weaponHost.OwnerUnit();
	unit.NetworkView().RegisterRpc(
		"SetFireIsOn",
		[this, &unit](std::span<const platform::room::RpcArgument> arguments, const platform::room::MessageInfo& info)
		{
			// A call with a wrong number or type of arguments leaves value null and is ignored.
			const bool* value = arguments.size() == 1 ? std::get_if<bool>(&arguments[0]) : nullptr;
			if (value != nullptr && info.SenderActor == unit.NetworkView().ControllerActor())
			{
				if (UnitWeaponController* host = weaponController.Get())
				{
					host->SetFireIsOn(*value);
				}
			}
		});
}

void UnitWeaponSyncController::OnDestroy()
{
	if (UnitWeaponController* host = weaponController.Get())
	{
		host->OnFireChanged.Remove(BindMethod<&UnitWeaponSyncController::OnFireChanged>(this));
	}
}

void UnitWeaponSyncController::OnFireChanged(Weapon& /*weapon*/, bool fireIsOn)
{
	UnitWeaponController* host = weaponController.Get();
	// Stops the echo: a trigger applied from the network raises this event too, and ends here on
	// peers that do not own the unit.
	if (host == nullptr || !host->OwnerUnit()->IsMine())
	{
		return;
	}
	const std::array<platform::room::RpcArgument, 1> arguments{fireIsOn};
	room->Rpc(host->OwnerUnit()->NetworkView(), "SetFireIsOn", platform::room::TargetGroup::Others, 0, arguments);
}

} // namespace Zarnok
