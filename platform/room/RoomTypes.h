#pragma once

#include "platform/math/Vector3.h"
#include "platform/room/PropertyValue.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::room
{

/// Actor number of the room's server plug-in; players start at 1.
inline constexpr int32_t ServerActor = 0;
/// Highest event code a game may raise; codes above belong to the service and are dropped by the client.
inline constexpr uint8_t MaxEventCode = 199;
/// Largest event payload or remote-call argument block, in bytes.
inline constexpr std::size_t MaxPayloadBytes = 65536;
/// Longest room name, in bytes.
inline constexpr std::size_t MaxRoomNameBytes = 64;

/// Who receives an event or remote call.
enum class TargetGroup : uint8_t
{
	Others = 0,       ///< every player but the sender
	All = 1,          ///< every player, the sender included (through the server, in order)
	MasterClient = 2, ///< the current master client
	Actors = 3,       ///< the listed actors; [0] alone means the server plug-in only
};

/// How an event is sent.
struct RaiseEventOptions
{
	TargetGroup Target = TargetGroup::Others;
	/// Used when Target is Actors.
	std::vector<int32_t> TargetActors;
	/// False sends it on the unreliable channel.
	bool Reliable = true;
};

/// Options of a new room.
struct RoomOptions
{
	/// [Limit: 1..255]
	int MaxPlayers = 6;
	bool IsOpen = true;
	bool IsVisible = true;
	/// Accepted for the game's settings; the stand-in server keeps no event cache, so nothing outlives a leaver.
	bool CleanupCacheOnLeave = true;
	/// Accepted for the game's settings; the stand-in server removes a room as soon as it is empty (a TTL of 0).
	int EmptyRoomTtl = 0;
	bool PublishUserId = false;
	std::vector<std::string> Plugins;
	/// Keys of CustomRoomProperties shown in the lobby's room list and matched by join-random.
	std::vector<std::string> CustomRoomPropertiesForLobby;
	Properties CustomRoomProperties;
};

/// One entry of the lobby's room list.
struct RoomInfo
{
	std::string Name;
	bool IsOpen = true;
	bool IsVisible = true;
	bool RemovedFromList = false;
	int PlayerCount = 0;
	int MaxPlayers = 0;
	/// Only the lobby-visible properties.
	Properties CustomProperties;
};

/// A player of the current room.
struct Player
{
	int32_t ActorNumber = 0;
	std::string NickName;
	std::string UserId;
	bool IsMasterClient = false;
	bool IsLocal = false;
	Properties CustomProperties;
};

/// Why the connection ended.
enum class DisconnectCause : uint8_t
{
	None,
	DisconnectByClientLogic,
	ApplicationQuit,
	ClientTimeout,
	ServerUnreachable,
	Exception,
	/// The server refused the room token (OnCustomAuthenticationFailed gave the reason).
	CustomAuthenticationFailed,
};

/// What a receiver knows about a delivered event, view update or remote call.
struct MessageInfo
{
	int32_t SenderActor = 0;
	/// The server's int32 millisecond clock when the server relayed the message; wraps.
	int32_t Timestamp = 0;
	/// Timestamp in seconds, unwrapped against the receiver's room time.
	double SentServerTime = 0.0;
};

/// An argument of a remote call.
using RpcArgument =
	std::variant<std::monostate, bool, int32_t, float, std::string, std::vector<uint8_t>, math::Vector3>;

/// Milliseconds from earlier to later on the server clock, taken with 32-bit wrapping subtraction.
inline int32_t TimestampDifference(int32_t later, int32_t earlier)
{
	return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

} // namespace platform::room
