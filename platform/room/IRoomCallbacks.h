#pragma once

#include "platform/room/RoomTypes.h"

#include <span>
#include <string>
#include <vector>

namespace platform::room
{

/// Callbacks of the room client, all with empty defaults; a target overrides what it needs. They run only inside
/// RoomClient::Service, on the main thread. Callbacks the stand-in has no data for (regions, friends, lobby
/// statistics) are never raised with data.
class IRoomCallbacks
{
public:
	virtual ~IRoomCallbacks() = default;

	// Connection.
	virtual void OnConnected() {}
	virtual void OnConnectedToMaster() {}
	virtual void OnDisconnected(DisconnectCause /*cause*/) {}
	/// The server refused the hello's room token; OnDisconnected(CustomAuthenticationFailed) follows.
	virtual void OnCustomAuthenticationFailed(const std::string& /*debugMessage*/) {}

	// Lobby.
	virtual void OnJoinedLobby() {}
	virtual void OnLeftLobby() {}
	/// Only the changed entries; a removed room has RemovedFromList set.
	virtual void OnRoomListUpdate(std::span<const RoomInfo> /*rooms*/) {}

	// Matchmaking.
	virtual void OnCreatedRoom() {}
	virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
	virtual void OnJoinedRoom() {}
	virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
	virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
	virtual void OnLeftRoom() {}

	// In room.
	virtual void OnPlayerEnteredRoom(const Player& /*player*/) {}
	virtual void OnPlayerLeftRoom(const Player& /*player*/) {}
	/// changed holds the changed keys with their new values (none for removed keys).
	virtual void OnRoomPropertiesUpdate(const Properties& /*changed*/, int32_t /*setterActor*/) {}
	virtual void OnPlayerPropertiesUpdate(const Player& /*target*/, const Properties& /*changed*/,
	                                      int32_t /*setterActor*/)
	{
	}
	virtual void OnMasterClientSwitched(const Player& /*newMaster*/) {}
	/// A property change or set-master the server refused.
	virtual void OnOperationRefused(int /*code*/, const std::string& /*message*/) {}

	// Events. payload is valid during the call only; copy to keep.
	virtual void OnEvent(uint8_t /*code*/, std::span<const uint8_t> /*payload*/, int32_t /*senderActor*/) {}
};

} // namespace platform::room
