#pragma once

#include "platform/core/GlobalRandom.h"
#include "platform/runtime/RuntimeErrors.h"

#include <cstddef>
#include <iterator>
#include <ranges>

/// Searches and weighted picks over sequences.
namespace QueryLikeHelpers
{

/// The first element, in index order, that predicate accepts; a value-initialised element (null for pointers)
/// when none does. The size is reread at every step, so a predicate that grows or shrinks the list is seen.
template <typename List, typename Predicate>
auto FindIfOrDefault(const List& list, Predicate predicate) -> std::remove_cvref_t<decltype(list[0])>
{
	for (std::size_t i = 0; i < std::size(list); ++i)
	{
		if (predicate(list[i]))
		{
			return list[i];
		}
	}
	return {};
}

/// Weighted pick from the engine's shared generator (platform::core::GlobalRandom), one draw per call: r is drawn
/// in [0, total weight], both ends included, and the first element after whose weight the running (float) sum
/// exceeds r is returned; when none does (r equal to the total, all weights 0) the last element. weightSelector
/// is called twice per element. An empty sequence throws platform::runtime::RuntimeError("Sequence contains no
/// elements") without drawing.
template <std::ranges::forward_range Range, typename WeightSelector>
auto SelectWeightedRandomElement(Range&& elements, WeightSelector weightSelector)
	-> std::ranges::range_reference_t<Range>
{
	if (std::ranges::empty(elements))
	{
		throw platform::runtime::RuntimeError("Sequence contains no elements");
	}
	float total = 0.0f;
	for (auto&& element : elements)
	{
		total += static_cast<float>(weightSelector(element));
	}
	const float r = platform::core::GlobalRandom::Range(0.0f, total);
	float running = 0.0f;
	auto last = std::ranges::begin(elements);
	for (auto it = std::ranges::begin(elements); it != std::ranges::end(elements); ++it)
	{
		running += static_cast<float>(weightSelector(*it));
		if (running > r)
		{
			return *it;
		}
		last = it;
	}
	return *last;
}

} // namespace QueryLikeHelpers

/// The name the match world's Parts use for the same helpers.
namespace LinqLikeHelpers = QueryLikeHelpers;
