#pragma once

#include "shared_logic/modules/records/RecordLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace S
{

/// One named module state. Wire: 92 [ModuleName, Data].
struct ModuleData
{
	std::optional<std::string> ModuleName;
	std::optional<std::vector<uint8_t>> Data;
};
ZARNOK_WIRE_RECORD(ModuleData, ZARNOK_WIRE_KEY(0, ModuleName), ZARNOK_WIRE_KEY(1, Data));

} // namespace S
