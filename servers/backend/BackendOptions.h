#pragma once

#include "backend/protocol/SubResponses.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/Ticks.h"
#include "servers/room/token/RoomToken.h"
#include "shared_logic/engine/ISharedLogic.h"
#include "shared_logic/engine/SharedLogicEngine.h"
#include "shared_logic/engine/UserProfile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
}

namespace servers::backend
{

/// Builds one logic core over a player's profile with the server's definitions. The client's core and the server's
/// must be built alike, or the state hashes disagree. May throw (undecodable stored states).
using CoreFactory = std::function<std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic>(
	S::UserProfile profile, const Zarnok::Definitions& definitions, TavrikLib::SharedLogicBase::EngineOptions options)>;

/// Faults the server injects on purpose, for tests of the client's failure paths. All off by default.
struct FaultOptions
{
	/// Share of backend calls answered with HTTP 500 before they are read. [Limit: 0..1]
	double ErrorRate = 0;
	/// Share of backend calls answered with HTTP 200 and bytes that are no envelope. [Limit: 0..1]
	double GarbageRate = 0;
	/// Milliseconds every reply is held back. [Limit: 0..60000]
	int32_t DelayMs = 0;
	/// Every backend call is answered SERVER_MAINTENANCE.
	bool Maintenance = false;
	/// When a maintenance begins, in 100 ns ticks, announced in every reply; 0 for none.
	int64_t MaintenanceTimestamp = 0;
	/// Players whose calls are answered BANNED.
	std::vector<platform::runtime::Guid> BannedPlayers;
	/// The reason a BANNED reply carries in DebugInfo.
	std::string BanReason;
	/// Seed of the generator that picks the failing calls, so that a run repeats.
	uint32_t Seed = 1;
};

/// What one player may post to the remote-log endpoints ("WriteLog.ashx", "CountLogError.ashx").
struct RemoteLogLimits
{
	/// Largest post, in bytes; a longer one is refused (413) before it is read whole.
	std::size_t MaxPostBytes = 1024 * 1024;
	/// Posts per player and minute.
	uint32_t PostsPerMinute = 60;
	/// Bytes per player and hour.
	std::size_t BytesPerHour = 16 * 1024 * 1024;
	/// Players tracked at once; beyond it a new player is refused until the hour of another one ends.
	std::size_t MaxTrackedPlayers = 100000;
};

/// How the server checks and answers calls.
struct BackendOptions
{
	/// Folder of the server's database (created when missing).
	std::filesystem::path DataDirectory;
	/// Development commands run on replay; otherwise they are unknown commands that change nothing, as on a release
	/// client. A batch's IsEditor flag is never trusted for this.
	bool AllowDevCommands = false;
	/// How far a command's timestamp may lie ahead of the server's clock.
	platform::runtime::TimeSpan TimestampTolerance = platform::runtime::TimeSpan::FromWholeMinutes(5);
	/// How far a time carried in a command's arguments (radiation, daily-quest and mercenary offer rolls) may lie
	/// before the command's own timestamp; it may never lie after it.
	platform::runtime::TimeSpan ArgumentTimestampWindow = platform::runtime::TimeSpan::FromWholeHours(1);
	/// Shared-logic CRC a client must run (header SharedLogicVersion, batch SharedLogicCrc); any when unset.
	std::optional<uint32_t> SharedLogicCrc;
	/// Version of the definitions the server replays with; batches stamped with another are refused unless it is
	/// PreviousDefinitionsVersion. Any when unset.
	std::optional<uint32_t> DefinitionsVersion;
	/// Version of the tables clients ran before the pushed set (the built-in ones): a client that cannot apply the
	/// set goes on stamping it, and its batches are replayed on those tables. Set exactly when the service is given
	/// previous tables; none when unset.
	std::optional<uint32_t> PreviousDefinitionsVersion;
	/// Definitions answered to "DefsRequest" and pushed with every reply to a client that holds an older version.
	std::optional<S::DefsData> PushedDefinitions;
	FaultOptions Faults;
	/// Largest request body accepted, in bytes, counted after any transfer decoding (chunks). Bodies with a content
	/// encoding (gzip and the like) are refused: the protocol sends none.
	std::size_t MaxBodyBytes = 8 * 1024 * 1024;
	/// Sizes, rates and totals of remote-log posts.
	RemoteLogLimits RemoteLog;
	/// Connections served at once, one worker thread each; a client's idle keep-alive connection holds one too.
	std::size_t MaxConnections = 512;
	/// Accepted connections waiting for a worker; beyond them new ones wait in the system's listen backlog.
	std::size_t MaxWaitingConnections = 512;
	/// A connection that sends nothing for this long while a request is due or arriving is closed, in seconds.
	int ReadTimeoutSeconds = 2;
	/// Requests one connection carries before the server closes it; a refused request closes it at once.
	std::size_t MaxRequestsPerConnection = 100;
	/// A request body still arriving this long after its headers is refused (408), in seconds.
	int BodyDeadlineSeconds = 10;
	/// Logic cores kept in memory between calls; idle ones beyond this are dropped and rebuilt from the database.
	std::size_t MaxCachedPlayers = 10000;
	/// When set, every OK "InitRequest" reply carries a room token for the player in Response::Token, signed with
	/// this key (the room server's --room-key-file).
	std::optional<servers::room::token::RoomKey> RoomTokenKey;
	/// How long a room token holds from the reply's time.
	platform::runtime::TimeSpan RoomTokenLifetime = platform::runtime::TimeSpan::FromWholeHours(24);
};

} // namespace servers::backend
