/*
 * Computes table-driven CRC-32 values, one table lookup per byte. The public functions differ only
 * in the table, seed and bytes they hand to one shared loop.
 */
#include "backend/protocol/Crc32.h"

#include "platform/runtime/TextEncoding.h"

#include <array>

namespace TavrikLib::ServerShared
{
namespace
{

using Table = std::array<uint32_t, 256>;

// Entry i is the register after shifting i out bit by bit. For i = 128, seven plain shifts leave
// 1, and the eighth gives 0 ^ polynomial, so entry 128 is the polynomial itself.
constexpr Table MakeTable(uint32_t polynomial)
{
	Table table{};
	for (uint32_t i = 0; i < 256; ++i)
	{
		uint32_t value = i;
		for (int bit = 0; bit < 8; ++bit)
		{
			value = (value & 1u) != 0 ? (value >> 1) ^ polynomial : value >> 1;
		}
		table[i] = value;
	}
	return table;
}

constexpr Table DefaultTable = MakeTable(Crc32::DefaultPolynomial);

uint32_t Run(const Table& table, uint32_t seed, std::span<const uint8_t> bytes)
{
	uint32_t crc = seed;
	for (const uint8_t byte : bytes)
	{
		crc = table[(crc ^ byte) & 0xffu] ^ (crc >> 8);
	}
	// With no bytes this is ~seed, hence 0 for the default seed.
	return ~crc;
}

} // namespace

uint32_t Crc32::Compute(std::span<const uint8_t> bytes)
{
	return Run(DefaultTable, DefaultSeed, bytes);
}

uint32_t Crc32::ComputeWithSeed(uint32_t seed, std::span<const uint8_t> bytes)
{
	return Run(DefaultTable, seed, bytes);
}

uint32_t Crc32::ComputeWithPolynomial(uint32_t polynomial, uint32_t seed, std::span<const uint8_t> bytes)
{
	if (polynomial == DefaultPolynomial)
	{
		return Run(DefaultTable, seed, bytes);
	}
	const Table table = MakeTable(polynomial);
	return Run(table, seed, bytes);
}

uint32_t Crc32::ComputeString(std::string_view utf8)
{
	if (utf8.empty())
	{
		return 0;
	}
	return Compute(platform::runtime::Utf16LeBytes(utf8));
}

} // namespace TavrikLib::ServerShared
