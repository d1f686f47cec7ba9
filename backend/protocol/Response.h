#pragma once

#include "backend/protocol/BackendEnums.h"
#include "backend/protocol/BackendWireTypes.h"
#include "backend/protocol/SubResponses.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>

namespace S
{

/// The reply header, an array of 15 (9f). OK with SessionId 7 and everything else zero:
///   9f c0 02 c0 c0 00 c0 c0 00 c0 c2 c0 07 c0 c0 00
/// The reply carries no signature: nothing in it is authenticated.
struct Response
{
	/// 0 when the key is missing, which is not OK.
	S::ResponseCode ResponseCode{};
	NullableString ServerStackTrace;
	/// The player's GUID as the server knows it, 16 wire bytes.
	NullableBytes PlayerId;
	/// The server's UTC time in 100 ns ticks since 0001-01-01.
	int64_t Timestamp = 0;
	std::optional<S::DefsData> DefsData;
	/// When a maintenance begins, in ticks; 0 for none.
	int64_t MaintenanceTimestamp = 0;
	NullableBytes Inbox;
	bool Banned = false;
	NullableString DebugInfo;
	int64_t SessionId = 0;
	/// The server's serialised profile (replaces the stored one on a state mismatch). Never logged.
	NullableBytes ActualUserProfile;
	/// An access token. Never logged.
	NullableBytes Token;
	int32_t ShortId = 0;
};
ZARNOK_WIRE_RECORD(Response, ZARNOK_WIRE_KEY(1, ResponseCode), ZARNOK_WIRE_KEY(2, ServerStackTrace),
                   ZARNOK_WIRE_KEY(3, PlayerId), ZARNOK_WIRE_KEY(4, Timestamp), ZARNOK_WIRE_KEY(6, DefsData),
                   ZARNOK_WIRE_KEY(7, MaintenanceTimestamp), ZARNOK_WIRE_KEY(8, Inbox), ZARNOK_WIRE_KEY(9, Banned),
                   ZARNOK_WIRE_KEY(10, DebugInfo), ZARNOK_WIRE_KEY(11, SessionId),
                   ZARNOK_WIRE_KEY(12, ActualUserProfile), ZARNOK_WIRE_KEY(13, Token), ZARNOK_WIRE_KEY(14, ShortId));

/// A one-line summary of a reply that is safe to log: the code, session id, timestamp, short id and the sizes of the
/// byte members. Token, profile, inbox, stack trace and debug text are never included (only their lengths).
std::string DescribeForLog(const Response& response);

} // namespace S
