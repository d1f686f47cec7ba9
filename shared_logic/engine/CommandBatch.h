#pragma once

#include "shared_logic/engine/Command.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace TavrikLib::SharedLogicBase
{

/// A batch of executed commands as sent to the backend.
///
/// Wire: 95 [commandsList, controlHash, SharedLogicCrc, DefinitionsVersion, IsEditor]. An empty batch with all
/// stamps zero: 95 90 00 00 00 c2. A batch read without element 0 (or with nil there) has no commandsList at all.
struct CommandBatch
{
	/// The commands in execution order; empty (not null) in a new batch. A null command (nil) stays null; the
	/// engine only ever adds real ones, and the backend refuses a batch that holds a null one.
	std::optional<std::vector<std::optional<Command>>> commandsList = std::vector<std::optional<Command>>{};
	/// The control hash after the last command for a batch read back from the command log; 0 in a batch sent from
	/// memory, whose hash travels in the request header.
	int32_t controlHash = 0;
	/// The shared-logic version stamp the commands were executed under.
	uint32_t SharedLogicCrc = 0;
	/// The definitions version the commands were executed under.
	uint32_t DefinitionsVersion = 0;
	/// True when the batch was produced inside the editor.
	bool IsEditor = false;
};
ZARNOK_WIRE_RECORD(CommandBatch, ZARNOK_WIRE_KEY(0, commandsList), ZARNOK_WIRE_KEY(1, controlHash),
                   ZARNOK_WIRE_KEY(2, SharedLogicCrc), ZARNOK_WIRE_KEY(3, DefinitionsVersion),
                   ZARNOK_WIRE_KEY(4, IsEditor));

} // namespace TavrikLib::SharedLogicBase
