/*
 * Works on a shrinking copy of the group's placements, so whatever the picks leave in it is
 * switched off.
 */
#include "match/world/GenrefGroup.h"

#include "libs/utils/QueryLikeHelpers.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace Zarnok
{

void GenrefGroup::GenerateAll(const std::function<void(Genref&)>& process)
{
	// The upper bound is exclusive: the default range 1 to 2 calls Range(1, 3) and yields 1 or 2.
	const int count = platform::core::GlobalRandom::Range(RangeMin(), RangeMax() + 1);
	std::vector<Genref*> candidates;
	for (const platform::core::Handle<Genref>& genref : genrefs)
	{
		candidates.push_back(genref.Get());
	}
	// Clamped at zero before the cast, as a negative count would become a huge size_t.
	const size_t picks = std::min(static_cast<size_t>(std::max(count, 0)), candidates.size());
	for (size_t pick = 0; pick < picks; ++pick)
	{
		Genref* chosen = QueryLikeHelpers::SelectWeightedRandomElement(candidates,
		                                                               [](const Genref* genref) { return genref->weight; });
		// No placement is picked twice, and the rest stay in map order.
		candidates.erase(std::ranges::find(candidates, chosen));
		process(*chosen);
	}
	for (Genref* unpicked : candidates)
	{
		unpicked->Object().SetActive(false);
	}
}

} // namespace Zarnok
