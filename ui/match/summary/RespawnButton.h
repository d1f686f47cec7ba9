#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>

namespace platform::room
{
class RoomClient;
}
namespace platform::ui
{
class Button;
}
namespace Zarnok::Networking
{
class NetworkManager;
}

namespace Zarnok::UI
{

class FlowController;

/// Asks the room's master client to respawn the local player, then closes the end-of-match screen, when its
/// button is clicked. Main thread only.
class RespawnButton final : public platform::core::Component
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Button> button;

	/// Sends PlayerRespawnRequest with the local actor number to the master client (nothing without the room
	/// link) and closes "EndgameScreen".
	void OnClick();

protected:
	/// Resolves the network manager, the room client and the flow controller.
	void Start() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	std::shared_ptr<Networking::NetworkManager> network;
	std::shared_ptr<platform::room::RoomClient> room;
	std::shared_ptr<FlowController> flow;
};

} // namespace Zarnok::UI
