#pragma once

#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace SaveSystem
{

/// One logged command as it crosses IStorage.
struct Command
{
	/// The command's serial number.
	int32_t SerialNumber = 0;
	/// The serialised command container.
	std::vector<uint8_t> SerializedCommandData;
	/// Shared-logic version stamp of the client that ran it.
	uint32_t SharedLogicCrc = 0;
	/// Definitions version of that client.
	uint32_t DefinitionsVersion = 0;
	/// The state's control hash after the command, when the caller has it.
	std::optional<int32_t> Hash;
	/// The command's time in 100 ns ticks since 0001-01-01.
	int64_t Timestamp = 0;

	friend bool operator==(const Command&, const Command&) = default;
};
/// The canonical form the storages sign: 96 [SerialNumber, SerializedCommandData, SharedLogicCrc,
/// DefinitionsVersion, Hash, Timestamp].
ZARNOK_WIRE_RECORD(Command, ZARNOK_WIRE_KEY(0, SerialNumber), ZARNOK_WIRE_KEY(1, SerializedCommandData),
                   ZARNOK_WIRE_KEY(2, SharedLogicCrc), ZARNOK_WIRE_KEY(3, DefinitionsVersion), ZARNOK_WIRE_KEY(4, Hash),
                   ZARNOK_WIRE_KEY(5, Timestamp));

} // namespace SaveSystem
