#pragma once

#include <cstdint>

namespace Zarnok
{

/// The heal steps of one aid-kit use: the heal amount spread over a number of ticks evenly within the heal time,
/// the last tick carrying the remainder. No ticks (or fewer) finish at once without healing; a heal time of 0 or
/// less heals every tick at the first step; a negative amount heals nothing.
class AidKitHealTicks
{
public:
	AidKitHealTicks(int32_t healAmount, int32_t ticksCount, float healTime);

	/// Every tick was healed.
	bool Finished() const { return doneTicks >= ticksCount; }
	/// Progress at timer seconds of the effect, in [0, 1]; 1 once finished.
	float NormalizedTime(float timer) const;
	/// The health of the ticks reached at timer that were not healed yet (0 when none), marked healed.
	int32_t TakeHealDue(float timer);
	int32_t HealedTotal() const { return healedTotal; }

private:
	int32_t ticksCount;
	float healTime;
	int32_t perTick;
	int32_t remainder;
	int32_t doneTicks = 0;
	int32_t healedTotal = 0;
};

} // namespace Zarnok
