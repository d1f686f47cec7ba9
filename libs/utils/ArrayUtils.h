#pragma once

#include <ranges>

namespace OlvernLib::Utilities
{

/// Null-or-empty test for optional arrays.
struct ArrayUtils
{
	/// True when array is null or has no elements.
	template <std::ranges::sized_range Array>
	static bool IsNullOrEmpty(const Array* array)
	{
		return array == nullptr || std::ranges::empty(*array);
	}
};

} // namespace OlvernLib::Utilities
