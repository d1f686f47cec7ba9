#pragma once

#include <concepts>
#include <cstdint>
#include <ranges>

namespace OlvernLib::Extensions
{

/// Powers, range tests and comparisons of 32-bit integers. Powers wrap around on overflow.
struct IntExtensions
{
	static constexpr int Square(int value) { return Wrap(static_cast<uint32_t>(value) * static_cast<uint32_t>(value)); }
	static constexpr int Cube(int value)
	{
		const uint32_t bits = static_cast<uint32_t>(value);
		return Wrap(bits * bits * bits);
	}

	/// min <= value <= max.
	static constexpr bool IsBetween(int value, int min, int max) { return min <= value && value <= max; }
	/// value above min (or equal to it unless exclusiveMin) and below max (or equal to it unless exclusiveMax).
	static constexpr bool IsBetween(int value, int min, int max, bool exclusiveMin, bool exclusiveMax)
	{
		return CompareToMin(value, min, exclusiveMin) && CompareToMax(value, max, exclusiveMax);
	}

	/// Equality with any candidate, tested in argument order.
	template <typename... Candidates>
	requires(sizeof...(Candidates) >= 2 && (std::same_as<Candidates, int> &&
	                                        ...)) static constexpr bool EqualsAny(int value, Candidates... candidates)
	{
		return ((value == candidates) || ...);
	}
	/// Equality with any element of values, in order; false for an empty range.
	template <std::ranges::input_range Range>
	static constexpr bool EqualsAny(int value, const Range& values)
	{
		for (const auto& candidate : values)
		{
			if (value == candidate)
			{
				return true;
			}
		}
		return false;
	}

	static constexpr bool IsLessThen(int value, int a, int b) { return value < a && value < b; }
	static constexpr bool IsLessOrEqualThen(int value, int a, int b) { return value <= a && value <= b; }
	static constexpr bool IsGreaterThen(int value, int a, int b) { return value > a && value > b; }
	static constexpr bool IsGreaterOrEqualThen(int value, int a, int b) { return value >= a && value >= b; }

private:
	static constexpr int Wrap(uint32_t bits) { return static_cast<int>(bits); }
	static constexpr bool CompareToMin(int value, int min, bool exclusive)
	{
		return exclusive ? value > min : value >= min;
	}
	static constexpr bool CompareToMax(int value, int max, bool exclusive)
	{
		return exclusive ? value < max : value <= max;
	}
};

} // namespace OlvernLib::Extensions
