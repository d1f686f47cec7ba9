#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace TavrikLib::ServerShared
{

/// The standard CRC-32 (zlib, IEEE 802.3): reflected polynomial 0xEDB88320, register preset to the seed, final
/// complement. Used for command ids, storage checksums and host tags.
class Crc32
{
public:
	static constexpr uint32_t DefaultPolynomial = 0xEDB88320u;
	static constexpr uint32_t DefaultSeed = 0xFFFFFFFFu;

	/// CRC of the bytes with the default polynomial and seed; 0 for no bytes.
	static uint32_t Compute(std::span<const uint8_t> bytes);
	/// CRC of the bytes with the default polynomial; the seed enters the register as it is (not inverted).
	static uint32_t ComputeWithSeed(uint32_t seed, std::span<const uint8_t> bytes);
	/// The general form: the table of `polynomial` (built for this call unless it is the default one) and `seed`.
	static uint32_t ComputeWithPolynomial(uint32_t polynomial, uint32_t seed, std::span<const uint8_t> bytes);
	/// CRC of the text's UTF-16LE bytes (two per UTF-16 code unit, low byte first, no byte-order mark) with the
	/// default polynomial and seed; 0 for the empty text. `utf8` is converted first, so a character above U+00FF
	/// contributes its UTF-16 code unit, not its UTF-8 bytes.
	static uint32_t ComputeString(std::string_view utf8);
};

} // namespace TavrikLib::ServerShared
