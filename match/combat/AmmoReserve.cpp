/*
 * Keeps one clamped round count per ammunition type. Reads and writes go through the same range
 * check before they index the array.
 */
#include "match/combat/AmmoReserve.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Zarnok
{

bool AmmoReserve::Known(AmmoType type)
{
	return type >= AmmoType::Pistol && type < AmmoType::Count;
}

int32_t AmmoReserve::Total(AmmoType type) const
{
	return Known(type) ? totals[static_cast<std::size_t>(type)] : 0;
}

void AmmoReserve::Set(AmmoType type, int32_t amount)
{
	if (Known(type))
	{
		totals[static_cast<std::size_t>(type)] = std::max(amount, 0);
	}
}

int32_t AmmoReserve::Change(AmmoType type, int32_t delta)
{
	if (!Known(type))
	{
		return 0;
	}
	int32_t& total = totals[static_cast<std::size_t>(type)];
	// Summed in 64 bits so a large delta cannot overflow. With 30 rounds, a delta of -50 wants
	// -20, stores 0 and returns -30.
	const int64_t wanted = static_cast<int64_t>(total) + delta;
	const auto after = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, std::numeric_limits<int32_t>::max()));
	const int32_t change = after - total;
	total = after;
	return change;
}

} // namespace Zarnok
