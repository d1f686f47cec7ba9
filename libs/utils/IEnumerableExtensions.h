#pragma once

#include "libs/utils/internal/CallableCheck.h"
#include "libs/utils/internal/ElementText.h"
#include "platform/runtime/RuntimeErrors.h"

#include <map>
#include <queue>
#include <ranges>
#include <string>
#include <type_traits>

namespace Kuv::Utils::Extensions
{

/// Conversions and loops over sequences.
struct IEnumerableExtensions
{
	/// The elements' texts in order (numbers in the invariant culture, a null element as the empty text), each
	/// followed by "\n" (the last too), or with oneLine separated by ", " (nothing after the last).
	template <std::ranges::input_range Range>
	static std::string ToStringInternal(const Range& sequence, bool oneLine)
	{
		std::string text;
		bool first = true;
		for (const auto& element : sequence)
		{
			if (oneLine && !first)
			{
				text += ", ";
			}
			text += internal::ElementText(element);
			if (!oneLine)
			{
				text += '\n';
			}
			first = false;
		}
		return text;
	}
	/// "null IEnumerable" for a missing sequence; otherwise ToStringInternal(*sequence, oneLine).
	template <std::ranges::input_range Range>
	static std::string ToStringInternal(const Range* sequence, bool oneLine)
	{
		return sequence != nullptr ? ToStringInternal(*sequence, oneLine) : std::string("null IEnumerable");
	}

	/// A map sorted by key from keySelector(x) to elementSelector(x). A repeated key throws
	/// platform::runtime::DuplicateKeyError.
	template <std::ranges::input_range Range, typename KeySelector, typename ElementSelector>
	static auto ToSortedDictionary(const Range& source, KeySelector keySelector, ElementSelector elementSelector)
	{
		using Element = std::ranges::range_value_t<Range>;
		using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector&, const Element&>>;
		using Value = std::remove_cvref_t<std::invoke_result_t<ElementSelector&, const Element&>>;
		std::map<Key, Value> result;
		for (const auto& element : source)
		{
			if (!result.emplace(keySelector(element), elementSelector(element)).second)
			{
				throw platform::runtime::DuplicateKeyError();
			}
		}
		return result;
	}

	/// A first-in-first-out queue of the elements in order.
	template <std::ranges::input_range Range>
	static auto ToQueue(const Range& source)
	{
		std::queue<std::ranges::range_value_t<Range>> queue;
		for (const auto& element : source)
		{
			queue.push(element);
		}
		return queue;
	}

	/// Calls action on each element in order. An empty std::function throws std::invalid_argument without message.
	template <std::ranges::input_range Range, typename Action>
	static void ForEach(Range&& source, const Action& action)
	{
		internal::RequireCallable(action);
		for (auto&& element : source)
		{
			action(element);
		}
	}

	/// True with the first element predicate accepts in result; false with result value-initialised when none does.
	template <std::ranges::input_range Range, typename Predicate, typename T>
	static bool TryGetFirst(const Range& collection, Predicate predicate, T& result)
	{
		for (const auto& element : collection)
		{
			if (predicate(element))
			{
				result = element;
				return true;
			}
		}
		result = T{};
		return false;
	}
};

} // namespace Kuv::Utils::Extensions
