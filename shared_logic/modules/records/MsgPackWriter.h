#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace Wire
{

/// Appends MessagePack values to a byte buffer in the exact forms the shared-logic wire formats use.
///
/// Forms (multi-byte values big-endian):
///   nil c0 | false c2 | true c3
///   integer >= 0: 00..7f | cc u8 | cd u16 | ce u32 | cf u64      (non-negative values always take these forms)
///   integer <  0: e0..ff (-32..-1) | d0 i8 | d1 i16 | d2 i32 | d3 i64
///   float32 ca f32 | float64 cb f64
///   string (UTF-8 byte length n): a0|n (n <= 31) | d9 n8 | da n16 | db n32, then the bytes
///   bytes: c4 n8 | c5 n16 | c6 n32, then the bytes
///   array header: 90|n (n <= 15) | dc n16 | dd n32
///   map header:   80|n (n <= 15) | de n16 | df n32
///
/// Small values are gathered in a staging area and reach the buffer in blocks, so the buffer holds every byte
/// only after Flush() or the writer's destruction. The writer never fails except for lack of memory; a string or
/// byte run longer than 4 GiB - 1 throws std::length_error because the format cannot carry its length.
class MsgPackWriter
{
public:
	/// Writes after the buffer's current end; the buffer must outlive the writer.
	explicit MsgPackWriter(std::vector<uint8_t>& target) : buffer(target) {}
	/// Flushes.
	~MsgPackWriter() { Flush(); }

	MsgPackWriter(const MsgPackWriter&) = delete;
	MsgPackWriter& operator=(const MsgPackWriter&) = delete;

	/// Moves the staged bytes to the buffer; afterwards the buffer holds everything written so far.
	void Flush()
	{
		if (staged != 0)
		{
			buffer.insert(buffer.end(), staging, staging + staged);
			staged = 0;
		}
	}

	void WriteNil() { Put1(0xc0); }
	void WriteBool(bool value) { Put1(value ? 0xc3 : 0xc2); }

	/// Shortest form for the value; non-negative values take the positive fixint or unsigned forms.
	void WriteInt(int64_t value)
	{
		if (value >= 0)
		{
			WriteUInt(static_cast<uint64_t>(value));
		}
		else if (value >= -32)
		{
			Put1(static_cast<uint8_t>(value));
		}
		else if (value >= INT8_MIN)
		{
			Put2(0xd0, static_cast<uint8_t>(value));
		}
		else if (value >= INT16_MIN)
		{
			PutBigEndian(0xd1, static_cast<uint16_t>(value), 2);
		}
		else if (value >= INT32_MIN)
		{
			PutBigEndian(0xd2, static_cast<uint32_t>(value), 4);
		}
		else
		{
			PutBigEndian(0xd3, static_cast<uint64_t>(value), 8);
		}
	}

	/// Shortest unsigned form: positive fixint, uint8, uint16, uint32 or uint64.
	void WriteUInt(uint64_t value)
	{
		if (value <= 0x7f)
		{
			Put1(static_cast<uint8_t>(value));
		}
		else if (value <= UINT8_MAX)
		{
			Put2(0xcc, static_cast<uint8_t>(value));
		}
		else if (value <= UINT16_MAX)
		{
			PutBigEndian(0xcd, value, 2);
		}
		else if (value <= UINT32_MAX)
		{
			PutBigEndian(0xce, value, 4);
		}
		else
		{
			PutBigEndian(0xcf, value, 8);
		}
	}

	/// float 32 (ca) with the value's IEEE-754 bits.
	void WriteFloat32(float value);
	/// float 64 (cb) with the value's IEEE-754 bits.
	void WriteFloat64(double value);

	/// UTF-8 text behind the shortest str header for its byte length; the bytes are written as given.
	void WriteString(std::string_view utf8)
	{
		WriteLengthHeader(utf8.size(), 0xa0, 31, 0xd9, 0xda, 0xdb);
		Append(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
	}

	/// Bytes behind the shortest bin header (bin 8 also for the empty run).
	void WriteBin(std::span<const uint8_t> bytes)
	{
		WriteLengthHeader(bytes.size(), 0, 0, 0xc4, 0xc5, 0xc6);
		Append(bytes.data(), bytes.size());
	}

	/// Bytes that already hold complete MessagePack values (as ReadRaw returned them), appended unchanged.
	void WriteRaw(std::span<const uint8_t> encoded) { Append(encoded.data(), encoded.size()); }

	/// Array header for `count` elements that the caller writes next.
	void WriteArrayHeader(uint32_t count) { WriteCountHeader(count, 0x90, 0xdc, 0xdd); }
	/// Map header for `count` key/value pairs that the caller writes next.
	void WriteMapHeader(uint32_t count) { WriteCountHeader(count, 0x80, 0xde, 0xdf); }

private:
	/// Room for `count` bytes (at most DirectThreshold) in the staging area.
	uint8_t* Stage(size_t count)
	{
		if (staged + count > StagingSize)
		{
			Flush();
		}
		uint8_t* out = staging + staged;
		staged += count;
		return out;
	}

	void Put1(uint8_t byte) { *Stage(1) = byte; }

	void Put2(uint8_t code, uint8_t value)
	{
		uint8_t* out = Stage(2);
		out[0] = code;
		out[1] = value;
	}

	void PutBigEndian(uint8_t code, uint64_t value, int width)
	{
		uint8_t* out = Stage(static_cast<size_t>(width) + 1);
		out[0] = code;
		for (int i = 0; i < width; ++i)
		{
			out[width - i] = static_cast<uint8_t>(value >> (8 * i));
		}
	}

	void WriteCountHeader(uint32_t count, uint8_t fixCode, uint8_t code16, uint8_t code32)
	{
		if (count <= 15)
		{
			Put1(static_cast<uint8_t>(fixCode | count));
		}
		else if (count <= UINT16_MAX)
		{
			PutBigEndian(code16, count, 2);
		}
		else
		{
			PutBigEndian(code32, count, 4);
		}
	}

	/// `fixLimit` 0 means the family has no fix form (bin).
	void WriteLengthHeader(size_t length, uint8_t fixCode, size_t fixLimit, uint8_t code8, uint8_t code16,
	                       uint8_t code32)
	{
		if (fixLimit != 0 && length <= fixLimit)
		{
			Put1(static_cast<uint8_t>(fixCode | length));
		}
		else if (length <= UINT8_MAX)
		{
			Put2(code8, static_cast<uint8_t>(length));
		}
		else if (length <= UINT16_MAX)
		{
			PutBigEndian(code16, length, 2);
		}
		else
		{
			CheckLength32(length);
			PutBigEndian(code32, length, 4);
		}
	}

	static void CheckLength32(size_t length);

	/// Short runs are staged; long ones go to the buffer directly, after the staged bytes.
	void Append(const uint8_t* bytes, size_t count)
	{
		if (count <= DirectThreshold)
		{
			if (count != 0)
			{
				std::memcpy(Stage(count), bytes, count);
			}
			return;
		}
		Flush();
		buffer.insert(buffer.end(), bytes, bytes + count);
	}

	static constexpr size_t StagingSize = 1024;
	static constexpr size_t DirectThreshold = 256;

	std::vector<uint8_t>& buffer;
	size_t staged = 0;
	uint8_t staging[StagingSize];
};

} // namespace Wire
