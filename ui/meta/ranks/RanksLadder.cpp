/*
 * Sorts pointers to the definitions' own ranks, not copies, so the ladder must not outlive them.
 * Ranks needing 100, 0 and 100 points come out as second, first, third.
 */
#include "ui/meta/ranks/RanksLadder.h"

#include "shared_logic/engine/definitions/Definitions.h"

#include <algorithm>

namespace Zarnok::UI
{

std::vector<const Zarnok::RankDef*> RanksLadder(const Zarnok::Definitions& definitions)
{
	std::vector<const Zarnok::RankDef*> ranks;
	for (const Zarnok::RankDef& rank : definitions.RankDefs)
	{
		ranks.push_back(&rank);
	}
	std::stable_sort(ranks.begin(), ranks.end(), [](const Zarnok::RankDef* left, const Zarnok::RankDef* right)
	                 { return left->RequiredPoints < right->RequiredPoints; });
	return ranks;
}

} // namespace Zarnok::UI
