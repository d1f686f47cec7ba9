#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace Wire
{

/// Why a read failed; the first failure is kept.
enum class ReadStatus : uint8_t
{
	Ok,
	Truncated,         ///< the input ends inside a value
	UnexpectedType,    ///< the value's type is not the one the reader expects (or a reserved type code)
	IntegerOutOfRange, ///< an integer that does not fit the member's type
	LengthTooLarge,    ///< a declared length or count larger than the bytes that are left
	DuplicateKey,      ///< a map that repeats a key
	NilForValueType,   ///< nil where a value that cannot be null stands
};

/// Fixed text of a status, for error messages.
std::string_view ReadStatusText(ReadStatus status);

/// Reads MessagePack values from a byte span, in place: strings and bytes are returned as views into the input.
///
/// Every read checks the bytes left first; a failure sets a sticky status, after which every read returns a
/// zero value and consumes nothing. No length or count is trusted: a string, byte run, array or map that
/// declares more than the remaining bytes can hold fails with LengthTooLarge before anything is allocated.
/// Skipping a value is iterative, so the nesting depth of skipped input is not limited by the stack.
class MsgPackReader
{
public:
	/// The input must outlive the reader and every view it returns.
	explicit MsgPackReader(std::span<const uint8_t> input) : data(input.data()), size(input.size()) {}

	/// True while no read has failed.
	bool Ok() const { return status == ReadStatus::Ok; }
	ReadStatus Status() const { return status; }
	/// Offset of the value whose read failed first (meaningful only when not Ok).
	size_t ErrorOffset() const { return errorOffset; }
	/// Bytes consumed so far.
	size_t Position() const { return position; }
	size_t Remaining() const { return size - position; }

	/// Marks the read as failed at the current position; keeps an earlier failure.
	void Fail(ReadStatus why) { FailAt(why, position); }

	/// Marks the read as failed at `offset` (the start of the offending value); keeps an earlier failure.
	void FailAt(ReadStatus why, size_t offset)
	{
		if (status == ReadStatus::Ok)
		{
			status = why;
			errorOffset = offset;
		}
	}

	/// True when the next value is nil (nothing is consumed); false at the end of the input or after a failure.
	bool IsNextNil() const { return Ok() && position < size && data[position] == 0xc0; }

	/// Consumes a nil and returns true when the next value is nil; otherwise consumes nothing.
	bool TryReadNil()
	{
		if (!IsNextNil())
		{
			return false;
		}
		++position;
		return true;
	}

	/// c2 or c3; anything else fails with UnexpectedType.
	bool ReadBool()
	{
		if (Ok() && position < size && (data[position] == 0xc2 || data[position] == 0xc3))
		{
			return data[position++] == 0xc3;
		}
		Fail(position < size ? ReadStatus::UnexpectedType : ReadStatus::Truncated);
		return false;
	}

	/// Any integer form whose value fits T (bool excluded); other types fail with UnexpectedType, a value outside
	/// T's range with IntegerOutOfRange.
	template <std::integral T>
	requires(!std::same_as<T, bool>) T ReadInteger()
	{
		if (Ok() && position < size)
		{
			const uint8_t code = data[position];
			if (code <= 0x7f)
			{
				++position;
				return static_cast<T>(code);
			}
		}
		int64_t value = 0;
		bool negative = false;
		if (!ReadAnyInteger(value, negative))
		{
			return 0;
		}
		if (negative)
		{
			if constexpr (std::is_signed_v<T>)
			{
				if (value >= static_cast<int64_t>(std::numeric_limits<T>::min()))
				{
					return static_cast<T>(value);
				}
			}
		}
		else if (static_cast<uint64_t>(value) <= static_cast<uint64_t>(std::numeric_limits<T>::max()))
		{
			return static_cast<T>(static_cast<uint64_t>(value));
		}
		Fail(ReadStatus::IntegerOutOfRange);
		return 0;
	}

	/// float 32 or float 64 (narrowed to nearest) or any integer form (converted to nearest).
	float ReadFloat32();
	/// float 32 (widened exactly), float 64 or any integer form (converted to nearest).
	double ReadFloat64();

	/// The bytes of a str value (fixstr, str 8/16/32), not validated as UTF-8.
	std::string_view ReadString()
	{
		if (Ok() && position < size && (data[position] & 0xe0) == 0xa0)
		{
			const size_t length = data[position] & 0x1fu;
			if (length < size - position)
			{
				const char* start = reinterpret_cast<const char*>(data + position + 1);
				position += length + 1;
				return {start, length};
			}
		}
		return ReadStringSlow();
	}

	/// The bytes of a bin value (bin 8/16/32).
	std::span<const uint8_t> ReadBin()
	{
		if (Ok() && size - position >= 2 && data[position] == 0xc4)
		{
			const size_t length = data[position + 1];
			if (length <= size - position - 2)
			{
				const uint8_t* start = data + position + 2;
				position += length + 2;
				return {start, length};
			}
		}
		return ReadBinSlow();
	}

	/// Element count of an array header; the count is at most the bytes left.
	uint32_t ReadArrayHeader()
	{
		if (Ok() && position < size && (data[position] & 0xf0) == 0x90)
		{
			const uint32_t count = data[position] & 0x0fu;
			if (count < size - position)
			{
				++position;
				return count;
			}
		}
		return ReadArrayHeaderSlow();
	}

	/// Pair count of a map header; twice the count is at most the bytes left.
	uint32_t ReadMapHeader();

	/// Consumes one complete value of any type, nested arrays and maps included.
	void Skip();

	/// Consumes one complete value, as Skip, and returns its encoded bytes (a view into the input); empty when the
	/// read failed.
	std::span<const uint8_t> ReadRaw()
	{
		const size_t start = position;
		Skip();
		return Ok() ? std::span<const uint8_t>(data + start, position - start) : std::span<const uint8_t>();
	}

private:
	/// Any integer form. `bits` is the value as int64 when `negative`, else the unsigned value's bits.
	/// On failure (already failed, wrong type, truncated) returns false with the status set.
	bool ReadAnyInteger(int64_t& bits, bool& negative);
	std::string_view ReadStringSlow();
	std::span<const uint8_t> ReadBinSlow();
	uint32_t ReadArrayHeaderSlow();
	/// Reads a big-endian unsigned value of `width` bytes; fails with Truncated when the input is shorter.
	uint64_t ReadBigEndian(size_t width);
	/// Consumes `length` payload bytes and returns their start; checks them against the bytes left.
	const uint8_t* TakePayload(uint64_t length);
	/// Count of elements of a collection whose elements each take at least `bytesPerElement` bytes.
	uint32_t CheckedCount(uint64_t count, uint64_t bytesPerElement);
	// Array and map headers: fix form (prefix | count), then the 16- and 32-bit forms (code16, code16 + 1).
	uint32_t ReadContainerHeader(uint8_t fixPrefix, uint8_t code16, uint64_t bytesPerElement);

	// `position` is kept apart from `size`: stored after every value and loaded with `size` before the next, the two
	// would otherwise be fetched by one wide load that cannot be forwarded from the narrower store.
	const uint8_t* data;
	size_t size;
	ReadStatus status = ReadStatus::Ok;
	size_t errorOffset = 0;
	size_t position = 0;
};

} // namespace Wire
