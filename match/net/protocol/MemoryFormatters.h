#pragma once

#include "match/net/protocol/Arena.h"
#include "match/net/protocol/MemorySlice.h"
#include "platform/math/Vector3.h"
#include "shared_logic/modules/records/Formatter.h"

#include <concepts>
#include <cstdint>

namespace ZarnokProtocol
{

/// The element types that have a frame arena and a slice formatter.
template <class T>
concept ArenaElement = std::same_as<T, uint8_t> || std::same_as<T, int32_t> || std::same_as<T, float>;

namespace detail
{
template <ArenaElement T>
void WriteElements(Wire::MsgPackWriter& writer, MemorySlice<T> slice)
{
	writer.WriteArrayHeader(static_cast<uint32_t>(slice.Length()));
	for (const T& element : slice.Span())
	{
		Wire::Formatter<T>::Write(writer, element);
	}
}

/// Reads an array (header already checked not to be nil) into the frame arena. A count larger than the room left in
/// the arena fails the read with LengthTooLarge: the count comes from a peer, so it is not an assertion.
template <ArenaElement T>
MemorySlice<T> ReadElements(Wire::MsgPackReader& reader)
{
	const uint32_t count = reader.ReadArrayHeader();
	if (!reader.Ok())
	{
		return {};
	}
	const std::optional<MemorySlice<T>> slice = count > static_cast<uint32_t>(Arena<T>::Capacity)
	                                                ? std::nullopt
	                                                : Arena<T>::TryAllocate(static_cast<int32_t>(count));
	if (!slice)
	{
		reader.Fail(Wire::ReadStatus::LengthTooLarge);
		return {};
	}
	for (T& element : slice->Span())
	{
		Wire::Formatter<T>::Read(reader, element);
	}
	return *slice;
}
} // namespace detail

} // namespace ZarnokProtocol

namespace Wire
{

/// Memory slice: the empty slice is nil (c0), otherwise an array of the elements; nil and the empty array both read
/// as the empty slice (an empty array takes nothing from the arena).
template <ZarnokProtocol::ArenaElement T>
struct Formatter<ZarnokProtocol::MemorySlice<T>>
{
	static void Write(MsgPackWriter& writer, const ZarnokProtocol::MemorySlice<T>& value)
	{
		if (value.IsEmpty())
		{
			writer.WriteNil();
			return;
		}
		ZarnokProtocol::detail::WriteElements(writer, value);
	}
	static void Read(MsgPackReader& reader, ZarnokProtocol::MemorySlice<T>& value)
	{
		value =
			reader.TryReadNil() ? ZarnokProtocol::MemorySlice<T>() : ZarnokProtocol::detail::ReadElements<T>(reader);
	}
};

/// Nullable array decoded into the frame arena: the absent array is nil, a present one (even empty) an array.
template <ZarnokProtocol::ArenaElement T>
struct Formatter<ZarnokProtocol::FrameArray<T>>
{
	static void Write(MsgPackWriter& writer, const ZarnokProtocol::FrameArray<T>& value)
	{
		if (!value.HasValue)
		{
			writer.WriteNil();
			return;
		}
		ZarnokProtocol::detail::WriteElements(writer, value.Items);
	}
	static void Read(MsgPackReader& reader, ZarnokProtocol::FrameArray<T>& value)
	{
		if (reader.TryReadNil())
		{
			value = {};
			return;
		}
		value.Items = ZarnokProtocol::detail::ReadElements<T>(reader);
		value.HasValue = true;
	}
};

/// Position or rotation vector: fixarray of 3 with x, y, z as float 32 (16 bytes). Reading takes any array length:
/// elements past z are skipped, missing ones read as 0.
template <>
struct Formatter<platform::math::Vector3>
{
	static void Write(MsgPackWriter& writer, const platform::math::Vector3& value)
	{
		writer.WriteArrayHeader(3);
		writer.WriteFloat32(value.x);
		writer.WriteFloat32(value.y);
		writer.WriteFloat32(value.z);
	}
	static void Read(MsgPackReader& reader, platform::math::Vector3& value)
	{
		value = platform::math::Vector3();
		if (reader.IsNextNil())
		{
			reader.Fail(ReadStatus::NilForValueType);
			return;
		}
		const uint32_t count = reader.ReadArrayHeader();
		float* axes[3] = {&value.x, &value.y, &value.z};
		for (uint32_t index = 0; index < count && reader.Ok(); ++index)
		{
			if (index < 3)
			{
				*axes[index] = reader.ReadFloat32();
			}
			else
			{
				reader.Skip();
			}
		}
	}
};

} // namespace Wire
