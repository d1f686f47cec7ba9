#pragma once

#include "shared_logic/modules/records/WireCodec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ZarnokProtocol
{

/// The text of a failed event decode: "typecode is null, struct not supported" for nil in place of a record,
/// otherwise the reader's message ("MessagePack read failed at offset N: ...").
std::string DecodeFailureText(const Wire::DecodeResult& result);

/// Decodes `payload` as the record bound to `code` and discards it (slice members take frame-arena elements).
/// nullopt when no record is bound to the code. For validators, the fuzz target and benchmarks.
std::optional<Wire::DecodeResult> DecodeByCode(uint8_t code, std::span<const uint8_t> payload);

} // namespace ZarnokProtocol
