#pragma once

#include <cstdint>
#include <string_view>

namespace TavrikLib::ServerShared
{

/// Command ids: the CRC-32 of a command record's simple type name (without namespace) over its UTF-16LE bytes,
/// read as a signed 32-bit integer. "CommonModule_RememberAppLaunch" is 435629635 (0x19F72E43);
/// "EquipmentModule_EquipItemInSlot" is 1336261234 (0x4FA5BA72).
class CommandCode
{
public:
	/// The id of the record named `name` (UTF-8); 0 for the empty name.
	static int32_t CodeByName(std::string_view name);
};

} // namespace TavrikLib::ServerShared
