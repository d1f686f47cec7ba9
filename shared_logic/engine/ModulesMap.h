#pragma once

#include "platform/runtime/OrderedMap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace S
{

/// Module type name without namespace ("EquipmentModule") -> the serialised state of that module. Keeps the order
/// in which keys were first inserted; that order is written to the wire and hashed. A null state (nil on the wire)
/// is kept as null and written back as nil.
using ModulesMap = platform::runtime::OrderedMap<std::string, std::optional<std::vector<uint8_t>>>;

} // namespace S
