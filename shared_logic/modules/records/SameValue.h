#pragma once

#include "platform/runtime/OrderedMap.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Wire
{

/// Whether two values of T have the same MessagePack form, found without writing either: numbers and enums by
/// value, floats bit for bit (0.0 and -0.0 differ, a NaN equals the same NaN), lists, optionals and maps (in their
/// order) element by element, records member by member. Specialised beside the Formatter of any other type.
template <class T>
struct SameForm;

template <class T>
bool SameValue(const T& a, const T& b)
{
	return SameForm<T>::Equal(a, b);
}

template <class T>
requires std::integral<T> || std::is_enum_v<T>
struct SameForm<T>
{
	static bool Equal(T a, T b) { return a == b; }
};

template <>
struct SameForm<float>
{
	static bool Equal(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
};

template <>
struct SameForm<double>
{
	static bool Equal(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
};

template <>
struct SameForm<std::string>
{
	static bool Equal(const std::string& a, const std::string& b) { return a == b; }
};

template <class T>
struct SameForm<std::vector<T>>
{
	static bool Equal(const std::vector<T>& a, const std::vector<T>& b)
	{
		if constexpr (std::integral<T>)
		{
			return a == b;
		}
		else
		{
			if (a.size() != b.size())
			{
				return false;
			}
			for (std::size_t index = 0; index < a.size(); ++index)
			{
				if (!SameValue(a[index], b[index]))
				{
					return false;
				}
			}
			return true;
		}
	}
};

template <class T>
struct SameForm<std::optional<T>>
{
	static bool Equal(const std::optional<T>& a, const std::optional<T>& b)
	{
		return a.has_value() == b.has_value() && (!a || SameValue(*a, *b));
	}
};

template <class K, class V>
struct SameForm<platform::runtime::OrderedMap<K, V>>
{
	static bool Equal(const platform::runtime::OrderedMap<K, V>& a, const platform::runtime::OrderedMap<K, V>& b)
	{
		if (a.Count() != b.Count())
		{
			return false;
		}
		auto other = b.begin();
		for (const auto& [key, value] : a)
		{
			const auto& [otherKey, otherValue] = *other;
			if (!SameValue(key, otherKey) || !SameValue(value, otherValue))
			{
				return false;
			}
			++other;
		}
		return true;
	}
};

template <WireRecord T>
struct SameForm<T>
{
	static bool Equal(const T& a, const T& b)
	{
		return std::apply([&](const auto&... key) { return (SameValue(a.*key.Pointer, b.*key.Pointer) && ...); },
		                  LayoutOf<T>);
	}
};

} // namespace Wire
