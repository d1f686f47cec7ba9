#pragma once

#include "platform/runtime/Enum.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace OlvernLib::Utilities
{

/// Bit-flag tests and iteration over 32-bit, 8-bit and layer masks; bit i is 1 << (i mod 32).
struct EnumUtils
{
	/// The described values of E in ascending order of their values read as unsigned numbers.
	template <platform::runtime::DescribedEnum E>
	static std::vector<E> GetValues()
	{
		const auto declared = platform::runtime::EnumValues<E>();
		std::vector<E> values(declared.begin(), declared.end());
		using Unsigned = std::make_unsigned_t<std::underlying_type_t<E>>;
		std::stable_sort(values.begin(), values.end(),
		                 [](E a, E b) { return static_cast<Unsigned>(a) < static_cast<Unsigned>(b); });
		return values;
	}

	/// Bit flagIndex of mask is set.
	static constexpr bool HasFlag(int mask, int flagIndex)
	{
		return (static_cast<std::uint32_t>(mask) & Bit(flagIndex)) != 0;
	}
	/// The same on an 8-bit mask: indices 8..31 are never set.
	static constexpr bool HasFlag(std::uint8_t mask, int flagIndex) { return (mask & Bit(flagIndex)) != 0; }
	/// The same on a layer mask's 32-bit value.
	static constexpr bool HasFlag(std::uint32_t layerMask, int layerIndex)
	{
		return (layerMask & Bit(layerIndex)) != 0;
	}
	/// maskA and maskB share a set bit.
	static constexpr bool Intersects(std::uint8_t maskA, std::uint8_t maskB) { return (maskA & maskB) != 0; }
	static constexpr bool Intersects(int maskA, int maskB) { return (maskA & maskB) != 0; }
	/// action(i) for each set (or clear) bit i of 0..31, ascending.
	static void ForEachSetFlag(int mask, const std::function<void(int)>& action) { Visit(mask, 32, true, action); }
	static void ForEachClearFlag(int mask, const std::function<void(int)>& action) { Visit(mask, 32, false, action); }
	/// action(i) for each set (or clear) bit i of 0..7, ascending.
	static void ForEachSetFlag(std::uint8_t mask, const std::function<void(std::uint8_t)>& action)
	{
		Visit(mask, 8, true, [&action](int i) { action(static_cast<std::uint8_t>(i)); });
	}
	static void ForEachClearFlag(std::uint8_t mask, const std::function<void(std::uint8_t)>& action)
	{
		Visit(mask, 8, false, [&action](int i) { action(static_cast<std::uint8_t>(i)); });
	}

private:
	static constexpr std::uint32_t Bit(int index) { return 1u << (static_cast<unsigned>(index) & 31u); }
	static void Visit(std::uint32_t mask, int bits, bool set, const std::function<void(int)>& action)
	{
		for (int i = 0; i < bits; ++i)
		{
			if (((mask & Bit(i)) != 0) == set)
			{
				action(i);
			}
		}
	}
};

} // namespace OlvernLib::Utilities
