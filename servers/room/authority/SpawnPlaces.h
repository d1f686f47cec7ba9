#pragma once

#include <cstdint>
#include <vector>

namespace servers::room::authority
{

/// Which of a map's spawn points each unit of a raid gets. Players take the points in turn from the first one; bots
/// take the point opposite the first and then those next to it, on both sides in turn, so that the points beside
/// the players stay free while others are left. Once every point is taken, points are given again in turn.
class SpawnPlaces
{
public:
	/// A map of count points, the first player's at first (taken modulo count). Without points the units get 0, 1,
	/// 2 and on in turn.
	void Reset(int32_t count, int32_t first);
	int32_t TakeForPlayer();
	int32_t TakeForBot();

private:
	/// Marks index taken and returns it.
	int32_t Take(int32_t index);
	/// The next point in turn once every point is taken.
	int32_t TakeAgain();
	int32_t Wrap(int32_t index) const;

	std::vector<bool> taken;
	int32_t firstPoint = 0;
	int32_t nextPlayer = 0;
	int32_t nextAgain = 0;
};

} // namespace servers::room::authority
