#pragma once

#include "platform/runtime/OrderedMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace S
{

/// Module type name without namespace ("EquipmentModule") -> the serialised state of that module. Keeps the order
/// in which keys were first inserted; that order is written to the wire and hashed.
using ModulesMap = platform::runtime::OrderedMap<std::string, std::vector<uint8_t>>;

} // namespace S
