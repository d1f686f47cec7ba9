#pragma once

#include <cstdint>
#include <istream>
#include <vector>

namespace TavrikLib::Utils
{

/// Reading whole binary streams.
struct BinaryUtils
{
	/// Everything from the reader's position to its end, read in chunks of 4096 bytes, in order. A stream that
	/// goes bad (not merely reaching its end) throws std::ios_base::failure; nothing read is returned then.
	static std::vector<uint8_t> ReadAllBytes(std::istream& reader);
};

} // namespace TavrikLib::Utils
