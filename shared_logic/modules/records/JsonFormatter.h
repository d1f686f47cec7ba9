/*
 * Converts typed values to and from a JSON tree by picking a JsonFormatter specialisation at
 * compile time. Containers and records set up the outer array or object first, then pass each
 * child node or view to the formatter of the child's type, so the nesting follows the C++ type.
 * Records are driven by LayoutOf<T>, with an optional converter per member. Writers finish one
 * child before asking for the next, because adding a sibling can move earlier ones in memory.
 * Containers and records are read in place, so a JsonError midway can leave the target partly
 * filled.
 */
#pragma once

#include "platform/runtime/OrderedMap.h"
#include "platform/runtime/TextEncoding.h"
#include "shared_logic/modules/records/JsonValue.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Wire
{

/// The JSON form of a type, for the readable text mode of the serializer:
/// `static void Write(JsonNode, const T&)` and `static void Read(JsonView, T&)`; Read throws JsonError.
///
///   bool -> true/false; integers and enumerations -> numbers; float/double -> numbers; std::string -> string;
///   std::vector<uint8_t> -> Base64 string; std::vector<T> -> array; std::optional<T> -> null or T;
///   OrderedMap<std::string, V> -> object in map order; records -> object with one property per member, named
///   as the member, in key order.
/// Reading a record starts from the record's default value (its default member initialisers), ignores unknown
/// properties (a "$type" property too: no record here is polymorphic) and leaves missing ones as they are.
template <class T>
struct JsonFormatter;

/// True for types that have a JSON form.
template <class T>
concept JsonFormattable = requires(JsonNode node, JsonView view, const T& in, T& out)
{
	JsonFormatter<T>::Write(node, in);
	JsonFormatter<T>::Read(view, out);
};

template <>
struct JsonFormatter<bool>
{
	static void Write(JsonNode node, bool value) { node.SetBool(value); }
	static void Read(JsonView view, bool& value) { value = view.AsBool(); }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct JsonFormatter<T>
{
	static void Write(JsonNode node, T value)
	{
		// Signed and unsigned types use separate 64-bit setters, so uint64_t values above
		// INT64_MAX keep their value.
		if constexpr (std::is_signed_v<T>)
		{
			node.SetInt64(value);
		}
		else
		{
			node.SetUInt64(value);
		}
	}
	static void Read(JsonView view, T& value)
	{
		if constexpr (std::is_signed_v<T>)
		{
			const int64_t number = view.AsInt64();
			// The range is checked before the narrowing cast, which would otherwise change the
			// number: for int8_t, 127 is taken and 128 throws.
			if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
			{
				throw JsonError("JSON integer out of range: " + std::to_string(number));
			}
			value = static_cast<T>(number);
		}
		else
		{
			const uint64_t number = view.AsUInt64();
			// An upper bound is enough because AsUInt64 already refuses negative numbers; for
			// uint8_t, 255 is taken and 256 throws.
			if (number > std::numeric_limits<T>::max())
			{
				throw JsonError("JSON integer out of range: " + std::to_string(number));
			}
			value = static_cast<T>(number);
		}
	}
};

template <class T>
requires std::is_enum_v<T>
struct JsonFormatter<T>
{
	using Underlying = std::underlying_type_t<T>;
	static void Write(JsonNode node, T value)
	{
		JsonFormatter<Underlying>::Write(node, static_cast<Underlying>(value));
	}
	// Takes whatever number fits Underlying, whether or not an enumerator has that value. A number
	// outside the range throws in the integer reader, before value is assigned.
	static void Read(JsonView view, T& value)
	{
		Underlying raw{};
		JsonFormatter<Underlying>::Read(view, raw);
		value = static_cast<T>(raw);
	}
};

template <>
struct JsonFormatter<float>
{
	static void Write(JsonNode node, float value) { node.SetFloat(value); }
	// AsDouble also takes integers, so 3 reads as 3.0f.
	static void Read(JsonView view, float& value) { value = static_cast<float>(view.AsDouble()); }
};

template <>
struct JsonFormatter<double>
{
	static void Write(JsonNode node, double value) { node.SetDouble(value); }
	static void Read(JsonView view, double& value) { value = view.AsDouble(); }
};

template <>
struct JsonFormatter<std::string>
{
	static void Write(JsonNode node, const std::string& value) { node.SetString(value); }
	static void Read(JsonView view, std::string& value) { value.assign(view.AsString()); }
};

// As a full specialisation this wins over the general std::vector<T> form below, so bytes become
// one string instead of an array of numbers.
template <>
struct JsonFormatter<std::vector<uint8_t>>
{
	static void Write(JsonNode node, const std::vector<uint8_t>& value)
	{
		node.SetString(platform::runtime::ToBase64(value));
	}
	static void Read(JsonView view, std::vector<uint8_t>& value)
	{
		std::optional<std::vector<uint8_t>> bytes = platform::runtime::FromBase64(view.AsString());
		if (!bytes)
		{
			throw JsonError("JSON string is not Base64");
		}
		// Reached once decoding has succeeded, so a string that is not Base64 leaves value as it
		// was.
		value = std::move(*bytes);
	}
};

template <JsonFormattable T>
struct JsonFormatter<std::vector<T>>
{
	static void Write(JsonNode node, const std::vector<T>& value)
	{
		node.SetArray();
		for (const T& element : value)
		{
			JsonFormatter<T>::Write(node.Append(), element);
		}
	}
	static void Read(JsonView view, std::vector<T>& value)
	{
		if (view.Kind() != JsonKind::Array)
		{
			throw JsonError("JSON value is not an array");
		}
		value.clear();
		value.reserve(view.Size());
		for (size_t i = 0; i < view.Size(); ++i)
		{
			// A null element gets no special treatment here: it throws for std::string and is
			// accepted for std::optional. Elements start value-initialised, so a record in the
			// list begins from its member defaults.
			JsonFormatter<T>::Read(view.Element(i), value.emplace_back());
		}
	}
};

template <JsonFormattable T>
struct JsonFormatter<std::optional<T>>
{
	static void Write(JsonNode node, const std::optional<T>& value)
	{
		if (value)
		{
			JsonFormatter<T>::Write(node, *value);
		}
		else
		{
			node.SetNull();
		}
	}
	static void Read(JsonView view, std::optional<T>& value)
	{
		if (view.IsNull())
		{
			value.reset();
			return;
		}
		// emplace drops any earlier content, so a contained record starts from its defaults rather
		// than from old values. If the inner read throws, the optional stays engaged.
		JsonFormatter<T>::Read(view, value.emplace());
	}
};

template <JsonFormattable V>
struct JsonFormatter<platform::runtime::OrderedMap<std::string, V>>
{
	static void Write(JsonNode node, const platform::runtime::OrderedMap<std::string, V>& value)
	{
		node.SetObject();
		// The element is written before the next AddMember call, which may move the node returned
		// for this one.
		for (const auto& [key, element] : value)
		{
			JsonFormatter<V>::Write(node.AddMember(key), element);
		}
	}
	static void Read(JsonView view, platform::runtime::OrderedMap<std::string, V>& value)
	{
		if (view.Kind() != JsonKind::Object)
		{
			throw JsonError("JSON value is not an object");
		}
		value.Clear();
		// Members are visited in document order, so the map regains the order in which Write
		// emitted it.
		for (size_t i = 0; i < view.Size(); ++i)
		{
			V element{};
			JsonFormatter<V>::Read(view.MemberValue(i), element);
			value.Add(std::string(view.MemberName(i)), std::move(element));
		}
	}
};

/// Record form; a member declared with ZARNOK_WIRE_KEY_JSON goes through its converter instead.
template <WireRecord T>
struct JsonFormatter<T>
{
	static void Write(JsonNode node, const T& value)
	{
		node.SetObject();
		// The comma fold runs left to right over the layout tuple, which fixes the property order
		// and completes each member before the next is added.
		std::apply([&](const auto&... key) { (WriteMember(node, value, key), ...); }, LayoutOf<T>);
	}

	// Nothing here resets value: a property missing from the text keeps what the caller passed in,
	// so pass a fresh record to get defaults. Members read before a throw stay assigned.
	static void Read(JsonView view, T& value)
	{
		if (view.Kind() != JsonKind::Object)
		{
			throw JsonError("JSON value is not an object");
		}
		std::apply([&](const auto&... key) { (ReadMember(view, value, key), ...); }, LayoutOf<T>);
	}

private:
	template <class KeyType>
	using ConverterOf = typename KeyType::Converter;
	template <class KeyType>
	using MemberOf = typename KeyType::MemberType;

	template <class KeyType>
	static void WriteMember(JsonNode node, const T& value, const KeyType& key)
	{
		// The property is added whatever the member holds, so an empty std::optional appears as
		// null instead of being left out.
		JsonNode member = node.AddMember(key.Name);
		if constexpr (std::is_void_v<ConverterOf<KeyType>>)
		{
			JsonFormatter<MemberOf<KeyType>>::Write(member, value.*key.Pointer);
		}
		else
		{
			ConverterOf<KeyType>::WriteJson(member, value.*key.Pointer);
		}
	}

	template <class KeyType>
	static void ReadMember(JsonView view, T& value, const KeyType& key)
	{
		// Lookup is by name, so the order of properties in the text does not matter.
		const std::optional<JsonView> member = view.Find(key.Name);
		if (!member)
		{
			return;
		}
		// A void Converter marks a member without one. A converter receives the view as found,
		// null included, and must deal with that itself.
		if constexpr (std::is_void_v<ConverterOf<KeyType>>)
		{
			JsonFormatter<MemberOf<KeyType>>::Read(*member, value.*key.Pointer);
		}
		else
		{
			ConverterOf<KeyType>::ReadJson(*member, value.*key.Pointer);
		}
	}
};

} // namespace Wire
