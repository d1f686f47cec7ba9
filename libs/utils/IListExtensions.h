#pragma once

#include "libs/utils/internal/CallableCheck.h"
#include "platform/runtime/ObjectValue.h"
#include "platform/runtime/RuntimeErrors.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <type_traits>

namespace Kuv::Utils::Extensions
{

/// Filling lists and weighted picks from a caller's generator.
struct IListExtensions
{
	/// Appends amount new elements made by elementCreator(), or by elementCreator(i) for i = 0 .. amount - 1 when
	/// it takes an index; returns source. An empty std::function throws std::invalid_argument without message.
	template <typename List, typename Creator>
	static List& Fill(List& source, int amount, const Creator& elementCreator)
	{
		internal::RequireCallable(elementCreator);
		for (int i = 0; i < amount; ++i)
		{
			if constexpr (std::is_invocable_v<const Creator&, int>)
			{
				source.push_back(elementCreator(i));
			}
			else
			{
				source.push_back(elementCreator());
			}
		}
		return source;
	}

	/// A new list of shared objects holding those of objectsList in order, each viewed as the list's element type
	/// (an empty value gives null). Throws platform::runtime::InvalidCastError, adding nothing, when an object is
	/// of another type.
	template <typename List>
	requires std::is_same_v<typename List::value_type, std::shared_ptr<typename List::value_type::element_type>>
	static List FromObjectListToTypedList(std::span<const platform::runtime::ObjectValue> objectsList)
	{
		using Element = typename List::value_type::element_type;
		List typed;
		for (const platform::runtime::ObjectValue& object : objectsList)
		{
			std::shared_ptr<Element> element = object.Share<Element>();
			if (object.HasValue() && !element)
			{
				throw platform::runtime::InvalidCastError();
			}
			typed.push_back(std::move(element));
		}
		return typed;
	}

	/// Weighted pick with one random.NextDouble() draw r in [0, 1): the first element at which r * total <= the
	/// running float sum of weights (so with all weights 0 the first element). An empty weightSelector throws
	/// std::invalid_argument without message; when nothing qualifies (an empty list) throws
	/// platform::runtime::RuntimeError without message.
	template <typename Random, std::ranges::forward_range List, typename WeightSelector>
	static auto RandomElementByWeight(Random& random, List&& source, const WeightSelector& weightSelector)
		-> std::ranges::range_reference_t<List>
	{
		internal::RequireCallable(weightSelector);
		float total = 0.0f;
		for (auto&& element : source)
		{
			total += static_cast<float>(weightSelector(element));
		}
		const double r = random.NextDouble();
		float running = 0.0f;
		for (auto&& element : source)
		{
			running += static_cast<float>(weightSelector(element));
			if (r * total <= running)
			{
				return element;
			}
		}
		throw platform::runtime::RuntimeError("");
	}
};

} // namespace Kuv::Utils::Extensions
