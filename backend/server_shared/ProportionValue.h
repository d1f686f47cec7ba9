#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <ranges>
#include <utility>
#include <vector>

namespace TavrikLib::ServerShared
{

/// A value with a float32 weight for weighted random choice.
template <class T>
struct ProportionValue
{
	float Proportion = 0;
	T Value{};

	/// Same weight, same value (the value is copied as T copies).
	ProportionValue Clone() const { return *this; }
};

/// Weighted random choice. (The shared static functions; a separate name because C++ cannot give a class and a
/// class template one name.)
struct ProportionValues
{
	/// The process-wide generator of the choices without a given random number; seeded from the system's random
	/// source on first use. Main thread only.
	static std::mt19937_64& Random();
	/// The generator's next number in [0, 1) as float32 (which may round up to 1; the choice copes with that).
	static float NextRandom();

	template <class T>
	static ProportionValue<T> Create(float proportion, T value)
	{
		return {proportion, std::move(value)};
	}

	/// The element chosen by `random` in [0, 1]: target = (sum of the weights in float32) × random; the first element
	/// whose weight exceeds what is left of the target. Elements of weight 0 or less are never chosen. When float
	/// rounding leaves the target past every weight, the last element of positive weight is chosen, so a collection
	/// with any positive weight always yields one. std::nullopt only when no weight is positive.
	template <std::ranges::forward_range Range, class Weight>
	static auto ChooseByPredefinedRandom(const Range& collection, const Weight& weightOf, float random)
		-> std::optional<std::ranges::range_value_t<Range>>
	{
		float sum = 0;
		for (const auto& element : collection)
		{
			const float weight = weightOf(element);
			if (weight > 0)
			{
				sum += weight;
			}
		}
		float target = sum * random;
		std::optional<std::ranges::range_value_t<Range>> lastPositive;
		for (const auto& element : collection)
		{
			const float weight = weightOf(element);
			if (weight <= 0)
			{
				continue;
			}
			if (target < weight)
			{
				return element;
			}
			target -= weight;
			lastPositive = element;
		}
		return lastPositive;
	}

	/// The value of the ProportionValue chosen by `random` (see above).
	template <class T>
	static std::optional<T> ChooseByPredefinedRandom(const std::vector<ProportionValue<T>>& collection, float random)
	{
		const auto chosen = ChooseByPredefinedRandom(
			collection, [](const ProportionValue<T>& item) { return item.Proportion; }, random);
		return chosen ? std::optional<T>(chosen->Value) : std::nullopt;
	}

	/// ChooseByPredefinedRandom with NextRandom().
	template <class T>
	static std::optional<T> ChooseByRandom(const std::vector<ProportionValue<T>>& collection)
	{
		return ChooseByPredefinedRandom(collection, NextRandom());
	}

	/// ChooseByPredefinedRandom with NextRandom().
	template <std::ranges::forward_range Range, class Weight>
	static auto ChooseByRandom(const Range& collection, const Weight& weightOf)
	{
		return ChooseByPredefinedRandom(collection, weightOf, NextRandom());
	}
};

} // namespace TavrikLib::ServerShared
