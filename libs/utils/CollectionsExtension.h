#pragma once

#include "platform/core/GlobalRandom.h"
#include "platform/core/Random.h"
#include "platform/runtime/RuntimeErrors.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace TavrikLib::Utils
{

/// Random element and shuffle of indexable lists.
struct CollectionsExtension
{
	/// The element at an index drawn from platform::core::GlobalRandom in [0, size) (one draw), so a caller that
	/// seeded that generator gets a reproducible choice. An empty list draws once and then throws
	/// platform::runtime::IndexOutOfRangeError.
	template <typename List>
	static auto RandomElement(List& list) -> decltype(list[0])
	{
		const int index = platform::core::GlobalRandom::Range(0, static_cast<int>(std::size(list)));
		if (index < 0 || static_cast<std::size_t>(index) >= std::size(list))
		{
			throw platform::runtime::IndexOutOfRangeError();
		}
		return list[static_cast<std::size_t>(index)];
	}

	/// Shuffles list in place (Fisher-Yates from the end) with ShuffleRandom() and returns it. Never draws from
	/// the engine's shared generator, so seeded loads are not disturbed.
	template <typename List>
	static List& Shuffle(List& list)
	{
		platform::core::Random& random = ShuffleRandom();
		int n = static_cast<int>(std::size(list));
		while (n > 1)
		{
			const int k = random.Range(0, n);
			--n;
			using std::swap;
			swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
		}
		return list;
	}

	/// The one generator every Shuffle draws from, seeded from the system CSPRNG at first use; tests may InitState
	/// it for a fixed sequence. Main thread only.
	static platform::core::Random& ShuffleRandom();
};

} // namespace TavrikLib::Utils
