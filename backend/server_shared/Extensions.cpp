/*
 * Drains a stream into a byte vector.
 */
#include "backend/server_shared/Extensions.h"

namespace TavrikLib::ServerShared
{

std::vector<uint8_t> StreamExtensions::ReadAll(std::istream& stream)
{
	std::vector<uint8_t> bytes;
	char chunk[1024];
	// A short final read fails, but gcount still reports its bytes.
	while (stream.read(chunk, sizeof(chunk)) || stream.gcount() > 0)
	{
		bytes.insert(bytes.end(), chunk, chunk + stream.gcount());
	}
	return bytes;
}

} // namespace TavrikLib::ServerShared
