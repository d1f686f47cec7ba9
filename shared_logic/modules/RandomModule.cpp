/*
 * Implements a linear congruential generator whose whole state is State.RandomSeed. Every draw
 * passes through Random(), which advances the seed once, so adding, dropping or reordering a draw
 * changes all results after it.
 */
#include "shared_logic/modules/RandomModule.h"

#include "platform/runtime/RuntimeErrors.h"

#include <cstdlib>

namespace TavrikLib::SharedLogic::Modules
{

void RandomModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	const platform::runtime::Guid playerId = SharedLogic().PlayerId();
	State.RandomSeed = SeedOfPlayerId(playerId.ToByteArray());
}

int32_t RandomModule::SeedOfPlayerId(std::span<const uint8_t> playerIdBytes)
{
	if (playerIdBytes.size() < 16)
	{
		return 0;
	}
	// Each byte is widened to unsigned before shifting, so a high byte of 128 or more does not
	// shift into the sign bit of an int.
	const uint32_t bits = static_cast<uint32_t>(playerIdBytes[12]) | (static_cast<uint32_t>(playerIdBytes[13]) << 8) |
	                      (static_cast<uint32_t>(playerIdBytes[14]) << 16) |
	                      (static_cast<uint32_t>(playerIdBytes[15]) << 24);
	const int32_t value = static_cast<int32_t>(bits);
	// The remainder comes first because std::abs is undefined for the smallest int32.
	return std::abs(value % MaxSeed);
}

int32_t RandomModule::NextSeed(int32_t seed)
{
	// The largest seed, 233279, times 9301 is 2,169,727,979, which exceeds int32.
	return static_cast<int32_t>((static_cast<int64_t>(seed) * 9301 + 49297) % MaxSeed);
}

RandomModule::Decimal RandomModule::Random()
{
	State.RandomSeed = NextSeed(State.RandomSeed);
	return Decimal::FromInt32(State.RandomSeed) / Decimal::FromInt32(MaxSeed);
}

int32_t RandomModule::RandomInt(int32_t max)
{
	// From seed 0 the next seed is 49297, about 0.211 of the modulus, so max = 10 gives 2.
	return (Random() * Decimal::FromInt32(max)).ToInt32();
}

int32_t RandomModule::RandomInt(int32_t min, int32_t max)
{
	return min + RandomInt(max - min);
}

RandomModule::Decimal RandomModule::RandomDecimal(const Decimal& min, const Decimal& max)
{
	return min + Random() * (max - min).Abs();
}

void RandomModule::RandomBytes(std::span<uint8_t> data)
{
	for (uint8_t& value : data)
	{
		value = static_cast<uint8_t>(RandomInt(255));
	}
}

void RandomModule::ThrowIndexOutOfRange()
{
	throw platform::runtime::IndexOutOfRangeError();
}

} // namespace TavrikLib::SharedLogic::Modules
