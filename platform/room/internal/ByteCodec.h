#pragma once

#include "platform/room/PropertyValue.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::room::internal
{

/// Longest string field of a message, in bytes (names, nicknames, keys, method names).
inline constexpr std::size_t MaxStringBytes = 1024;
/// Longest byte-array field of a message (event payloads, view data, property bytes).
inline constexpr std::size_t MaxBytesField = 65536;
/// Most entries of one list field (properties, actors, players, rooms, view entries).
inline constexpr std::size_t MaxListCount = 1024;

/// Little-endian writer of message fields into a growing buffer.
/// Layout: u8/u16/i32/u32 little-endian; bool one byte 0/1; f32 IEEE bits as u32; string = u16 length + UTF-8;
/// bytes = u32 length + data; properties = u16 count + (string key, u8 tag, value) with tags
/// 0 none, 1 int32, 2 bool, 3 string, 4 bytes.
class ByteWriter
{
public:
	void U8(uint8_t value) { buffer.push_back(value); }
	void Bool(bool value) { U8(value ? 1 : 0); }
	void U16(uint16_t value);
	void U32(uint32_t value);
	void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
	void F32(float value);
	/// Strings and byte fields above their limits are not written and set the error flag.
	void String(std::string_view value);
	void Bytes(std::span<const uint8_t> value);
	void Props(const Properties& properties);
	void Actors(std::span<const int32_t> actors);
	/// Appends bytes already encoded by another writer.
	void Append(std::span<const uint8_t> encoded) { buffer.insert(buffer.end(), encoded.begin(), encoded.end()); }

	/// Marks the message as not sendable (a field above its limit).
	void Fail() { ok = false; }
	/// False once any field did not fit its limit; the buffer must not be sent then.
	bool Ok() const { return ok; }
	const std::vector<uint8_t>& Buffer() const { return buffer; }
	std::vector<uint8_t> Take() { return std::move(buffer); }

private:
	std::vector<uint8_t> buffer;
	bool ok = true;
};

/// Bounds-checked reader over one message. A failed read sets a sticky error flag and returns a zero value;
/// callers check Ok() and AtEnd() once after reading every field. Lengths are bounded before any allocation.
class ByteReader
{
public:
	explicit ByteReader(std::span<const uint8_t> message) : data(message) {}

	uint8_t U8();
	bool Bool();
	uint16_t U16();
	uint32_t U32();
	int32_t I32() { return static_cast<int32_t>(U32()); }
	float F32();
	std::string String();
	std::vector<uint8_t> Bytes();
	/// A view of a byte field inside the message; empty on error.
	std::span<const uint8_t> BytesView();
	Properties Props();
	std::vector<int32_t> Actors();
	/// Reads a list count and fails when it exceeds limit.
	std::size_t Count(std::size_t limit);

	bool Ok() const { return ok; }
	/// True when every byte was read; a message with trailing bytes is malformed.
	bool AtEnd() const { return offset == data.size(); }
	/// True when the message was read fully and without error.
	bool Done() const { return ok && AtEnd(); }
	void Fail() { ok = false; }

private:
	bool Need(std::size_t count);

	std::span<const uint8_t> data;
	std::size_t offset = 0;
	bool ok = true;
};

} // namespace platform::room::internal
