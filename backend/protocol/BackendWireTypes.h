#pragma once

#include "platform/runtime/Guid.h"
#include "platform/runtime/Ticks.h"
#include "shared_logic/modules/records/Formatter.h"
#include "shared_logic/modules/records/JsonFormatter.h"

#include <optional>
#include <string>
#include <vector>

/// Wire and JSON forms of the value types that backend records hold beside the shared-logic ones.
///   Guid:     bin 8 of its 16 wire bytes (c4 10 ...); any other length fails the read (UnexpectedType).
///   DateTime: its 100 ns ticks as a shortest-form integer; ticks outside 0..MaxTicks fail (IntegerOutOfRange).
/// In JSON a Guid is its dashed text and a DateTime its ISO-8601 UTC text.
namespace Wire
{

template <>
struct Formatter<platform::runtime::Guid>
{
	static void Write(MsgPackWriter& writer, const platform::runtime::Guid& value)
	{
		writer.WriteBin(value.ToByteArray());
	}
	static void Read(MsgPackReader& reader, platform::runtime::Guid& value)
	{
		const size_t start = reader.Position();
		const std::span<const uint8_t> bytes = reader.ReadBin();
		if (!reader.Ok())
		{
			return;
		}
		const std::optional<platform::runtime::Guid> guid = platform::runtime::Guid::FromBytes(bytes);
		if (!guid)
		{
			reader.FailAt(ReadStatus::UnexpectedType, start);
			return;
		}
		value = *guid;
	}
};

template <>
struct Formatter<platform::runtime::DateTime>
{
	static void Write(MsgPackWriter& writer, const platform::runtime::DateTime& value)
	{
		writer.WriteInt(value.Ticks());
	}
	static void Read(MsgPackReader& reader, platform::runtime::DateTime& value)
	{
		const size_t start = reader.Position();
		const int64_t ticks = reader.ReadInteger<int64_t>();
		if (!reader.Ok())
		{
			return;
		}
		const std::optional<platform::runtime::DateTime> date = platform::runtime::DateTime::FromTicks(ticks);
		if (!date)
		{
			reader.FailAt(ReadStatus::IntegerOutOfRange, start);
			return;
		}
		value = *date;
	}
};

template <>
struct JsonFormatter<platform::runtime::Guid>
{
	static void Write(JsonNode node, const platform::runtime::Guid& value) { node.SetString(value.ToString()); }
	static void Read(JsonView view, platform::runtime::Guid& value)
	{
		const std::optional<platform::runtime::Guid> guid = platform::runtime::Guid::Parse(view.AsString());
		if (!guid)
		{
			throw JsonError("JSON string is not a GUID");
		}
		value = *guid;
	}
};

template <>
struct JsonFormatter<platform::runtime::DateTime>
{
	static void Write(JsonNode node, const platform::runtime::DateTime& value) { node.SetString(value.ToIsoString()); }
	static void Read(JsonView view, platform::runtime::DateTime& value)
	{
		const std::optional<platform::runtime::DateTime> date = platform::runtime::DateTime::ParseIso(view.AsString());
		if (!date)
		{
			throw JsonError("JSON string is not an ISO-8601 UTC date-time");
		}
		value = *date;
	}
};

} // namespace Wire

namespace S
{

/// Bytes that may be null: nil, or bin 8/16/32.
using NullableBytes = std::optional<std::vector<uint8_t>>;
/// Text that may be null: nil, or str.
using NullableString = std::optional<std::string>;
/// A list that may be null: nil, or an array.
template <class T>
using NullableList = std::optional<std::vector<T>>;

} // namespace S
