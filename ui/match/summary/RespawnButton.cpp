/*
 * On a click, sends the master client a respawn request for the local actor and hides the end
 * screen. The services are looked up in Start while the listener follows enable and disable, so
 * OnClick tests each pointer before using it.
 */
#include "ui/match/summary/RespawnButton.h"

#include "match/net/NetworkManager.h"
#include "match/net/protocol/RaidRecords.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Button.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/FlowController.h"

namespace Zarnok::UI
{

void RespawnButton::OnClick()
{
	// Both are needed: one carries the message, the other supplies the actor number.
	if (network != nullptr && room != nullptr)
	{
		network->Channel().SendToMaster(ZarnokProtocol::PlayerRespawnRequest{room->LocalActorNumber()});
	}
	// Hiding does not wait for an answer and happens even when no request was sent.
	if (flow != nullptr)
	{
		flow->Hide("EndgameScreen", true);
	}
}

void RespawnButton::Start()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	network = container.Resolve<Networking::NetworkManager>();
	room = container.Resolve<platform::room::RoomClient>();
	flow = container.Resolve<FlowController>();
}

void RespawnButton::OnEnable()
{
	if (platform::ui::Button* clicked = button.Get())
	{
		clicked->OnClick().AddListener(platform::runtime::BindMethod<&RespawnButton::OnClick>(this));
	}
}

void RespawnButton::OnDisable()
{
	if (platform::ui::Button* clicked = button.Get())
	{
		clicked->OnClick().RemoveListener(platform::runtime::BindMethod<&RespawnButton::OnClick>(this));
	}
}

} // namespace Zarnok::UI
