#pragma once

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SubtractiveRandom.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TavrikLib::SharedLogicBase
{

/// Weighted choice over a list with signed 32-bit weights, drawn from a SubtractiveRandom. Keeps its buffer of
/// cumulative weights between choices, so a choice allocates nothing once the buffer has grown to the longest list.
///
/// r = NextInRange(0, total + 1) and the choice is the first element whose cumulative weight is >= r: the first
/// element also wins r = 0 (even with weight 0), and an element of weight 0 elsewhere is never chosen. Sums wrap
/// around as 32-bit integers.
class WeightedChoice
{
public:
	WeightedChoice() { cumulative.reserve(8); }

	/// Index of the chosen element of `items`; `weightOf(element)` gives its weight. One draw.
	/// Throws IndexOutOfRangeError for an empty list.
	template <class Range, class WeightOf>
	size_t Choose(SubtractiveRandom& random, const Range& items, WeightOf weightOf)
	{
		cumulative.assign(std::size(items), 0);
		uint32_t sum = 0;
		size_t index = 0;
		for (const auto& item : items)
		{
			sum += static_cast<uint32_t>(static_cast<int32_t>(weightOf(item)));
			cumulative[index++] = static_cast<int32_t>(sum);
		}
		const int32_t target = random.NextInRange(0, static_cast<int32_t>(sum + 1u));
		for (size_t i = 0; i < cumulative.size(); ++i)
		{
			if (cumulative[i] >= target)
			{
				return i;
			}
		}
		throw platform::runtime::IndexOutOfRangeError();
	}

private:
	std::vector<int32_t> cumulative;
};

} // namespace TavrikLib::SharedLogicBase
