#pragma once

#include "platform/runtime/Format.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace TavrikLib::Utils
{

/// An immutable pair of two values, equal by both items, formattable with a composite format. [Limit: T1 and T2
/// equality-comparable, hashable and accepted by platform::runtime::FormatArg]
template <typename T1, typename T2>
class Tuple
{
public:
	Tuple(T1 item1, T2 item2) : first(std::move(item1)), second(std::move(item2)) {}

	const T1& Item1() const { return first; }
	const T2& Item2() const { return second; }

	/// format (invariant culture) with Item1 as argument 0 and Item2 as argument 1; an empty format is "{0},{1}".
	/// A bad format comes back unformatted (see platform::runtime::Format).
	std::string ToString(std::string_view format) const
	{
		return platform::runtime::Format(format.empty() ? std::string_view("{0},{1}") : format, first, second);
	}
	/// ToString("{0},{1}"): "1,a" for (1, "a").
	std::string ToString() const { return ToString({}); }

	/// h1 = hash of Item1, then hash of Item2 XOR (h1 << 3). Null pointers hash to 0.
	std::size_t GetHashCode() const
	{
		const std::size_t h1 = HashOf(first);
		return HashOf(second) ^ (h1 << 3);
	}

	bool operator==(const Tuple& other) const { return first == other.first && second == other.second; }

private:
	template <typename T>
	static std::size_t HashOf(const T& value)
	{
		if constexpr (std::is_pointer_v<T>)
		{
			if (value == nullptr)
			{
				return 0;
			}
		}
		return std::hash<T>()(value);
	}

	T1 first;
	T2 second;
};

} // namespace TavrikLib::Utils
