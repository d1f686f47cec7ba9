#pragma once

#include "platform/math/Mathf.h"

#include <concepts>
#include <ranges>

namespace OlvernLib::Extensions
{

/// Powers, range tests and comparisons of single-precision values.
struct FloatExtensions
{
	static constexpr float Square(float value) { return value * value; }
	static constexpr float Cube(float value) { return value * value * value; }

	/// min <= value <= max.
	static constexpr bool IsBetween(float value, float min, float max) { return min <= value && value <= max; }
	/// value above min (or equal to it unless exclusiveMin) and below max (or equal to it unless exclusiveMax).
	static constexpr bool IsBetween(float value, float min, float max, bool exclusiveMin, bool exclusiveMax)
	{
		return CompareToMin(value, min, exclusiveMin) && CompareToMax(value, max, exclusiveMax);
	}

	/// |other - value| < max(1e-6 * max(|value|, |other|), 8 * Mathf::Epsilon).
	static bool Approximately(float value, float other) { return platform::math::Mathf::Approximately(value, other); }
	/// Approximately(value, 0): only values within 8 * Mathf::Epsilon of zero.
	static bool ApproximatelyZero(float value) { return Approximately(value, 0.0f); }
	/// Approximately(value, candidate) for any candidate, tested in argument order.
	template <typename... Candidates>
	requires(sizeof...(Candidates) >= 2 && (std::convertible_to<Candidates, float> &&
	                                        ...)) static bool ApproximatelyAny(float value, Candidates... candidates)
	{
		return (Approximately(value, static_cast<float>(candidates)) || ...);
	}
	/// Approximately(value, element) for any element of values, in order; false for an empty range.
	template <std::ranges::input_range Range>
	static bool ApproximatelyAny(float value, const Range& values)
	{
		for (const auto& candidate : values)
		{
			if (Approximately(value, static_cast<float>(candidate)))
			{
				return true;
			}
		}
		return false;
	}

	/// Exact equality with any candidate, tested in argument order.
	template <typename... Candidates>
	requires(sizeof...(Candidates) >= 2 && (std::convertible_to<Candidates, float> &&
	                                        ...)) static constexpr bool EqualsAny(float value, Candidates... candidates)
	{
		return ((value == static_cast<float>(candidates)) || ...);
	}
	/// Exact equality with any element of values, in order; false for an empty range.
	template <std::ranges::input_range Range>
	static constexpr bool EqualsAny(float value, const Range& values)
	{
		for (const auto& candidate : values)
		{
			if (value == static_cast<float>(candidate))
			{
				return true;
			}
		}
		return false;
	}

	/// value / cellSize rounded to the nearest integer (halves to even, saturated to int) times cellSize:
	/// Snap(2.5, 1) is 2, Snap(7, 5) is 5. [Limit: cellSize != 0]
	static float Snap(float value, float cellSize)
	{
		return static_cast<float>(platform::math::Mathf::RoundToInt(value / cellSize)) * cellSize;
	}

private:
	static constexpr bool CompareToMin(float value, float min, bool exclusive)
	{
		return exclusive ? value > min : value >= min;
	}
	static constexpr bool CompareToMax(float value, float max, bool exclusive)
	{
		return exclusive ? value < max : value <= max;
	}
};

} // namespace OlvernLib::Extensions
