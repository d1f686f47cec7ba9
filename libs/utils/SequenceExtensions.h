#pragma once

#include <optional>
#include <queue>
#include <ranges>
#include <string>
#include <type_traits>

namespace OlvernLib::Extensions
{

/// A record with an integer id.
class IIntegerIdProvider
{
public:
	virtual ~IIntegerIdProvider() = default;
	virtual int Id() const = 0;
};

/// A record with a text id.
class IStringIdProvider
{
public:
	virtual ~IStringIdProvider() = default;
	virtual std::string Id() const = 0;
};

/// First-match searches and a queue over any sequence.
struct IEnumerableExtensions
{
	/// The elements in order, the first at the front.
	template <std::ranges::input_range Range>
	static std::queue<std::ranges::range_value_t<Range>> ToQueue(const Range& collection)
	{
		std::queue<std::ranges::range_value_t<Range>> queue;
		for (const auto& element : collection)
		{
			queue.push(element);
		}
		return queue;
	}
	/// True and the first element predicate accepts; false and none otherwise. Stops at the first match.
	template <std::ranges::input_range Range, typename Predicate>
	requires std::is_invocable_r_v<bool, Predicate, std::ranges::range_reference_t<const Range&>>
	static bool TryGet(const Range& collection, Predicate predicate,
	                   std::optional<std::ranges::range_value_t<Range>>& result)
	{
		result.reset();
		for (const auto& element : collection)
		{
			if (predicate(element))
			{
				result = element;
				return true;
			}
		}
		return false;
	}
	/// The first element (a pointer to an id provider) whose Id equals id.
	template <std::ranges::input_range Range>
	static bool TryGet(const Range& collection, int id, std::optional<std::ranges::range_value_t<Range>>& result)
	{
		return TryGet(
			collection, [id](const auto& element) { return element->Id() == id; }, result);
	}
	template <std::ranges::input_range Range>
	static bool TryGet(const Range& collection, const std::string& id,
	                   std::optional<std::ranges::range_value_t<Range>>& result)
	{
		return TryGet(
			collection, [&id](const auto& element) { return element->Id() == id; }, result);
	}
};

} // namespace OlvernLib::Extensions
