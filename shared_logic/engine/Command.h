#pragma once

#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace TavrikLib::SharedLogicBase
{

/// One executed command as it is logged and sent.
///
/// Wire: 93 [Timestamp, SerialNumber, SerializedCommandData]. Timestamp 638400000000000000, serial 7, and the
/// container 94 c0 cc c8 c0 c4 01 90:
///   93 cf 08 dc 0d 6a e8 9c 00 00 07 c4 08 94 c0 cc c8 c0 c4 01 90
struct Command
{
	/// Moment of execution: 100 ns ticks since 0001-01-01 on the server-synchronised clock.
	int64_t Timestamp = 0;
	/// The serial number the command was executed with.
	int32_t SerialNumber = 0;
	/// A serialised S::CommandContainer.
	std::optional<std::vector<uint8_t>> SerializedCommandData;
};
ZARNOK_WIRE_RECORD(Command, ZARNOK_WIRE_KEY(0, Timestamp), ZARNOK_WIRE_KEY(1, SerialNumber),
                   ZARNOK_WIRE_KEY(2, SerializedCommandData));

} // namespace TavrikLib::SharedLogicBase
