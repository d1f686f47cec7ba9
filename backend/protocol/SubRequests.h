#pragma once

#include "backend/protocol/BackendWireTypes.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>

/// The sub-request records that sit in the slots of the request header. Each record is an array of its highest
/// key + 1 elements, nil at keys without a member; a record without members is always 90.
namespace S
{

/// Slot of "InitRequest"; the client leaves State null, so the slot is 92 c0 c0.
struct InitRequest
{
	NullableBytes State;
};
ZARNOK_WIRE_RECORD(InitRequest, ZARNOK_WIRE_KEY(1, State));

/// Slot of "ProcessCommandsBatchRequest". Hash -5, 3 commands, not editor: 95 c0 c0 fb 03 c2.
struct ProcessCommandsBatchRequest
{
	/// The state's control hash after the batch.
	int32_t hashCode = 0;
	/// Number of commands in the batch.
	int32_t CommandCount = 0;
	/// True in the editor or a debug build.
	bool IsEditor = false;
};
ZARNOK_WIRE_RECORD(ProcessCommandsBatchRequest, ZARNOK_WIRE_KEY(2, hashCode), ZARNOK_WIRE_KEY(3, CommandCount),
                   ZARNOK_WIRE_KEY(4, IsEditor));

struct SyncTime
{
};
ZARNOK_WIRE_RECORD(SyncTime);

struct DefsRequest
{
};
ZARNOK_WIRE_RECORD(DefsRequest);

struct ResetRequest
{
};
ZARNOK_WIRE_RECORD(ResetRequest);

struct SetFacebookIdRequest
{
	NullableString FacebookId;
	bool Forced = false;
};
ZARNOK_WIRE_RECORD(SetFacebookIdRequest, ZARNOK_WIRE_KEY(1, FacebookId), ZARNOK_WIRE_KEY(2, Forced));

struct GetProfileByFacebookIdRequest
{
	NullableString FacebookId;
	NullableBytes PlayerId;
};
ZARNOK_WIRE_RECORD(GetProfileByFacebookIdRequest, ZARNOK_WIRE_KEY(2, FacebookId), ZARNOK_WIRE_KEY(6, PlayerId));

struct GetRandomUserIds
{
	NullableList<std::string> IgnoreFacebookIds;
	NullableList<std::vector<uint8_t>> IgnorePlayerIds;
};
ZARNOK_WIRE_RECORD(GetRandomUserIds, ZARNOK_WIRE_KEY(1, IgnoreFacebookIds), ZARNOK_WIRE_KEY(2, IgnorePlayerIds));

struct ReplaceStateRequest
{
	NullableBytes State;
};
ZARNOK_WIRE_RECORD(ReplaceStateRequest, ZARNOK_WIRE_KEY(1, State));

struct RegisterPayment
{
	NullableString userName;
	float paymentAmountOut = 0;
	float paymentAmountLocal = 0;
	NullableString paymentCurrency;
};
ZARNOK_WIRE_RECORD(RegisterPayment, ZARNOK_WIRE_KEY(2, userName), ZARNOK_WIRE_KEY(3, paymentAmountOut),
                   ZARNOK_WIRE_KEY(4, paymentAmountLocal), ZARNOK_WIRE_KEY(5, paymentCurrency));

struct SendFeedback
{
	NullableString email;
	NullableString caption;
	NullableString description;
};
ZARNOK_WIRE_RECORD(SendFeedback, ZARNOK_WIRE_KEY(1, email), ZARNOK_WIRE_KEY(2, caption),
                   ZARNOK_WIRE_KEY(3, description));

struct LeaderboardRegisterRecord
{
	double Score = 0;
	NullableString Type;
	NullableString Name;
	NullableString FacebookId;
	bool Add = false;
};
ZARNOK_WIRE_RECORD(LeaderboardRegisterRecord, ZARNOK_WIRE_KEY(1, Score), ZARNOK_WIRE_KEY(2, Type),
                   ZARNOK_WIRE_KEY(3, Name), ZARNOK_WIRE_KEY(4, FacebookId), ZARNOK_WIRE_KEY(5, Add));

struct LeaderboardGetRank
{
	NullableString Type;
};
ZARNOK_WIRE_RECORD(LeaderboardGetRank, ZARNOK_WIRE_KEY(1, Type));

struct LeaderboardGetRankTop
{
	NullableString Type;
	int32_t Amount = 0;
	int32_t From = 0;
	int32_t To = 0;
};
ZARNOK_WIRE_RECORD(LeaderboardGetRankTop, ZARNOK_WIRE_KEY(1, Type), ZARNOK_WIRE_KEY(2, Amount),
                   ZARNOK_WIRE_KEY(3, From), ZARNOK_WIRE_KEY(4, To));

struct LeaderboardGetRankTopChunk
{
	NullableString Type;
	int32_t LeagueIndex = 0;
	bool UseLeagueIndex = false;
};
ZARNOK_WIRE_RECORD(LeaderboardGetRankTopChunk, ZARNOK_WIRE_KEY(1, Type), ZARNOK_WIRE_KEY(2, LeagueIndex),
                   ZARNOK_WIRE_KEY(3, UseLeagueIndex));

struct LeaderboardGetFacebookFriendsTop
{
	NullableList<std::string> Friends;
	NullableString Type;
};
ZARNOK_WIRE_RECORD(LeaderboardGetFacebookFriendsTop, ZARNOK_WIRE_KEY(1, Friends), ZARNOK_WIRE_KEY(2, Type));

struct UsePromo
{
	/// The promo code entered.
	NullableString Promo;
};
ZARNOK_WIRE_RECORD(UsePromo, ZARNOK_WIRE_KEY(1, Promo));

/// A message for a player's inbox: a body and the name of its type (for example "LocalizedMessage").
struct ServerMessage
{
	NullableBytes Data;
	NullableString MessageType;
};
ZARNOK_WIRE_RECORD(ServerMessage, ZARNOK_WIRE_KEY(1, Data), ZARNOK_WIRE_KEY(2, MessageType));

struct SendServerMessage
{
	std::optional<ServerMessage> Message;
};
ZARNOK_WIRE_RECORD(SendServerMessage, ZARNOK_WIRE_KEY(1, Message));

struct ClearServerMessagesInbox
{
};
ZARNOK_WIRE_RECORD(ClearServerMessagesInbox);

struct GetServerMessagesInbox
{
	bool GetBroadcasts = false;
	int64_t LastSeenBroadcastSerialId = 0;
	NullableString SystemLanguage;
	int32_t Sequence = 0;
	int64_t StateBirthday = 0;
};
ZARNOK_WIRE_RECORD(GetServerMessagesInbox, ZARNOK_WIRE_KEY(1, GetBroadcasts),
                   ZARNOK_WIRE_KEY(2, LastSeenBroadcastSerialId), ZARNOK_WIRE_KEY(3, SystemLanguage),
                   ZARNOK_WIRE_KEY(4, Sequence), ZARNOK_WIRE_KEY(5, StateBirthday));

struct LeagueRegisterRequest
{
	platform::runtime::Guid PlayerId;
	NullableString Name;
	NullableString FacebookId;
};
ZARNOK_WIRE_RECORD(LeagueRegisterRequest, ZARNOK_WIRE_KEY(0, PlayerId), ZARNOK_WIRE_KEY(1, Name),
                   ZARNOK_WIRE_KEY(2, FacebookId));

struct LeaguePlayerGlobalRankRequest
{
	platform::runtime::Guid PlayerId;
};
ZARNOK_WIRE_RECORD(LeaguePlayerGlobalRankRequest, ZARNOK_WIRE_KEY(0, PlayerId));

struct LeaguePlayerLeagueRankRequest
{
	platform::runtime::Guid PlayerId;
};
ZARNOK_WIRE_RECORD(LeaguePlayerLeagueRankRequest, ZARNOK_WIRE_KEY(0, PlayerId));

struct LeagueDivisionRanksRequest
{
	platform::runtime::Guid PlayerId;
};
ZARNOK_WIRE_RECORD(LeagueDivisionRanksRequest, ZARNOK_WIRE_KEY(0, PlayerId));

struct LeagueTopRequest
{
	platform::runtime::Guid PlayerId;
	int32_t Amount = 0;
};
ZARNOK_WIRE_RECORD(LeagueTopRequest, ZARNOK_WIRE_KEY(0, PlayerId), ZARNOK_WIRE_KEY(1, Amount));

struct LeagueGlobalTopRequest
{
	platform::runtime::Guid PlayerId;
	int32_t Amount = 0;
};
ZARNOK_WIRE_RECORD(LeagueGlobalTopRequest, ZARNOK_WIRE_KEY(0, PlayerId), ZARNOK_WIRE_KEY(1, Amount));

struct DeleteUserRequest
{
};
ZARNOK_WIRE_RECORD(DeleteUserRequest);

/// One call of a typed server API: which call, and its serialised arguments.
struct TypedApiCall
{
	int32_t Type = 0;
	NullableBytes Data;
};
ZARNOK_WIRE_RECORD(TypedApiCall, ZARNOK_WIRE_KEY(0, Type), ZARNOK_WIRE_KEY(1, Data));

struct ValidateSessionRequest
{
};
ZARNOK_WIRE_RECORD(ValidateSessionRequest);

struct LeaderboardGetSeasonInfoRequest
{
};
ZARNOK_WIRE_RECORD(LeaderboardGetSeasonInfoRequest);

/// A call of a server extension module: the module addressed and its serialised request.
struct ExtensionModuleRequest
{
	NullableString ModuleType;
	NullableBytes Request;
};
ZARNOK_WIRE_RECORD(ExtensionModuleRequest, ZARNOK_WIRE_KEY(0, ModuleType), ZARNOK_WIRE_KEY(1, Request));

/// Captured request bodies, in order; a new one holds an empty list, a read one whatever the stream holds.
struct BenchmarkRequest
{
	NullableList<std::vector<uint8_t>> SerializedRequest = std::vector<std::vector<uint8_t>>{};
};
ZARNOK_WIRE_RECORD(BenchmarkRequest, ZARNOK_WIRE_KEY(1, SerializedRequest));

} // namespace S
