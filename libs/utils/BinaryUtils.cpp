/*
 * Drains a stream through a fixed buffer into a growing byte vector.
 */
#include "libs/utils/BinaryUtils.h"

#include <array>

namespace TavrikLib::Utils
{

std::vector<uint8_t> BinaryUtils::ReadAllBytes(std::istream& reader)
{
	std::vector<uint8_t> bytes;
	std::array<char, 4096> chunk{};
	while (reader)
	{
		reader.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
		const auto* first = reinterpret_cast<const uint8_t*>(chunk.data());
		// The last read usually comes up short, so gcount() gives the valid bytes, possibly 0.
		bytes.insert(bytes.end(), first, first + reader.gcount());
	}
	// Reaching the end sets failbit too, so only badbit counts as an error.
	if (reader.bad())
	{
		throw std::ios_base::failure("Reading the stream failed.");
	}
	return bytes;
}

} // namespace TavrikLib::Utils
