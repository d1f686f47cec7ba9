#pragma once

#include "platform/room/RoomTypes.h"
#include "platform/room/internal/ByteCodec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::room
{

/// Version byte that starts every message; a message of another version is dropped.
inline constexpr uint8_t ProtocolVersion = 1;
/// ENet channel of control, properties, events and remote calls (reliable, ordered).
inline constexpr uint8_t ReliableChannel = 0;
/// ENet channel of view data and unreliable events (unreliable, sequenced).
inline constexpr uint8_t UnreliableChannel = 1;
inline constexpr uint8_t ChannelCount = 2;
/// The largest message the server takes in, in bytes: the largest bytes field (an event payload) and room for the
/// fields around it (header, code, a full target list). ENet refuses a longer one before buffering it.
inline constexpr std::size_t MaxMessageBytes = internal::MaxBytesField + 8192;

/// Kind byte after the version. Every message is [u8 version][u8 kind][fields in the order listed].
enum class MessageKind : uint8_t
{
	// Client to server.
	Hello = 1,      ///< appId str, appVersion str, nickname str, userId str, token bytes (empty: none)
	JoinLobby = 2,  ///< -
	LeaveLobby = 3, ///< -
	CreateRoom =
		4, ///< name str, maxPlayers u8, open, visible, publishUserId bool, plugins list, lobby keys list, props
	JoinRandom = 5,     ///< expected props, maxPlayers u8 (0: any)
	JoinRoom = 6,       ///< name str
	LeaveRoom = 7,      ///< -
	SetRoomProps = 8,   ///< props, hasExpected bool, expected props
	SetPlayerProps = 9, ///< actor i32, props, hasExpected bool, expected props
	SetMaster = 10,     ///< actor i32
	SetRoomFlags = 11,  ///< flag u8 (RoomFlag), value bool: one flag, so two changes in one frame both hold
	RaiseEvent = 12,    ///< code u8, target u8, actors list, payload bytes
	Rpc = 13,           ///< viewId i32, method str, target u8, actor i32, args bytes
	ViewSync = 14,      ///< entries u16 x (viewId i32, data bytes)
	Ping = 15,          ///< client ms u32

	// Server to client.
	Welcome = 64,              ///< server ms u32
	LobbyJoined = 65,          ///< -
	RoomList = 66,             ///< rooms u16 x (name, open, visible, removed, players u8, max u8, props)
	JoinedRoom = 67,           ///< created bool, name, max u8, open, visible, local i32, master i32, props, players
	OperationFailed = 68,      ///< operation u8 (kind of the failed request), code u8, message str
	PlayerEntered = 69,        ///< player
	PlayerLeft = 70,           ///< actor i32
	MasterSwitched = 71,       ///< actor i32
	RoomPropsChanged = 72,     ///< setter i32, props
	PlayerPropsChanged = 73,   ///< target i32, setter i32, props
	Event = 74,                ///< code u8, sender i32, timestamp u32, payload bytes
	RpcCall = 75,              ///< viewId i32, method str, sender i32, timestamp u32, args bytes
	ViewData = 76,             ///< sender i32, timestamp u32, entries u16 x (viewId i32, data bytes)
	Pong = 77,                 ///< client ms u32, server ms u32
	LeftRoom = 78,             ///< -
	RoomFlagsChanged = 79,     ///< open bool, visible bool
	LobbyLeft = 80,            ///< -
	AuthenticationFailed = 81, ///< reason str; the server disconnects the peer after it
};

/// The room flag a SetRoomFlags message sets.
enum class RoomFlag : uint8_t
{
	Open = 1,
	Visible = 2,
};

/// Why the server refused an operation.
enum class FailureCode : uint8_t
{
	NotAllowed = 1,
	NoSuchRoom = 2,
	RoomFull = 3,
	RoomClosed = 4,
	NameTaken = 5,
	NoMatch = 6,
	ExpectedValueDiffers = 7,
	BadRequest = 8,
	UnknownPlugin = 9,
};

/// A writer that already holds the version and kind bytes.
internal::ByteWriter BeginMessage(MessageKind kind);

/// Reads the header of a received message; nullopt for an empty message or another protocol version.
[[nodiscard]] std::optional<MessageKind> ReadMessageHeader(internal::ByteReader& reader);

/// A player as the wire carries it: actor i32, nickname str, userId str, props.
void WritePlayer(internal::ByteWriter& writer, const Player& player);
Player ReadPlayer(internal::ByteReader& reader);

/// Remote-call arguments: u8 count x (u8 tag, value); tags 0 none, 1 bool, 2 int32, 3 float, 4 string, 5 bytes,
/// 6 Vector3 (three f32).
void WriteRpcArguments(internal::ByteWriter& writer, std::span<const RpcArgument> arguments);
/// Fails the reader on an unknown tag or more than 255 arguments.
std::vector<RpcArgument> ReadRpcArguments(internal::ByteReader& reader);

/// A string list: u16 count x str.
void WriteStrings(internal::ByteWriter& writer, std::span<const std::string> values);
std::vector<std::string> ReadStrings(internal::ByteReader& reader);

} // namespace platform::room
