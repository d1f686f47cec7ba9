#pragma once

#include "shared_logic/modules/records/Formatter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Wire
{

/// One member of a record: its key (the index in the encoded array), its name (the JSON property) and, when the
/// member's JSON form is not the default, a converter type with `WriteJson(JsonNode, const M&)` and
/// `ReadJson(JsonView, M&)`.
template <uint32_t K, class Class, class Member, class JsonConverter>
struct KeyDef
{
	static constexpr uint32_t Index = K;
	using MemberType = Member;
	using Converter = JsonConverter;

	std::string_view Name;
	Member Class::*Pointer;
};

/// A member declaration; use it through ZARNOK_WIRE_KEY.
template <uint32_t K, class JsonConverter = void, class Class, class Member>
constexpr KeyDef<K, Class, Member, JsonConverter> Key(std::string_view name, Member Class::*pointer)
{
	return {name, pointer};
}

/// The layout of a record: its members in ascending key order.
template <class... Keys>
constexpr std::tuple<Keys...> MakeLayout(Keys... keys)
{
	return {keys...};
}

/// True for types that declare a layout with ZARNOK_WIRE_RECORD (found by argument-dependent lookup).
template <class T>
concept WireRecord = requires
{
	WireLayout(static_cast<const T*>(nullptr));
};

/// The layout of record T.
template <WireRecord T>
inline constexpr auto LayoutOf = WireLayout(static_cast<const T*>(nullptr));

/// True for records declared with ZARNOK_WIRE_VALUE_RECORD: value types of the original, which have no null.
template <class T>
concept ValueRecord = WireRecord<T> && requires
{
	WireValueRecord(static_cast<const T*>(nullptr));
};

/// A reference record inside a list or map declared without std::optional: nil reads as the null record, every
/// member at its zero value (see Formatter.h).
template <WireRecord T>
requires(!ValueRecord<T>) struct NullElement<T> : std::true_type
{
	static void SetNull(T& value)
	{
		std::apply([&](const auto&... key) { ((value.*key.Pointer = {}), ...); }, LayoutOf<T>);
	}
};

/// Number of array elements a record is written with: its highest key + 1 (0 for a record without members).
template <WireRecord T>
constexpr uint32_t ElementCount()
{
	return std::apply(
		[](const auto&... key) {
			return std::max({0u, (std::remove_cvref_t<decltype(key)>::Index + 1)...});
		},
		LayoutOf<T>);
}

/// True when the keys of T's layout strictly ascend.
template <WireRecord T>
constexpr bool KeysAscend()
{
	return std::apply(
		[](const auto&... key)
		{
			const std::array<int64_t, sizeof...(key) + 1> keys = {-1, std::remove_cvref_t<decltype(key)>::Index...};
			for (size_t i = 1; i < keys.size(); ++i)
			{
				if (keys[i] <= keys[i - 1])
				{
					return false;
				}
			}
			return true;
		},
		LayoutOf<T>);
}

/// Record form: an array of ElementCount() elements, element k holding the member with key k and nil for a key
/// without a member.
///
/// Example, keys 1 and 3 with values 5 and "a":  94 c0 05 c0 a1 61
///
/// Reading takes an array of any length: every member is first reset to its zero value (0, false, empty, or
/// nullopt), then element i is read into the member with key i, and elements without a member (reserved keys and
/// anything past the last key) are skipped whole. A member whose element is missing keeps its zero value, so an
/// absent std::optional member reads as nullopt even where the record's default initialiser makes it engaged.
/// Nil in place of the record fails with NilForValueType; declare std::optional<Record> where null is allowed.
template <WireRecord T>
struct Formatter<T>
{
	static_assert(KeysAscend<T>(), "record keys must be declared in strictly ascending order");

	static void Write(MsgPackWriter& writer, const T& value)
	{
		writer.WriteArrayHeader(ElementCount<T>());
		std::apply(
			[&](const auto&... key)
			{
				[[maybe_unused]] uint32_t next = 0;
				(WriteElement(writer, value, key, next), ...);
			},
			LayoutOf<T>);
	}

	static void Read(MsgPackReader& reader, T& value)
	{
		if (reader.IsNextNil())
		{
			reader.Fail(ReadStatus::NilForValueType);
			return;
		}
		const uint32_t count = reader.ReadArrayHeader();
		if (!reader.Ok())
		{
			return;
		}
		std::apply([&](const auto&... key) { ((value.*key.Pointer = MemberOf<decltype(key)>{}), ...); }, LayoutOf<T>);
		for (uint32_t index = 0; index < count && reader.Ok(); ++index)
		{
			const bool known = std::apply(
				[&](const auto&... key) { return (ReadElement(reader, value, key, index) || ...); }, LayoutOf<T>);
			if (!known)
			{
				reader.Skip();
			}
		}
	}

private:
	template <class KeyType>
	using MemberOf = typename std::remove_cvref_t<KeyType>::MemberType;

	template <class KeyType>
	static void WriteElement(MsgPackWriter& writer, const T& value, const KeyType& key, uint32_t& next)
	{
		for (; next < KeyType::Index; ++next)
		{
			writer.WriteNil();
		}
		Formatter<MemberOf<KeyType>>::Write(writer, value.*key.Pointer);
		++next;
	}

	template <class KeyType>
	static bool ReadElement(MsgPackReader& reader, T& value, const KeyType& key, uint32_t index)
	{
		if (index != KeyType::Index)
		{
			return false;
		}
		Formatter<MemberOf<KeyType>>::Read(reader, value.*key.Pointer);
		return true;
	}
};

} // namespace Wire

/// Declares the wire layout of a record, right after the record in the record's namespace:
///
///     struct SetAppRated { int32_t rating = 0; std::optional<std::string> note; };
///     ZARNOK_WIRE_RECORD(SetAppRated,
///         ZARNOK_WIRE_KEY(1, rating),
///         ZARNOK_WIRE_KEY(2, note));
///
/// Keys ascend; a key without a member (here 0) is written as nil. The record then has a MessagePack and a JSON
/// form; both writer and reader follow from this one list.
#define ZARNOK_WIRE_RECORD(Type, ...)                                                                                  \
	constexpr auto WireLayout(const Type*)                                                                             \
	{                                                                                                                  \
		using WireSelf [[maybe_unused]] = Type;                                                                        \
		return ::Wire::MakeLayout(__VA_ARGS__);                                                                        \
	}                                                                                                                  \
	static_assert(true)

/// Marks a record declared with ZARNOK_WIRE_RECORD as a value type: nil never reads as it, not even inside a list.
#define ZARNOK_WIRE_VALUE_RECORD(Type)                                                                                 \
	constexpr bool WireValueRecord(const Type*)                                                                        \
	{                                                                                                                  \
		return true;                                                                                                   \
	}                                                                                                                  \
	static_assert(true)

/// One member of a ZARNOK_WIRE_RECORD: its key and its name (also its JSON property name).
#define ZARNOK_WIRE_KEY(key, member) ::Wire::Key<key>(#member, &WireSelf::member)

/// A member whose JSON form comes from `Converter` (its MessagePack form is the default one).
#define ZARNOK_WIRE_KEY_JSON(key, member, Converter) ::Wire::Key<key, Converter>(#member, &WireSelf::member)
