#pragma once

#include "platform/core/Random.h"

#include <vector>

namespace Zarnok
{

/// A pick by weight with one draw r in [0, total] from random: the first candidate at which the running sum of
/// weights reaches r. nullptr for no candidates (no draw).
template <class T, class WeightOf>
const T* PickByWeight(const std::vector<T>& candidates, WeightOf weightOf, platform::core::Random& random)
{
	if (candidates.empty())
	{
		return nullptr;
	}
	float total = 0.0f;
	for (const T& candidate : candidates)
	{
		total += weightOf(candidate);
	}
	const float r = random.Range(0.0f, total);
	float running = 0.0f;
	for (const T& candidate : candidates)
	{
		running += weightOf(candidate);
		if (r <= running)
		{
			return &candidate;
		}
	}
	return &candidates.back();
}

} // namespace Zarnok
