#pragma once

#include "servers/room/IRoomPlugin.h"
#include "servers/room/token/RoomToken.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::runtime
{
class IClock;
}

namespace servers::room
{

namespace internal
{
class ServerCore;
}

/// Settings of one room server.
struct RoomServerOptions
{
	/// 0 lets the system pick a free port (see RoomServer::Port).
	uint16_t Port = 0;
	/// Loopback unless a test or deployment says otherwise.
	std::string BindAddress = "127.0.0.1";
	/// [Limit: 1..4095]
	int MaxPeers = 256;
	/// Connections one IP address may hold, connecting ones included, so that no one address takes every slot.
	/// [Limit: 1..MaxPeers]
	int MaxPeersPerAddress = 32;
	/// A peer still connecting or without a hello this long after it first appeared is dropped, in milliseconds.
	uint32_t HelloTimeoutMs = 5000;
	/// Clients whose application id differs are disconnected after their hello.
	std::string AppId = "Zarnok";
	/// First value of the millisecond clock; lets tests start next to the 32-bit wrap.
	uint32_t ClockStartMs = 0;
	/// Room property keys only the master client or the plug-in may change.
	std::vector<std::string> MasterOnlyRoomKeys = {"rmphs"};
	/// Room property keys "<prefix><actor in decimal>" that only that actor (or the plug-in) may set; the master
	/// client may not either, and a room may not be created with them.
	std::vector<std::string> ActorOwnedRoomKeyPrefixes = {"playerEquipment"};
	/// Event codes only the server's plug-in raises; such an event from a player is dropped, never relayed nor shown
	/// to the plug-in.
	std::vector<uint8_t> ServerOnlyEventCodes;
	/// When set, a hello must carry a valid, unexpired room token for the user id it claims, or the peer is told why
	/// and disconnected. Unset, the server is open: any user id is taken as given.
	std::optional<token::RoomKey> RoomKey;
	/// The UTC clock token expiry is checked against; nullptr uses the system clock. Must outlive the server.
	const platform::runtime::IClock* TokenClock = nullptr;
};

/// Counters since Start.
struct RoomServerStats
{
	uint64_t MessagesReceived = 0;
	uint64_t MessagesSent = 0;
	/// Malformed, out-of-state or forged messages dropped.
	uint64_t MessagesRejected = 0;
	/// Hellos refused for a missing or bad room token.
	uint64_t TokensRefused = 0;
	/// Peers dropped for staying half-open or without a hello past the hello time-out.
	uint64_t PeersTimedOut = 0;
	int ConnectedPeers = 0;
	int Rooms = 0;
};

/// The room service: master, lobby and rooms on one ENet host. Single-threaded: every call on one thread.
class RoomServer
{
public:
	RoomServer();
	~RoomServer();
	RoomServer(const RoomServer&) = delete;
	RoomServer& operator=(const RoomServer&) = delete;

	/// Registers the plug-in a room gets when its creator names it. Before Start.
	void RegisterPlugin(const std::string& name, RoomPluginFactory factory);
	/// Binds the host; false (and logged) when ENet cannot start or the address is taken.
	bool Start(const RoomServerOptions& options);
	/// The bound port; 0 before Start.
	uint16_t Port() const;
	/// Handles every pending network event, waiting up to waitMs for the first, then runs the plug-ins and
	/// flushes. Bounded: at most a few thousand events per call.
	void Service(uint32_t waitMs);
	/// Disconnects every peer and closes the host; Start may be called again.
	void Stop();
	RoomServerStats Stats() const;
	/// The millisecond clock as clients see it.
	int32_t ServerTimestamp() const;

private:
	std::map<std::string, RoomPluginFactory> plugins;
	std::unique_ptr<internal::ServerCore> core;
};

} // namespace servers::room
