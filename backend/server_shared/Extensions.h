#pragma once

#include "platform/core/Assert.h"
#include "platform/runtime/OrderedMap.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <compare>
#include <cstdint>
#include <istream>
#include <span>
#include <string_view>
#include <vector>

namespace TavrikLib::ServerShared
{

struct ArrayExtensions
{
	/// Index of the first element the predicate accepts, else -1.
	template <class T, class Predicate>
	requires std::predicate<const Predicate&, const T&>
	static int32_t IndexOf(std::span<const T> source, const Predicate& predicate)
	{
		for (size_t index = 0; index < source.size(); ++index)
		{
			if (predicate(source[index]))
			{
				return static_cast<int32_t>(index);
			}
		}
		return -1;
	}

	/// Index of the first element that compares equal to `needle` (<=> gives equal), else -1.
	template <std::three_way_comparable T>
	static int32_t IndexOf(std::span<const T> source, const T& needle)
	{
		return IndexOf(source, [&](const T& element) { return (element <=> needle) == 0; });
	}
};

struct DictFlattenExtensions
{
	/// key0, value0, key1, value1, ... in the map's order.
	template <class T>
	static std::vector<T> Flatten(const platform::runtime::OrderedMap<T, T>& dictionary)
	{
		std::vector<T> flat;
		flat.reserve(dictionary.Count() * 2);
		for (const auto& [key, value] : dictionary)
		{
			flat.push_back(key);
			flat.push_back(value);
		}
		return flat;
	}

	/// The pairs (array[2i], array[2i+1]) in order, a later equal key overwriting the value (keeping its place); a
	/// trailing odd element is ignored.
	template <class T>
	static platform::runtime::OrderedMap<T, T> Roughen(std::span<const T> array)
	{
		platform::runtime::OrderedMap<T, T> dictionary;
		for (size_t index = 0; index + 1 < array.size(); index += 2)
		{
			dictionary.Set(array[index], array[index + 1]);
		}
		return dictionary;
	}
};

struct MessagePackExtension
{
	/// A deep copy through the value's MessagePack form. Throws Wire::DecodeError when the form does not read back.
	template <Wire::WireFormattable T>
	static T Clone(const T& value)
	{
		return Wire::DecodeOrThrow<T>(Wire::Encode(value));
	}
};

struct StreamExtensions
{
	/// Every byte left in the stream, read in chunks of up to 1024 bytes; exactly the bytes read, no padding.
	static std::vector<uint8_t> ReadAll(std::istream& stream);
};

struct UniversalAssert
{
	/// Forwards to the engine's assertion: logs and throws platform::core::AssertionException when false.
	static void IsTrue(bool condition, std::string_view message) { platform::core::Assert(condition, message); }
	static void IsTrue(bool condition) { platform::core::Assert(condition, "Assertion failed"); }
};

} // namespace TavrikLib::ServerShared
