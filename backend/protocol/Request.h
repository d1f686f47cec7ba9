#pragma once

#include "backend/protocol/BackendEnums.h"
#include "backend/protocol/BackendWireTypes.h"
#include "backend/protocol/SubRequests.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>

namespace S
{

/// The request header: the caller's identity and versions, and one slot per backend method. A call fills exactly
/// one slot. Written as an array of 48 (dc 00 30); keys 0, 17 and 23..27 are always nil. An empty header:
///   dc 00 30 c0 c0 00 00 c0 c0 c0 c0 c0 c0 c0 00 c0 c0 c0 00 c0 c0 c0 00 ...
struct Request
{
	/// The player's GUID, 16 wire bytes.
	NullableBytes UserId;
	NullableString DeviceUniqueId;
	NetworkType NetworkId = NetworkType::IOS_NETWORK;
	/// Session id of the last successful reply; 0 before the first.
	int64_t SessionId = 0;
	std::optional<S::InitRequest> InitRequest;
	std::optional<S::ProcessCommandsBatchRequest> ProcessCommandsBatchRequest;
	std::optional<S::ResetRequest> ResetRequest;
	std::optional<S::SetFacebookIdRequest> SetFacebookIdRequest;
	std::optional<S::GetProfileByFacebookIdRequest> GetProfileByFacebookIdRequest;
	std::optional<S::GetRandomUserIds> GetRandomUserIds;
	std::optional<S::SyncTime> SyncTime;
	std::optional<S::ReplaceStateRequest> ReplaceStateRequest;
	std::optional<S::RegisterPayment> RegisterPayment;
	std::optional<S::SendFeedback> SendFeedback;
	std::optional<S::LeaderboardRegisterRecord> LeaderboardRegisterRecord;
	std::optional<S::LeaderboardGetRank> LeaderboardGetRank;
	std::optional<S::LeaderboardGetRankTop> LeaderboardGetRankTop;
	std::optional<S::LeaderboardGetRankTopChunk> LeaderboardGetRankTopChunk;
	std::optional<S::LeaderboardGetFacebookFriendsTop> LeaderboardGetFacebookFriendsTop;
	std::optional<S::UsePromo> UsePromo;
	std::optional<S::SendServerMessage> SendServerMessage;
	std::optional<S::ClearServerMessagesInbox> ClearServerMessagesInbox;
	std::optional<S::GetServerMessagesInbox> GetServerMessagesInbox;
	/// Game-defined request bytes; the client leaves it null.
	NullableBytes GameSpecificRequest;
	/// The shared-logic CRC of the build, as int32 on the wire: set it with WireInt32(crc).
	int32_t SharedLogicVersion = 0;
	/// The definitions version held, as int32 on the wire: set it with WireInt32(version).
	int32_t DefsVersion = 0;
	/// Request serial number; the client leaves it 0.
	int32_t SerialNumber = 0;
	std::optional<LeagueRegisterRequest> LeagueRegister;
	std::optional<LeaguePlayerGlobalRankRequest> LeaguePlayerGlobalRank;
	std::optional<LeaguePlayerLeagueRankRequest> LeaguePlayerLeagueRank;
	std::optional<LeagueDivisionRanksRequest> LeagueDivisionRanks;
	std::optional<LeagueTopRequest> LeagueTop;
	std::optional<LeagueGlobalTopRequest> LeagueGlobalTop;
	std::optional<S::DefsRequest> DefsRequest;
	std::optional<S::DeleteUserRequest> DeleteUserRequest;
	std::optional<TypedApiCall> GlobalConflictApiCall;
	std::optional<TypedApiCall> PlayerProfile;
	std::optional<S::ValidateSessionRequest> ValidateSessionRequest;
	std::optional<S::LeaderboardGetSeasonInfoRequest> LeaderboardGetSeasonInfoRequest;
	std::optional<S::ExtensionModuleRequest> ExtensionModuleRequest;
	std::optional<S::ExtensionModuleRequest> ExtensionModuleAsyncRequest;
};
ZARNOK_WIRE_RECORD(Request, ZARNOK_WIRE_KEY(1, UserId), ZARNOK_WIRE_KEY(2, NetworkId), ZARNOK_WIRE_KEY(3, SessionId),
                   ZARNOK_WIRE_KEY(4, InitRequest), ZARNOK_WIRE_KEY(5, ProcessCommandsBatchRequest),
                   ZARNOK_WIRE_KEY(6, ResetRequest), ZARNOK_WIRE_KEY(7, DeviceUniqueId),
                   ZARNOK_WIRE_KEY(8, SetFacebookIdRequest), ZARNOK_WIRE_KEY(9, GetProfileByFacebookIdRequest),
                   ZARNOK_WIRE_KEY(10, GetRandomUserIds), ZARNOK_WIRE_KEY(11, SharedLogicVersion),
                   ZARNOK_WIRE_KEY(12, SyncTime), ZARNOK_WIRE_KEY(13, ReplaceStateRequest),
                   ZARNOK_WIRE_KEY(14, RegisterPayment), ZARNOK_WIRE_KEY(15, SerialNumber),
                   ZARNOK_WIRE_KEY(16, SendFeedback), ZARNOK_WIRE_KEY(18, DefsVersion),
                   ZARNOK_WIRE_KEY(19, LeaderboardRegisterRecord), ZARNOK_WIRE_KEY(20, LeaderboardGetRank),
                   ZARNOK_WIRE_KEY(21, LeaderboardGetRankTop), ZARNOK_WIRE_KEY(22, LeaderboardGetRankTopChunk),
                   ZARNOK_WIRE_KEY(28, LeaderboardGetFacebookFriendsTop), ZARNOK_WIRE_KEY(29, UsePromo),
                   ZARNOK_WIRE_KEY(30, SendServerMessage), ZARNOK_WIRE_KEY(31, ClearServerMessagesInbox),
                   ZARNOK_WIRE_KEY(32, GetServerMessagesInbox), ZARNOK_WIRE_KEY(33, GameSpecificRequest),
                   ZARNOK_WIRE_KEY(34, LeagueRegister), ZARNOK_WIRE_KEY(35, LeaguePlayerGlobalRank),
                   ZARNOK_WIRE_KEY(36, LeaguePlayerLeagueRank), ZARNOK_WIRE_KEY(37, LeagueDivisionRanks),
                   ZARNOK_WIRE_KEY(38, LeagueTop), ZARNOK_WIRE_KEY(39, LeagueGlobalTop),
                   ZARNOK_WIRE_KEY(40, DefsRequest), ZARNOK_WIRE_KEY(41, DeleteUserRequest),
                   ZARNOK_WIRE_KEY(42, GlobalConflictApiCall), ZARNOK_WIRE_KEY(43, PlayerProfile),
                   ZARNOK_WIRE_KEY(44, ValidateSessionRequest), ZARNOK_WIRE_KEY(45, LeaderboardGetSeasonInfoRequest),
                   ZARNOK_WIRE_KEY(46, ExtensionModuleRequest), ZARNOK_WIRE_KEY(47, ExtensionModuleAsyncRequest));

/// A 32-bit stamp held unsigned (the shared-logic CRC, the definitions version) in the int32 form the header
/// carries: the same 32 bits, so a CRC of 2^31 or more goes out as a negative int32 (d2 ...), never as uint32 (ce).
constexpr int32_t WireInt32(uint32_t stamp)
{
	return static_cast<int32_t>(stamp);
}

} // namespace S
