#pragma once

#include "shared_logic/engine/CommandDataConverter.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace S
{

/// The envelope of one command.
///
/// Wire: 94 [nil, CommandId, DebugInfo, CommandData]. CommandId 200, no DebugInfo, CommandData 90:
///   94 c0 cc c8 c0 c4 01 90
struct CommandContainer
{
	/// CRC-32 id of the command record's type name (CommandCode::CodeByName).
	int32_t CommandId = 0;
	/// Free text for diagnostics; the client never sets it, so it travels as nil.
	std::optional<std::string> DebugInfo;
	/// The serialised command record.
	std::optional<std::vector<uint8_t>> CommandData;
};
ZARNOK_WIRE_RECORD(CommandContainer, ZARNOK_WIRE_KEY(1, CommandId), ZARNOK_WIRE_KEY(2, DebugInfo),
                   ZARNOK_WIRE_KEY_JSON(3, CommandData, CommandDataConverter));

} // namespace S
