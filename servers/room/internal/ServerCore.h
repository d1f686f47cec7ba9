#pragma once

#include "platform/room/Protocol.h"
#include "servers/room/RoomServer.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::runtime
{
class IClock;
}

struct _ENetHost;
struct _ENetPeer;

namespace servers::room::internal
{

struct ServerRoom;

/// One connected peer.
struct Session
{
	_ENetPeer* Peer = nullptr;
	bool HasHello = false;
	bool InLobby = false;
	std::string NickName;
	std::string UserId;
	ServerRoom* Room = nullptr;
	int32_t Actor = 0;
};

/// A player inside a room.
struct Member
{
	Session* Owner = nullptr;
	platform::room::Player Info;
};

class RoomHost;

/// A room; members in arrival order.
struct ServerRoom
{
	std::string Name;
	int MaxPlayers = 6;
	bool IsOpen = true;
	bool IsVisible = true;
	bool PublishUserId = false;
	std::vector<std::string> LobbyKeys;
	platform::room::Properties Props;
	std::vector<Member> Members;
	int32_t NextActor = 1;
	int32_t MasterActor = 0;
	std::unique_ptr<RoomHost> Host;
	std::unique_ptr<IRoomPlugin> Plugin;

	Member* Find(int32_t actor);
	platform::room::Properties LobbyProps() const;
};

/// The server's state and message handling, behind RoomServer.
class ServerCore
{
public:
	ServerCore(const RoomServerOptions& options, const std::map<std::string, RoomPluginFactory>& plugins);
	~ServerCore();

	bool Start();
	uint16_t Port() const;
	void Service(uint32_t waitMs);
	RoomServerStats Stats() const;
	int32_t Now() const;

	// Used by the plug-in host.
	void SendEventFromServer(ServerRoom& room, uint8_t code, std::span<const uint8_t> payload,
	                         std::span<const int32_t> targets, bool reliable);
	void ChangeRoomProps(ServerRoom& room, int32_t setter, const platform::room::Properties& changes);

private:
	using Reader = platform::room::internal::ByteReader;
	using Writer = platform::room::internal::ByteWriter;

	void OnConnect(_ENetPeer* peer);
	void OnDisconnect(_ENetPeer* peer);
	void OnReceive(Session& session, std::span<const uint8_t> data, uint8_t channel, bool reliable);
	bool Handle(Session& session, platform::room::MessageKind kind, Reader& reader, bool reliable);

	bool HandleHello(Session& session, Reader& reader);
	bool HandleCreate(Session& session, Reader& reader);
	bool HandleJoinRandom(Session& session, Reader& reader);
	bool HandleJoinByName(Session& session, Reader& reader);
	bool HandleRoomProps(Session& session, Reader& reader);
	bool HandlePlayerProps(Session& session, Reader& reader);
	bool HandleSetMaster(Session& session, Reader& reader);
	bool HandleRoomFlags(Session& session, Reader& reader);
	bool HandleEvent(Session& session, Reader& reader, bool reliable);
	bool HandleRpc(Session& session, Reader& reader);
	bool HandleViewSync(Session& session, Reader& reader);

	void Send(Session& session, const Writer& writer, bool reliable);
	void SendToRoom(ServerRoom& room, const Writer& writer, bool reliable, int32_t exceptActor);
	void Fail(Session& session, platform::room::MessageKind operation, platform::room::FailureCode code,
	          const std::string& message);
	void Enter(Session& session, ServerRoom& room, bool created);
	void Leave(Session& session);
	void SetMaster(ServerRoom& room, int32_t actor);
	void PublishRoomToLobby(const ServerRoom& room, bool removed);
	void SendRoomList(Session& session);
	int32_t ControllerOf(const ServerRoom& room, int32_t viewId) const;
	/// Drops peers that stayed half-open or without a hello longer than the hello time-out.
	void DropUnwelcomedPeers();
	/// The first key of changes that is owned by an actor other than setter; empty when there is none.
	std::string ForeignOwnedKey(const platform::room::Properties& changes, int32_t setter) const;
	/// Refuses a hello whose token does not hold for userId; true when the peer may stay.
	bool AdmitToken(Session& session, const std::string& userId, std::span<const uint8_t> token);

	RoomServerOptions options;
	const std::map<std::string, RoomPluginFactory>& plugins;
	_ENetHost* host = nullptr;
	std::map<_ENetPeer*, std::unique_ptr<Session>> sessions;
	/// When each peer without a hello (connecting ones included) was first seen.
	std::map<_ENetPeer*, std::chrono::steady_clock::time_point> unwelcomedSince;
	/// Creation order, which join-random searches in.
	std::vector<std::unique_ptr<ServerRoom>> rooms;
	uint64_t roomSerial = 0;
	std::chrono::steady_clock::time_point startTime;
	RoomServerStats stats;
	std::unique_ptr<platform::runtime::IClock> systemClock;
};

} // namespace servers::room::internal
