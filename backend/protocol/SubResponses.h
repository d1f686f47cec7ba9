/*
 * Defines the reply structs and, through the macro after each one, binds every member to an array
 * position. The key number, not the declaration order, decides where a value sits, so changing a
 * key changes the wire format even though the struct still compiles. Replies that nest other
 * records need those declared first: ServerMessage comes from the request header, while
 * LeaderboardRecord, SeasonEndInfo and LeaguePlayerInfo stand above their users here.
 */
#pragma once

#include "backend/protocol/BackendEnums.h"
#include "backend/protocol/BackendWireTypes.h"
#include "backend/protocol/SubRequests.h"
#include "platform/runtime/OrderedMap.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>

/// The records of the backend's replies. Lists that a new record holds empty read back null when the stream has
/// nil or no element for them.
namespace S
{

/// Definitions pushed by the server. PageName "A", Json "[]", Version 7: 94 c0 91 a1 41 91 a2 5b 5d 07.
struct DefsData
{
	/// Names of the definition pages.
	NullableList<std::string> PageName = std::vector<std::string>{};
	/// The JSON text of each page; Json[i] belongs to PageName[i].
	NullableList<std::string> Json = std::vector<std::string>{};
	/// Version of this set of definitions.
	int32_t Version = 0;
};
// The two lists travel as separate elements and nothing here ties their lengths, so compare the
// sizes and test both for null before using an index from one in the other.
ZARNOK_WIRE_RECORD(DefsData, ZARNOK_WIRE_KEY(1, PageName), ZARNOK_WIRE_KEY(2, Json), ZARNOK_WIRE_KEY(3, Version));

// The keys run from 1 to 4, so the record takes five elements and element 0 is nil.
struct UsePromoResponse
{
	// The empty braces start the code at the enum's zero value, so a new record already holds a
	// code before anything is read.
	PromoCodeResponseCode PromoResponseCode{};
	NullableString Function;
	NullableString Parameter;
	NullableString PromoCode;
};
ZARNOK_WIRE_RECORD(UsePromoResponse, ZARNOK_WIRE_KEY(1, PromoResponseCode), ZARNOK_WIRE_KEY(2, Function),
                   ZARNOK_WIRE_KEY(3, Parameter), ZARNOK_WIRE_KEY(4, PromoCode));

// Key 1 is the highest, giving two elements: a sent message is 92 c0 c3.
struct SendMessageResponse
{
	bool MessageSent = false;
};
ZARNOK_WIRE_RECORD(SendMessageResponse, ZARNOK_WIRE_KEY(1, MessageSent));

// Has the same layout as SendMessageResponse, so the bytes alone do not tell the two apart; the
// reader must know which reply it expects.
struct SendServerMessageResponse
{
	bool MessageSent = false;
};
ZARNOK_WIRE_RECORD(SendServerMessageResponse, ZARNOK_WIRE_KEY(1, MessageSent));

struct ServerMessagesInbox
{
	// A new record writes this as an empty list, 92 c0 90, which differs from a null list, 92 c0
	// c0. Test for null before iterating over a decoded one.
	NullableList<ServerMessage> Messages = std::vector<ServerMessage>{};
};
ZARNOK_WIRE_RECORD(ServerMessagesInbox, ZARNOK_WIRE_KEY(1, Messages));

// Success with no new id is 93 c0 c3 c0: the last nil is NewPlayerId, the first is the unused key
// 0.
struct SetFacebookIdResponse
{
	bool Success = false;
	NullableBytes NewPlayerId;
};
ZARNOK_WIRE_RECORD(SetFacebookIdResponse, ZARNOK_WIRE_KEY(1, Success), ZARNOK_WIRE_KEY(2, NewPlayerId));

struct GetRandomUserIdsResponse
{
	// Has no initialiser, unlike ServerMessagesInbox's list, so a new record holds null here
	// instead of an empty list.
	NullableList<int32_t> UserIds;
};
ZARNOK_WIRE_RECORD(GetRandomUserIdsResponse, ZARNOK_WIRE_KEY(1, UserIds));

struct GetProfileByFacebookIdResponse
{
	NullableString FacebookId;
	NullableBytes Profile;
	GetProfileByFacebookIdCode ResultCode{};
};
ZARNOK_WIRE_RECORD(GetProfileByFacebookIdResponse, ZARNOK_WIRE_KEY(1, FacebookId), ZARNOK_WIRE_KEY(2, Profile),
                   ZARNOK_WIRE_KEY(3, ResultCode));

struct LeaderboardGetRankResponse
{
	// Zero is also the starting value, so read UserFound before relying on the rank. Rank 5 for a
	// found user is 93 c0 05 c3.
	int32_t Rank = 0;
	bool UserFound = false;
};
ZARNOK_WIRE_RECORD(LeaderboardGetRankResponse, ZARNOK_WIRE_KEY(1, Rank), ZARNOK_WIRE_KEY(2, UserFound));

struct LeaderboardGetSeasonInfoResponse
{
	NullableString SeasonId;
	int32_t SeasonIndex = 0;
	int64_t SeasonEndTimestamp = 0;
};
ZARNOK_WIRE_RECORD(LeaderboardGetSeasonInfoResponse, ZARNOK_WIRE_KEY(1, SeasonId), ZARNOK_WIRE_KEY(2, SeasonIndex),
                   ZARNOK_WIRE_KEY(3, SeasonEndTimestamp));

struct LeaderboardRecord
{
	int32_t Rank = 0;
	NullableString Name;
	// A 32-bit integer, whereas LeaderboardRegisterRecord carries its Score as a double;
	// converting from that type can lose the fraction or overflow.
	int32_t Score = 0;
	NullableBytes UserId;
	NullableString FacebookId;
};
ZARNOK_WIRE_RECORD(LeaderboardRecord, ZARNOK_WIRE_KEY(1, Rank), ZARNOK_WIRE_KEY(2, Name), ZARNOK_WIRE_KEY(3, Score),
                   ZARNOK_WIRE_KEY(4, UserId), ZARNOK_WIRE_KEY(5, FacebookId));

// Each entry is a complete nested array. One entry with Rank 1 and nothing else set gives 92 c0 91
// 96 c0 01 c0 00 c0 c0.
struct LeaderboardGetRankTopResponse
{
	NullableList<LeaderboardRecord> Records = std::vector<LeaderboardRecord>{};
};
ZARNOK_WIRE_RECORD(LeaderboardGetRankTopResponse, ZARNOK_WIRE_KEY(1, Records));

struct LeaderboardGetRankTopChunkResponse
{
	NullableList<LeaderboardRecord> Records = std::vector<LeaderboardRecord>{};
};
ZARNOK_WIRE_RECORD(LeaderboardGetRankTopChunkResponse, ZARNOK_WIRE_KEY(1, Records));

/// MatchId null, Draw, Extra null: 94 c0 c0 03 c0.
struct MatchEnd
{
	NullableString MatchId;
	MatchResult Result{};
	std::optional<platform::runtime::OrderedMap<std::string, std::string>> Extra;
};
// Key 1 has no member and is written as nil, which keeps Result at element 2; renumbering to close
// the gap would move Result and Extra.
ZARNOK_WIRE_RECORD(MatchEnd, ZARNOK_WIRE_KEY(0, MatchId), ZARNOK_WIRE_KEY(2, Result), ZARNOK_WIRE_KEY(3, Extra));

/// No leading nil: Season is element 0.
struct SeasonEndInfo
{
	int32_t Season = 0;
	int32_t GlobalPlace = 0;
	int32_t LeaguePlace = 0;
	int32_t DivisionPlace = 0;
	int32_t LeagueLevel = 0;
	int32_t LeagueChange = 0;
	int64_t Score = 0;
};
// Seven members on keys 0 to 6 leave no gaps: Season 3 with zeros elsewhere is 97 03 00 00 00 00
// 00 00.
ZARNOK_WIRE_RECORD(SeasonEndInfo, ZARNOK_WIRE_KEY(0, Season), ZARNOK_WIRE_KEY(1, GlobalPlace),
                   ZARNOK_WIRE_KEY(2, LeaguePlace), ZARNOK_WIRE_KEY(3, DivisionPlace), ZARNOK_WIRE_KEY(4, LeagueLevel),
                   ZARNOK_WIRE_KEY(5, LeagueChange), ZARNOK_WIRE_KEY(6, Score));

struct LeaguePlayerInfo
{
	platform::runtime::Guid PlayerId;
	NullableString FacebookId;
	int64_t Score = 0;
	int32_t Season = 0;
	int32_t LeagueLevel = 0;
	platform::runtime::Guid DivisionId;
	// Null until set, so a new record does not start with an empty list.
	NullableList<SeasonEndInfo> UnclaimedRewards;
	NullableString Name;
	bool IsBot = false;
	int64_t BestScore = 0;
};
// Keys start at 1 here, unlike in SeasonEndInfo, so ten members take eleven elements.
ZARNOK_WIRE_RECORD(LeaguePlayerInfo, ZARNOK_WIRE_KEY(1, PlayerId), ZARNOK_WIRE_KEY(2, FacebookId),
                   ZARNOK_WIRE_KEY(3, Score), ZARNOK_WIRE_KEY(4, Season), ZARNOK_WIRE_KEY(5, LeagueLevel),
                   ZARNOK_WIRE_KEY(6, DivisionId), ZARNOK_WIRE_KEY(7, UnclaimedRewards), ZARNOK_WIRE_KEY(8, Name),
                   ZARNOK_WIRE_KEY(9, IsBot), ZARNOK_WIRE_KEY(10, BestScore));

struct DivisionInfo
{
	platform::runtime::Guid Id;
	int32_t LeagueLevel = 0;
	int32_t Population = 0;
	int32_t Season = 0;
	int32_t BotsCount = 0;
};
ZARNOK_WIRE_RECORD(DivisionInfo, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, LeagueLevel),
                   ZARNOK_WIRE_KEY(2, Population), ZARNOK_WIRE_KEY(3, Season), ZARNOK_WIRE_KEY(4, BotsCount));

struct LeagueRegisterResponse
{
	// An absent player is nil at element 0, and the season fields keep their positions.
	std::optional<LeaguePlayerInfo> PlayerInfo;
	int32_t CurrentSeason = 0;
	platform::runtime::DateTime SeasonStart;
	platform::runtime::DateTime SeasonEnd;
};
ZARNOK_WIRE_RECORD(LeagueRegisterResponse, ZARNOK_WIRE_KEY(0, PlayerInfo), ZARNOK_WIRE_KEY(1, CurrentSeason),
                   ZARNOK_WIRE_KEY(2, SeasonStart), ZARNOK_WIRE_KEY(3, SeasonEnd));

// A new record is 92 c0 00, where the nil is the null Ranks list and not an unused key.
struct LeagueTopResponse
{
	NullableList<LeaguePlayerInfo> Ranks;
	int32_t PlayerRank = 0;
};
ZARNOK_WIRE_RECORD(LeagueTopResponse, ZARNOK_WIRE_KEY(0, Ranks), ZARNOK_WIRE_KEY(1, PlayerRank));

} // namespace S
