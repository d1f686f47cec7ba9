#pragma once

#include "platform/runtime/RuntimeErrors.h"

#include <ranges>
#include <vector>

namespace Kuv::Utils::Extensions
{

/// Bulk operations on maps.
struct DictionaryExtensions
{
	/// Adds every (key, value) pair of range to source, in range's order. A key already in source throws
	/// platform::runtime::DuplicateKeyError; the pairs added before it stay.
	template <typename Map, std::ranges::input_range Pairs>
	static void AddRange(Map& source, const Pairs& range)
	{
		for (const auto& [key, value] : range)
		{
			if constexpr (requires { source.Add(key, value); })
			{
				source.Add(key, value); // OrderedMap throws DuplicateKeyError itself
			}
			else
			{
				if (source.contains(key))
				{
					throw platform::runtime::DuplicateKeyError();
				}
				source.emplace(key, value);
			}
		}
	}

	/// selector(pair) for each pair, in the map's order.
	template <typename Map, typename Selector>
	static auto ToList(const Map& dictionary, Selector selector)
	{
		std::vector<std::remove_cvref_t<decltype(selector(*std::ranges::begin(dictionary)))>> result;
		for (const auto& pair : dictionary)
		{
			result.push_back(selector(pair));
		}
		return result;
	}
};

} // namespace Kuv::Utils::Extensions
