#pragma once

#include "backend/protocol/BackendWireTypes.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <optional>
#include <string>
#include <string_view>

namespace S
{

/// The JSON object in Response::DebugInfo of a HASH_CHECK_FAILED reply:
///   {"Commands": "...", "Client": "...", "Server": "..."}
struct HashMismatchInfo
{
	NullableString Commands;
	NullableString Client;
	NullableString Server;
};
ZARNOK_WIRE_RECORD(HashMismatchInfo, ZARNOK_WIRE_KEY(0, Commands), ZARNOK_WIRE_KEY(1, Client),
                   ZARNOK_WIRE_KEY(2, Server));

/// Compact JSON of the record.
std::string ToJson(const HashMismatchInfo& info);
/// The record read from JSON text; std::nullopt for text that is not a JSON object of that shape.
std::optional<HashMismatchInfo> HashMismatchInfoFromJson(std::string_view json);

} // namespace S
