#pragma once

#include "backend/protocol/BackendWireTypes.h"
#include "shared_logic/modules/records/RecordLayout.h"

namespace S
{

/// The envelope of every exchange with the backend, an array of 5 (95). The header travels as the bytes of a
/// separate MessagePack document inside a bin member. A "SyncTime" request envelope:
///   95 c0 <bin 8/16 of the Request bytes> c0 c0 c0
struct DataCollection
{
	/// The serialised Request (requests only).
	NullableBytes Request;
	/// The serialised Response (replies only); nil in a request.
	NullableBytes Response;
	/// The call's or the reply's payload.
	NullableBytes Data;
	/// The call's second payload (requests only).
	NullableBytes State;
};
ZARNOK_WIRE_RECORD(DataCollection, ZARNOK_WIRE_KEY(1, Request), ZARNOK_WIRE_KEY(2, Response), ZARNOK_WIRE_KEY(3, Data),
                   ZARNOK_WIRE_KEY(4, State));

} // namespace S
