/*
 * Hands out spawn point indexes from a ring of taken flags, with separate cursors for players and
 * for the reuse of points once all are taken.
 */
#include "servers/room/authority/SpawnPlaces.h"

#include <cstddef>

namespace servers::room::authority
{

void SpawnPlaces::Reset(int32_t count, int32_t first)
{
	taken.assign(static_cast<size_t>(count > 0 ? count : 0), false);
	firstPoint = taken.empty() ? 0 : Wrap(first);
	nextPlayer = firstPoint;
	nextAgain = firstPoint;
}

// Adding count brings negative indexes back into range: with 8 points, -1 becomes 7. Needs at
// least one point, as it divides by count.
int32_t SpawnPlaces::Wrap(int32_t index) const
{
	const auto count = static_cast<int32_t>(taken.size());
	return ((index % count) + count) % count;
}

int32_t SpawnPlaces::Take(int32_t index)
{
	taken[static_cast<size_t>(index)] = true;
	return index;
}

int32_t SpawnPlaces::TakeAgain()
{
	const int32_t index = nextAgain;
	nextAgain = taken.empty() ? nextAgain + 1 : Wrap(nextAgain + 1);
	return index;
}

int32_t SpawnPlaces::TakeForPlayer()
{
	if (taken.empty())
	{
		return TakeAgain();
	}
	const auto count = static_cast<int32_t>(taken.size());
	for (int32_t step = 0; step < count; ++step)
	{
		const int32_t index = Wrap(nextPlayer + step);
		if (!taken[static_cast<size_t>(index)])
		{
			nextPlayer = Wrap(index + 1);
			return Take(index);
		}
	}
	return TakeAgain();
}

int32_t SpawnPlaces::TakeForBot()
{
	if (taken.empty())
	{
		return TakeAgain();
	}
	const auto count = static_cast<int32_t>(taken.size());
	const int32_t opposite = firstPoint + count / 2;
	// With 8 points and first 2, bots get 6, 7, 5, 0, 4, 1, 3, 2.
	for (int32_t distance = 0; distance <= count / 2; ++distance)
	{
		for (const int32_t index : {Wrap(opposite + distance), Wrap(opposite - distance)})
		{
			if (!taken[static_cast<size_t>(index)])
			{
				return Take(index);
			}
		}
	}
	return TakeAgain();
}

} // namespace servers::room::authority
