#pragma once

#include "libs/utils/FloatExtensions.h"
#include "libs/utils/IRandomizable.h"
#include "platform/core/GlobalRandom.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <ranges>
#include <span>
#include <type_traits>

namespace OlvernLib::Utilities
{

/// Random draws from the engine's seeded global generator only (platform::core::GlobalRandom), so that every
/// process seeded alike draws the same results. Each function makes exactly the draws noted, in that order.
/// Main thread only.
struct RandomUtils
{
	/// One float draw dice in [0, 0.99]; true when dice < chance clamped to 0..1.
	static bool Bool(float chance, float& dice);
	static bool Bool(float chance);
	/// One integer draw: a uniform pick from min..max-1 other than exeption. With no candidate left it draws
	/// from [0, 0) and throws std::out_of_range.
	static int Range(int min, int max, int exeption);
	/// The same, leaving out every value in exeptions.
	static int Range(int min, int max, std::span<const int> exeptions);
	/// One integer draw: min..max, both included. [Limit: max < INT_MAX]
	static int RangeInclusive(int min, int max);
	/// Three float draws x, y, z, each between its bounds (both included).
	static platform::math::Vector3 Vector3(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
	/// Three float draws: a point of the box.
	static platform::math::Vector3 Vector3(const platform::math::Bounds& bounds);
	/// Three float draws in [-1, 1], normalised; the zero vector when the length is 0.00001 or less.
	static platform::math::Vector3 Vector3Normalized();
	/// One float draw r in [0, total]: the first index with sum-before <= r < sum-through whose weight is not
	/// approximately zero; -1 when none (r == total, all weights zero, empty).
	static int Index(std::span<const float> weigths);

	/// Index for a range of IRandomizable (objects or pointers to them): one float draw, each Weight read twice.
	template <std::ranges::forward_range Collection>
	requires(!std::is_arithmetic_v<std::ranges::range_value_t<Collection>>) static int Index(
		const Collection& collection)
	{
		int index = -1;
		Pick(collection, index);
		return index;
	}
	/// The element Index would pick (the pointer itself for a range of pointers, else its address); null when none.
	template <std::ranges::forward_range Collection>
	requires(!std::is_arithmetic_v<std::ranges::range_value_t<Collection>>) static auto Element(Collection& collection)
	{
		int index = -1;
		return Pick(collection, index);
	}

private:
	template <typename Item>
	static float WeightOf(const Item& item)
	{
		if constexpr (std::is_pointer_v<Item> || requires { item.get(); })
		{
			return item->Weight();
		}
		else
		{
			return item.Weight();
		}
	}

	template <typename Collection>
	static auto Pick(Collection& collection, int& index)
	{
		using Item = std::ranges::range_reference_t<Collection>;
		using Result = std::conditional_t<std::is_pointer_v<std::remove_cvref_t<Item>>, std::remove_cvref_t<Item>,
		                                  std::add_pointer_t<std::remove_reference_t<Item>>>;
		float total = 0.0f;
		for (const auto& item : collection)
		{
			total += WeightOf(item);
		}
		const float r = platform::core::GlobalRandom::Range(0.0f, total);
		float lower = 0.0f;
		int position = 0;
		for (auto&& item : collection)
		{
			const float weight = WeightOf(item);
			const float upper = lower + weight;
			if (Extensions::FloatExtensions::IsBetween(r, lower, upper, false, true) &&
			    !Extensions::FloatExtensions::ApproximatelyZero(weight))
			{
				index = position;
				if constexpr (std::is_pointer_v<Result> && std::is_pointer_v<std::remove_cvref_t<Item>>)
				{
					return static_cast<Result>(item);
				}
				else
				{
					return static_cast<Result>(std::addressof(item));
				}
			}
			lower = upper;
			++position;
		}
		index = -1;
		return static_cast<Result>(nullptr);
	}
};

} // namespace OlvernLib::Utilities
