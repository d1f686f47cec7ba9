#pragma once

#include "platform/runtime/OrderedMap.h"
#include "shared_logic/modules/records/MsgPackReader.h"
#include "shared_logic/modules/records/MsgPackWriter.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Wire
{

/// The MessagePack form of a member type: `static void Write(MsgPackWriter&, const T&)` and
/// `static void Read(MsgPackReader&, T&)`. Read reports failure through the reader's sticky status and may leave
/// the target partly filled; the top-level decoder discards such a value.
///
/// C++ types map to the wire as follows:
///   bool                         -> c2/c3
///   signed and unsigned integers -> shortest integer form (non-negative values in the unsigned forms)
///   enumerations                 -> their underlying integer
///   float, double                -> float 32, float 64
///   std::string                  -> str (UTF-8 byte length)
///   std::vector<uint8_t>         -> bin
///   std::vector<T>               -> array of T
///   std::optional<T>             -> nil when empty, else T
///   records                      -> array indexed by key (see RecordLayout.h)
///   platform::runtime::OrderedMap -> map in insertion order; a repeated key fails the read (DuplicateKey)
/// Only std::optional may be nil: nil where any other type stands fails the read. Types that are nullable on the
/// wire (strings, bytes, lists and reference records of the original) are declared as std::optional where a
/// null must survive a round trip, elements of lists and values of maps included (std::vector<std::optional<T>>):
/// the shared-logic and engine records do so, and a nil element there reads as null and is written back as nil.
/// One fallback: an element of a list or a value of a map declared without std::optional whose type has a null
/// (NullElement: strings and reference records) reads nil as that null, so a record another peer wrote with a
/// null element loads instead of failing whole; it is written back as the zero value.
/// A type with another form specialises Formatter<T> itself.
template <class T>
struct Formatter;

/// Element types whose null a nil inside a list or map reads as: `static void SetNull(T&)` gives the zero value
/// (an empty string; a record with every member zero). Numbers, booleans, bytes and value-type records have none:
/// nil there still fails the read.
template <class T>
struct NullElement : std::false_type
{
};

template <>
struct NullElement<std::string> : std::true_type
{
	static void SetNull(std::string& value) { value.clear(); }
};

/// Reads one element of a list or map into `element`, taking nil as the element type's null where it has one.
template <class T>
void ReadElementOrNull(MsgPackReader& reader, T& element)
{
	if constexpr (NullElement<T>::value)
	{
		if (reader.TryReadNil())
		{
			NullElement<T>::SetNull(element);
			return;
		}
	}
	Formatter<T>::Read(reader, element);
}

/// True for types that have a MessagePack form.
template <class T>
concept WireFormattable = requires(MsgPackWriter& writer, MsgPackReader& reader, const T& in, T& out)
{
	Formatter<T>::Write(writer, in);
	Formatter<T>::Read(reader, out);
};

template <>
struct Formatter<bool>
{
	static void Write(MsgPackWriter& writer, bool value) { writer.WriteBool(value); }
	static void Read(MsgPackReader& reader, bool& value) { value = reader.ReadBool(); }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct Formatter<T>
{
	static void Write(MsgPackWriter& writer, T value)
	{
		if constexpr (std::is_signed_v<T>)
		{
			writer.WriteInt(value);
		}
		else
		{
			writer.WriteUInt(value);
		}
	}
	static void Read(MsgPackReader& reader, T& value) { value = reader.template ReadInteger<T>(); }
};

template <class T>
requires std::is_enum_v<T>
struct Formatter<T>
{
	using Underlying = std::underlying_type_t<T>;
	static void Write(MsgPackWriter& writer, T value)
	{
		Formatter<Underlying>::Write(writer, static_cast<Underlying>(value));
	}
	static void Read(MsgPackReader& reader, T& value)
	{
		Underlying raw{};
		Formatter<Underlying>::Read(reader, raw);
		value = static_cast<T>(raw);
	}
};

template <>
struct Formatter<float>
{
	static void Write(MsgPackWriter& writer, float value) { writer.WriteFloat32(value); }
	static void Read(MsgPackReader& reader, float& value) { value = reader.ReadFloat32(); }
};

template <>
struct Formatter<double>
{
	static void Write(MsgPackWriter& writer, double value) { writer.WriteFloat64(value); }
	static void Read(MsgPackReader& reader, double& value) { value = reader.ReadFloat64(); }
};

template <>
struct Formatter<std::string>
{
	static void Write(MsgPackWriter& writer, const std::string& value) { writer.WriteString(value); }
	static void Read(MsgPackReader& reader, std::string& value) { value.assign(reader.ReadString()); }
};

template <>
struct Formatter<std::vector<uint8_t>>
{
	static void Write(MsgPackWriter& writer, const std::vector<uint8_t>& value) { writer.WriteBin(value); }
	static void Read(MsgPackReader& reader, std::vector<uint8_t>& value)
	{
		const std::span<const uint8_t> bytes = reader.ReadBin();
		value.assign(bytes.begin(), bytes.end());
	}
};

template <WireFormattable T>
struct Formatter<std::vector<T>>
{
	static void Write(MsgPackWriter& writer, const std::vector<T>& value)
	{
		writer.WriteArrayHeader(static_cast<uint32_t>(value.size()));
		for (const T& element : value)
		{
			Formatter<T>::Write(writer, element);
		}
	}
	static void Read(MsgPackReader& reader, std::vector<T>& value)
	{
		// The count is checked against the bytes left, and every element takes at least one byte.
		const uint32_t count = reader.ReadArrayHeader();
		value.clear();
		value.reserve(count);
		for (uint32_t i = 0; i < count && reader.Ok(); ++i)
		{
			ReadElementOrNull(reader, value.emplace_back());
		}
	}
};

template <WireFormattable T>
struct Formatter<std::optional<T>>
{
	static void Write(MsgPackWriter& writer, const std::optional<T>& value)
	{
		if (value)
		{
			Formatter<T>::Write(writer, *value);
		}
		else
		{
			writer.WriteNil();
		}
	}
	static void Read(MsgPackReader& reader, std::optional<T>& value)
	{
		if (reader.TryReadNil())
		{
			value.reset();
			return;
		}
		Formatter<T>::Read(reader, value.emplace());
	}
};

template <WireFormattable K, WireFormattable V>
struct Formatter<platform::runtime::OrderedMap<K, V>>
{
	static void Write(MsgPackWriter& writer, const platform::runtime::OrderedMap<K, V>& value)
	{
		writer.WriteMapHeader(static_cast<uint32_t>(value.Count()));
		for (const auto& [key, element] : value)
		{
			Formatter<K>::Write(writer, key);
			Formatter<V>::Write(writer, element);
		}
	}
	static void Read(MsgPackReader& reader, platform::runtime::OrderedMap<K, V>& value)
	{
		const uint32_t count = reader.ReadMapHeader();
		value.Clear();
		for (uint32_t i = 0; i < count && reader.Ok(); ++i)
		{
			const size_t keyOffset = reader.Position();
			K key{};
			V element{};
			Formatter<K>::Read(reader, key);
			ReadElementOrNull(reader, element);
			if (reader.Ok() && !value.TryAdd(std::move(key), std::move(element)))
			{
				reader.FailAt(ReadStatus::DuplicateKey, keyOffset);
			}
		}
	}
};

} // namespace Wire
