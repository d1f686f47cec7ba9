/*
 * Derives a command's id by reinterpreting the CRC-32 of its name as signed.
 */
#include "backend/protocol/CommandCode.h"

#include "backend/protocol/Crc32.h"

namespace TavrikLib::ServerShared
{

int32_t CommandCode::CodeByName(std::string_view name)
{
	return static_cast<int32_t>(Crc32::ComputeString(name));
}

} // namespace TavrikLib::ServerShared
