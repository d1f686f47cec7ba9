#pragma once

#include "platform/room/IRoomCallbacks.h"
#include "platform/room/NetworkView.h"
#include "platform/room/RoomTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace platform::room
{

namespace internal
{
class ByteReader;
class ByteWriter;
} // namespace internal

enum class RoomFlag : uint8_t;

/// Where the client is in its session with the room service.
enum class ClientState
{
	Disconnected,
	Connecting,
	ConnectedToMaster,
	JoiningLobby,
	InLobby,
	Joining,
	InRoom,
	Leaving,
};

/// What Connect needs.
struct ConnectSettings
{
	std::string Address = "127.0.0.1";
	uint16_t Port = 0;
	std::string AppId = "Zarnok";
	std::string AppVersion;
	std::string NickName;
	/// The custom-auth user id: the backend player id when Token is given.
	std::string UserId;
	/// The room token the backend issued for UserId (the InitRequest reply's Token); empty for open servers.
	std::vector<uint8_t> Token;
};

/// Client of the room service over ENet. Every call and callback on the main thread; nothing happens between two
/// Service calls. Operations that need a state the client is not in return false and log; they never throw.
class RoomClient
{
public:
	RoomClient();
	~RoomClient();
	RoomClient(const RoomClient&) = delete;
	RoomClient& operator=(const RoomClient&) = delete;

	/// Starts connecting; false when already connected or the address does not resolve. Success is
	/// OnConnectedToMaster; failure is OnDisconnected(ServerUnreachable) after the 5000 ms time-out.
	bool Connect(const ConnectSettings& settings);
	/// Closes the connection; OnDisconnected(DisconnectByClientLogic) follows in a later Service.
	void Disconnect();
	/// Services the connection once and delivers callbacks, events, view data and remote calls. Phase 3.
	void Service();
	/// Adds hooks that run Service in the network phase and SerializeViews in the view serialisation phase.
	void AttachToFrameLoop();
	void DetachFromFrameLoop();

	ClientState State() const { return state; }
	bool IsConnectedAndReady() const;
	bool InLobby() const { return state == ClientState::InLobby; }
	bool InRoom() const { return state == ClientState::InRoom; }
	bool IsMasterClient() const { return InRoom() && masterActor == localActor; }
	/// 0 outside a room.
	int32_t LocalActorNumber() const { return InRoom() ? localActor : 0; }
	const std::string& NickName() const { return settings.NickName; }
	/// Takes effect for rooms joined afterwards.
	void SetNickName(const std::string& nickName) { settings.NickName = nickName; }

	bool JoinLobby();
	bool LeaveLobby();
	/// An empty name lets the server pick a unique one. False when not connected, in a room, or the options are
	/// out of range (max players 1..255, name up to 64 bytes).
	bool CreateRoom(const std::string& name, const RoomOptions& options);
	/// Joins the first open, visible, not-full room whose lobby properties match expected (and whose max players
	/// equal maxPlayers unless it is 0); else OnJoinRandomFailed.
	bool JoinRandomRoom(const Properties& expected, int maxPlayers);
	bool JoinRoom(const std::string& name);
	bool LeaveRoom();
	/// Sends this flag only, so that setting open and visible in one frame keeps both; RoomIsOpen changes with the
	/// server's echo. False outside a room.
	bool SetRoomOpen(bool isOpen);
	/// As SetRoomOpen, for the visible flag.
	bool SetRoomVisible(bool isVisible);

	const std::string& RoomName() const { return roomName; }
	int RoomMaxPlayers() const { return roomMaxPlayers; }
	bool RoomIsOpen() const { return roomOpen; }
	bool RoomIsVisible() const { return roomVisible; }
	const Properties& RoomProperties() const { return roomProperties; }
	/// Players of the current room in arrival order.
	const std::vector<Player>& Players() const { return players; }
	/// nullptr when no player has that actor number.
	const Player* FindPlayer(int32_t actor) const;
	int32_t MasterClientActor() const { return InRoom() ? masterActor : 0; }
	/// The lobby's rooms by name, as the last updates left them (removed rooms dropped).
	const std::map<std::string, RoomInfo>& RoomList() const { return roomList; }

	/// Sends changes to the server; the local cache changes when the echo arrives. With expected, the server
	/// refuses the change unless the current values equal it (OnOperationRefused).
	bool SetRoomProperties(const Properties& changes, const std::optional<Properties>& expected);
	bool SetPlayerProperties(int32_t actor, const Properties& changes, const std::optional<Properties>& expected);
	/// Only the master client may pass the role on.
	bool SetMasterClient(int32_t actor);

	/// Raises an event; code 0..199, payload up to 65,536 bytes (copied before returning). False outside a room
	/// or on a bad code or size.
	bool RaiseEvent(uint8_t code, std::span<const uint8_t> payload, const RaiseEventOptions& options);

	/// The next free view id of the local actor (actor x 1000 + n, n from 1); 0 outside a room or when the
	/// actor's 999 ids are used.
	int32_t AllocateViewId();
	/// Tracks the view's controller and routes its data and calls; false for id 0 or an id already registered.
	bool RegisterView(NetworkView& view);
	void UnregisterView(NetworkView& view);
	/// Calls method on view for target (All runs the local handler at once and sends to the others; Actors sends
	/// to targetActor). False outside a room or for an unregistered view.
	bool Rpc(NetworkView& view, const std::string& method, TargetGroup target, int32_t targetActor,
	         std::span<const RpcArgument> arguments);
	/// [Limit: 1..100] passes per second; 10 by default.
	void SetSerializationRate(int passesPerSecond);
	/// Runs a serialisation pass when one is due at nowSeconds (any monotonic clock): every view this client
	/// controls writes its observers into one unreliable message. True when a pass ran.
	bool SerializeViews(double nowSeconds);

	/// The server's int32 millisecond clock as estimated here; wraps.
	int32_t ServerTimestamp() const;
	/// Seconds on the server clock, estimated from round trips; never decreases.
	double RoomTime();

	/// Callback targets get every callback in registration order. Safe to call from a callback.
	void AddCallbackTarget(IRoomCallbacks& target);
	void RemoveCallbackTarget(IRoomCallbacks& target);

private:
	template <typename Call>
	void Raise(Call&& call);
	bool Send(internal::ByteWriter& writer, bool reliable);
	bool Require(bool condition, const char* operation) const;
	bool SetRoomFlag(RoomFlag flag, bool value, const char* operation);
	void OnMessage(std::span<const uint8_t> data);
	bool HandleRoomMessage(int kind, internal::ByteReader& reader);
	void HandleJoined(internal::ByteReader& reader);
	void HandleFailure(internal::ByteReader& reader);
	void HandleViewData(internal::ByteReader& reader);
	void HandleRpc(internal::ByteReader& reader);
	void HandleRoomList(internal::ByteReader& reader);
	void OnPong(uint32_t clientMs, uint32_t serverMs);
	void UpdateControllers();
	void ClearRoom();
	void EndConnection(DisconnectCause cause);
	MessageInfo InfoFor(int32_t sender, int32_t timestamp);
	uint32_t LocalMs() const;

	_ENetHost* host = nullptr;
	_ENetPeer* peer = nullptr;
	ConnectSettings settings;
	ClientState state = ClientState::Disconnected;
	bool disconnectRequested = false;
	bool droppedWhileConnecting = false;
	/// The server refused the token; the coming disconnect reports CustomAuthenticationFailed.
	bool authenticationFailed = false;

	std::string roomName;
	int roomMaxPlayers = 0;
	bool roomOpen = false;
	bool roomVisible = false;
	Properties roomProperties;
	std::vector<Player> players;
	int32_t localActor = 0;
	int32_t masterActor = 0;
	std::map<std::string, RoomInfo> roomList;
	/// Remembers which operation is pending so a failure goes to the right callback.
	ClientState stateBeforeJoin = ClientState::ConnectedToMaster;

	std::map<int32_t, NetworkView*> views;
	int32_t nextViewNumber = 1;
	double serializationInterval = 0.1;
	std::optional<double> nextSerialization;

	/// Server ms minus local ms at the last estimate (wrapping).
	uint32_t clockOffset = 0;
	bool hasClock = false;
	uint32_t lastPingMs = 0;
	int32_t lastRoomTimestamp = 0;
	int64_t unwrappedRoomMs = 0;
	double lastRoomTime = 0.0;

	std::vector<IRoomCallbacks*> targets;
	int raising = 0;
	uint64_t networkHook = 0;
	uint64_t serializationHook = 0;
};

} // namespace platform::room
