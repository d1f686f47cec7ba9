#pragma once

#include "libs/utils/internal/CallableCheck.h"

#include <span>
#include <type_traits>

namespace Kuv::Utils::Extensions
{

/// Loops over arrays and index ranges.
struct ArrayExtensions
{
	/// Calls action(element), or action(element, index) when action takes an index, for each element in index
	/// order. An empty std::function or null function pointer throws std::invalid_argument without message.
	template <typename T, typename F>
	static void ForEach(std::span<T> array, const F& action)
	{
		internal::RequireCallable(action);
		for (int index = 0; index < static_cast<int>(array.size()); ++index)
		{
			if constexpr (std::is_invocable_v<const F&, T&, int>)
			{
				action(array[index], index);
			}
			else
			{
				action(array[index]);
			}
		}
	}

	/// Calls action(index) for index 0 .. length - 1 in order; length <= 0 calls nothing. An empty action throws
	/// std::invalid_argument without message.
	template <typename F>
	static void For(int length, const F& action)
	{
		internal::RequireCallable(action);
		for (int index = 0; index < length; ++index)
		{
			action(index);
		}
	}
};

} // namespace Kuv::Utils::Extensions
