#pragma once

#include <algorithm>
#include <functional>
#include <ranges>

namespace platform::runtime
{

/// Sorts `range` by `less`; elements that compare equal keep their relative order.
template <std::ranges::random_access_range Range, class Less>
void StableSort(Range&& range, Less less)
{
	std::stable_sort(std::ranges::begin(range), std::ranges::end(range), less);
}

/// Sorts `range` ascending by the key `keyOf(element)`; elements with equal keys keep their relative order (what an
/// ordering by key in a managed runtime does).
template <std::ranges::random_access_range Range, class KeyOf>
void StableSortBy(Range&& range, KeyOf keyOf)
{
	std::stable_sort(std::ranges::begin(range), std::ranges::end(range),
	                 [&keyOf](const auto& left, const auto& right)
	                 { return std::invoke(keyOf, left) < std::invoke(keyOf, right); });
}

} // namespace platform::runtime
