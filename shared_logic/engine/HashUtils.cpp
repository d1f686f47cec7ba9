/*
 * Folds the bytes in order into one 32-bit word, then mixes its bits.
 */
#include "shared_logic/engine/HashUtils.h"

namespace TavrikLib::SharedLogicBase
{
namespace
{

int32_t ArithmeticShiftRight(uint32_t value, int bits)
{
	// The signed cast copies the top bit downwards: 0x80000000 shifted by 7 gives 0xFF000000, not
	// 0x01000000.
	return static_cast<int32_t>(value) >> bits;
}

} // namespace

int32_t HashUtils::ComputeHash(std::span<const uint8_t> data)
{
	uint32_t h = 0x811C9DC5u;
	for (const uint8_t byte : data)
	{
		h = (h ^ byte) * 16777619u;
	}
	h += h << 13;
	h ^= static_cast<uint32_t>(ArithmeticShiftRight(h, 7));
	h += h << 3;
	h ^= static_cast<uint32_t>(ArithmeticShiftRight(h, 17));
	h += h << 5;
	return static_cast<int32_t>(h);
}

} // namespace TavrikLib::SharedLogicBase
