/*
 * Pays out a heal in whole ticks as the caller's timer advances, remembering the ticks already
 * paid so that none is paid twice.
 */
#include "match/combat/AidKitHealTicks.h"

#include <algorithm>

namespace Zarnok
{

AidKitHealTicks::AidKitHealTicks(int32_t healAmount, int32_t ticks, float time)
	: ticksCount(std::max(ticks, 0))
	, healTime(time)
	, perTick(ticksCount > 0 ? std::max(healAmount, 0) / ticksCount : 0)
	, remainder(ticksCount > 0 ? std::max(healAmount, 0) % ticksCount : 0)
{
}

float AidKitHealTicks::NormalizedTime(float timer) const
{
	if (Finished() || healTime <= 0.0f)
	{
		return 1.0f;
	}
	return std::clamp(timer / healTime, 0.0f, 1.0f);
}

int32_t AidKitHealTicks::TakeHealDue(float timer)
{
	if (Finished())
	{
		return 0;
	}
	const auto reached = static_cast<int32_t>(NormalizedTime(timer) * static_cast<float>(ticksCount));
	const int32_t newTicks = reached - doneTicks;
	if (newTicks <= 0)
	{
		return 0;
	}
	// For 100 health in 3 ticks, perTick is 33 and remainder 1: half the time pays 33, the end
	// pays 2 * 33 + 1 = 67.
	const int32_t amount = perTick * newTicks + (reached == ticksCount ? remainder : 0);
	doneTicks = reached;
	healedTotal += amount;
	return amount;
}

} // namespace Zarnok
