#pragma once

#include "libs/utils/MathUtils.h"
#include "platform/core/GlobalRandom.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace OlvernLib::Extensions
{

/// Index helpers shared by arrays and lists (anything with a size).
struct ArrayExtensions
{
	/// 0 <= index <= size - 1.
	template <std::ranges::sized_range Collection>
	static bool IndexIsValid(const Collection& collection, int index)
	{
		return index >= 0 && static_cast<std::size_t>(index) < std::ranges::size(collection);
	}
	/// 0, 1, ..., size - 1.
	template <std::ranges::sized_range Collection>
	static std::vector<int> GetIndexesList(const Collection& collection)
	{
		return Utilities::MathUtils::GetRangeList(0, static_cast<int>(std::ranges::size(collection)) - 1);
	}
	template <std::ranges::sized_range Collection>
	static std::vector<int> GetIndexesArray(const Collection& collection)
	{
		return GetIndexesList(collection);
	}
};

/// Searches, random picks, shuffles and neighbour navigation on lists. Draws come from the engine's seeded global
/// generator (platform::core::GlobalRandom).
struct IListExtensions : ArrayExtensions
{
	/// Index of the first element predicate accepts; -1 when none.
	template <typename List, typename Predicate>
	static int IndexOf(const List& list, Predicate predicate)
	{
		for (std::size_t i = 0; i < list.size(); ++i)
		{
			if (predicate(list[i]))
			{
				return static_cast<int>(i);
			}
		}
		return -1;
	}
	/// The element at one integer draw from [0, size). Throws std::out_of_range (after the draw) when empty.
	template <typename List>
	static auto& Random(List& list)
	{
		const int index = platform::core::GlobalRandom::Range(0, static_cast<int>(list.size()));
		if (list.empty())
		{
			throw std::out_of_range("IListExtensions::Random: the list is empty");
		}
		return list[static_cast<std::size_t>(index)];
	}
	/// In place: while n > 1, draw k in [0, n), decrease n, swap elements k and n. size - 1 draws.
	template <typename List>
	static void Shuffle(List& list)
	{
		int n = static_cast<int>(list.size());
		while (n > 1)
		{
			const int k = platform::core::GlobalRandom::Range(0, n);
			--n;
			using std::swap;
			swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
		}
	}
	/// A shuffled copy; the source is unchanged.
	template <typename List>
	static List ShuffledCopy(const List& list)
	{
		List copy = list;
		Shuffle(copy);
		return copy;
	}
	/// The element after current (wrapping to the first only with loop); false and none at the end without loop.
	/// Throws std::out_of_range "Element is not present in the collection!" when current is not in the list.
	template <typename List, typename T>
	static bool TryGetNext(const List& list, const T& current, std::optional<T>& next, bool loop)
	{
		const std::size_t i = IndexOfElement(list, current);
		const std::size_t j = (i + 1) % list.size();
		next.reset();
		if (loop || j != 0)
		{
			next = list[j];
			return true;
		}
		return false;
	}
	/// The element before current (wrapping to the last only with loop); same error as TryGetNext.
	template <typename List, typename T>
	static bool TryGetPrev(const List& list, const T& current, std::optional<T>& prev, bool loop)
	{
		const std::size_t i = IndexOfElement(list, current);
		prev.reset();
		if (i > 0)
		{
			prev = list[i - 1];
			return true;
		}
		if (loop)
		{
			prev = list.back();
			return true;
		}
		return false;
	}
	/// nextIndex = index + 1 (0 past the end with loop); true when below the size. index may be 0..size; anything
	/// else throws std::out_of_range "Index '<index>' is out of range '0''<size>'".
	template <typename List>
	static bool TryGetNextIndex(const List& list, int index, bool loop, int& nextIndex)
	{
		const int count = CheckIndex(list, index);
		nextIndex = index + 1;
		if (loop && nextIndex >= count)
		{
			nextIndex = 0;
		}
		return nextIndex < count;
	}
	/// prevIndex = index - 1 (size - 1 below 0 with loop); true when 0 or more. Same check as TryGetNextIndex.
	template <typename List>
	static bool TryGetPrevIndex(const List& list, int index, bool loop, int& prevIndex)
	{
		const int count = CheckIndex(list, index);
		prevIndex = index - 1;
		if (loop && prevIndex < 0)
		{
			prevIndex = count - 1;
		}
		return prevIndex >= 0;
	}

private:
	template <typename List, typename T>
	static std::size_t IndexOfElement(const List& list, const T& current)
	{
		const auto found = std::find(list.begin(), list.end(), current);
		if (found == list.end())
		{
			throw std::out_of_range("Element is not present in the collection!");
		}
		return static_cast<std::size_t>(found - list.begin());
	}
	template <typename List>
	static int CheckIndex(const List& list, int index)
	{
		const int count = static_cast<int>(list.size());
		if (index < 0 || index > count)
		{
			throw std::out_of_range("Index '" + std::to_string(index) + "' is out of range '0''" +
			                        std::to_string(count) + "'");
		}
		return count;
	}
};

} // namespace OlvernLib::Extensions
