#pragma once

#include "platform/room/RoomClient.h"
#include "servers/room/RoomServer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace servers::room::testing
{

/// One received event as a test sees it.
struct ReceivedEvent
{
	uint8_t Code = 0;
	std::vector<uint8_t> Payload;
	int32_t Sender = -1;
};

/// A room client with every callback recorded.
class TestClient final : public platform::room::IRoomCallbacks
{
public:
	TestClient() { Client.AddCallbackTarget(*this); }
	~TestClient() override { Client.RemoveCallbackTarget(*this); }

	void OnConnectedToMaster() override { ++ConnectedToMaster; }
	void OnDisconnected(platform::room::DisconnectCause cause) override { Disconnects.push_back(cause); }
	void OnCustomAuthenticationFailed(const std::string& message) override
	{
		AuthenticationFailures.push_back(message);
	}
	void OnCreatedRoom() override { ++CreatedRooms; }
	void OnJoinedRoom() override { ++JoinedRooms; }
	void OnJoinRandomFailed(int code, const std::string& /*message*/) override { JoinRandomFailures.push_back(code); }
	void OnJoinRoomFailed(int code, const std::string& /*message*/) override { JoinFailures.push_back(code); }
	void OnCreateRoomFailed(int code, const std::string& /*message*/) override { JoinFailures.push_back(code); }
	void OnJoinedLobby() override { ++JoinedLobbies; }
	void OnRoomListUpdate(std::span<const platform::room::RoomInfo> rooms) override { RoomListUpdates += rooms.size(); }
	void OnPlayerEnteredRoom(const platform::room::Player& player) override { Entered.push_back(player.ActorNumber); }
	void OnPlayerLeftRoom(const platform::room::Player& player) override { Left.push_back(player.ActorNumber); }
	void OnRoomPropertiesUpdate(const platform::room::Properties& changed, int32_t setter) override
	{
		RoomChanges.emplace_back(changed, setter);
	}
	void OnPlayerPropertiesUpdate(const platform::room::Player& target, const platform::room::Properties& changed,
	                              int32_t setter) override
	{
		PlayerChanges.push_back({target.ActorNumber, setter, changed});
	}
	void OnMasterClientSwitched(const platform::room::Player& master) override
	{
		MasterSwitches.push_back(master.ActorNumber);
	}
	void OnOperationRefused(int code, const std::string& /*message*/) override { Refusals.push_back(code); }
	void OnEvent(uint8_t code, std::span<const uint8_t> payload, int32_t sender) override
	{
		Events.push_back({code, {payload.begin(), payload.end()}, sender});
	}

	struct PlayerChange
	{
		int32_t Target = 0;
		int32_t Setter = 0;
		platform::room::Properties Changed;
	};

	platform::room::RoomClient Client;
	int ConnectedToMaster = 0;
	int CreatedRooms = 0;
	int JoinedRooms = 0;
	std::vector<platform::room::DisconnectCause> Disconnects;
	std::vector<std::string> AuthenticationFailures;
	std::vector<int> JoinRandomFailures;
	/// Failed joins by name and failed creates.
	std::vector<int> JoinFailures;
	int JoinedLobbies = 0;
	std::size_t RoomListUpdates = 0;
	std::vector<int32_t> Entered;
	std::vector<int32_t> Left;
	std::vector<std::pair<platform::room::Properties, int32_t>> RoomChanges;
	std::vector<PlayerChange> PlayerChanges;
	std::vector<int32_t> MasterSwitches;
	std::vector<int> Refusals;
	std::vector<ReceivedEvent> Events;
};

/// Steps the server (when given) and the clients until done() holds or the pass limit is reached; true when done.
/// Each pass waits at most 1 ms in the server, so the limit bounds the test.
bool PumpUntil(RoomServer* server, const std::vector<TestClient*>& clients, const std::function<bool()>& done,
               int maxPasses = 4000);

/// Connects a client to 127.0.0.1:port with the given nickname and pumps until it reached the master.
bool ConnectClient(RoomServer* server, TestClient& client, uint16_t port, const std::string& nickName,
                   const std::vector<TestClient*>& others);

} // namespace servers::room::testing
