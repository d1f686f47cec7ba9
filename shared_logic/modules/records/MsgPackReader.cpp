/*
 * Decodes MessagePack values straight from the input span, covering the forms that the inline fast
 * paths in the header pass on. The methods share one cursor and one sticky status: each public
 * entry checks the status first, and a failed read yields zero, an empty view or a null pointer.
 * Lengths and counts are compared with the bytes left before they are handed to the caller. Skip
 * takes a separate route, driven by a 256-entry table that says how far each type code reaches.
 */
#include "shared_logic/modules/records/MsgPackReader.h"

#include <array>
#include <bit>
#include <cstring>

namespace Wire
{

namespace
{

/// How to step over a value, from its first byte.
struct SkipShape
{
	enum Kind : uint8_t
	{
		Fixed,   ///< `payload` bytes follow the code
		Sized,   ///< a `width`-byte length (or the inline value) plus `payload` bytes follow
		Array,   ///< a `width`-byte count (or the inline value) of elements follows
		Map,     ///< a `width`-byte count (or the inline value) of pairs follows
		Invalid, ///< not a type code
	};
	Kind kind = Invalid;
	uint8_t width = 0;
	uint8_t payload = 0;
	uint8_t inlineValue = 0;
};

// The range tests run upwards, so each one relies on the earlier returns for its lower bound: a
// code that reaches the 0x9f test is already above 0x8f. Reordering them would misclassify codes.
constexpr SkipShape ShapeOf(uint8_t code)
{
	// kind, bytes of the length or count field, fixed payload, value carried in the code itself.
	if (code <= 0x7f || code >= 0xe0 || code == 0xc0 || code == 0xc2 || code == 0xc3)
	{
		return {SkipShape::Fixed, 0, 0, 0};
	}
	if (code <= 0x8f)
	{
		return {SkipShape::Map, 0, 0, static_cast<uint8_t>(code & 0x0fu)};
	}
	if (code <= 0x9f)
	{
		return {SkipShape::Array, 0, 0, static_cast<uint8_t>(code & 0x0fu)};
	}
	if (code <= 0xbf)
	{
		// The low five bits are the string length, so 0xb2 stands for 18 bytes of text.
		return {SkipShape::Sized, 0, 0, static_cast<uint8_t>(code & 0x1fu)};
	}
	switch (code)
	{
		case 0xc4:
		case 0xd9:
			return {SkipShape::Sized, 1, 0, 0}; // bin 8, str 8
		case 0xc5:
		case 0xda:
			return {SkipShape::Sized, 2, 0, 0}; // bin 16, str 16
		case 0xc6:
		case 0xdb:
			return {SkipShape::Sized, 4, 0, 0}; // bin 32, str 32
		case 0xc7:
			// The ext length does not count the type byte, hence the extra payload of 1: c7 05
			// spans 2 + 5 + 1 = 8 bytes.
			return {SkipShape::Sized, 1, 1, 0}; // ext 8: length, type byte, payload
		case 0xc8:
			return {SkipShape::Sized, 2, 1, 0};
		case 0xc9:
			return {SkipShape::Sized, 4, 1, 0};
		case 0xca:
			return {SkipShape::Fixed, 0, 4, 0};
		case 0xcb:
			return {SkipShape::Fixed, 0, 8, 0};
		case 0xcc:
		case 0xd0:
			return {SkipShape::Fixed, 0, 1, 0};
		case 0xcd:
		case 0xd1:
			return {SkipShape::Fixed, 0, 2, 0};
		case 0xce:
		case 0xd2:
			return {SkipShape::Fixed, 0, 4, 0};
		case 0xcf:
		case 0xd3:
			return {SkipShape::Fixed, 0, 8, 0};
		case 0xd4:
		case 0xd5:
		case 0xd6:
		case 0xd7:
		case 0xd8:
			// The data size doubles with each code: 0xd4 gives 1 + 1 = 2 bytes after the code,
			// 0xd8 gives 1 + 16 = 17.
			return {SkipShape::Fixed, 0, static_cast<uint8_t>(1u + (1u << (code - 0xd4))), 0}; // fixext: type, payload
		case 0xdc:
			return {SkipShape::Array, 2, 0, 0};
		case 0xdd:
			return {SkipShape::Array, 4, 0, 0};
		case 0xde:
			return {SkipShape::Map, 2, 0, 0};
		case 0xdf:
			return {SkipShape::Map, 4, 0, 0};
		default:
			return {SkipShape::Invalid, 0, 0, 0}; // 0xc1, never used by the format
	}
}

constexpr std::array<SkipShape, 256> MakeShapes()
{
	std::array<SkipShape, 256> shapes{};
	// The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
	for (int code = 0; code < 256; ++code)
	{
		shapes[static_cast<size_t>(code)] = ShapeOf(static_cast<uint8_t>(code));
	}
	return shapes;
}

/// The shape of every type code, looked up once per skipped value.
constexpr std::array<SkipShape, 256> Shapes = MakeShapes();

} // namespace

std::string_view ReadStatusText(ReadStatus status)
{
	// No default case, so a compiler can warn when a new status lacks a text; the return below
	// catches values outside the enum.
	switch (status)
	{
		case ReadStatus::Ok:
			return "ok";
		case ReadStatus::Truncated:
			return "the input ends inside a value";
		case ReadStatus::UnexpectedType:
			return "unexpected MessagePack type";
		case ReadStatus::IntegerOutOfRange:
			return "integer out of range for its member";
		case ReadStatus::LengthTooLarge:
			return "declared length larger than the remaining input";
		case ReadStatus::DuplicateKey:
			return "map repeats a key";
		case ReadStatus::NilForValueType:
			return "typecode is null, struct not supported";
	}
	return "unknown read status";
}

// Expects a width of 1, 2, 4 or 8; any other value would reach the 8-byte default. The caller
// checks the sticky status beforehand.
uint64_t MsgPackReader::ReadBigEndian(size_t width)
{
	if (Remaining() < width)
	{
		Fail(ReadStatus::Truncated);
		return 0;
	}
	const uint8_t* bytes = data + position;
	position += width;
	switch (width)
	{
		case 1:
			return bytes[0];
		case 2:
		{
			uint16_t value;
			// Copied with memcpy because the field can start at any offset, where a direct 16-bit
			// load could be misaligned.
			std::memcpy(&value, bytes, 2);
			return std::endian::native == std::endian::little ? __builtin_bswap16(value) : value;
		}
		case 4:
		{
			uint32_t value;
			std::memcpy(&value, bytes, 4);
			return std::endian::native == std::endian::little ? __builtin_bswap32(value) : value;
		}
		default:
		{
			uint64_t value;
			std::memcpy(&value, bytes, 8);
			return std::endian::native == std::endian::little ? __builtin_bswap64(value) : value;
		}
	}
}

bool MsgPackReader::ReadAnyInteger(int64_t& bits, bool& negative)
{
	negative = false;
	bits = 0;
	if (!Ok())
	{
		return false;
	}
	if (position >= size)
	{
		Fail(ReadStatus::Truncated);
		return false;
	}
	const uint8_t code = data[position];
	if (code <= 0x7f)
	{
		++position;
		bits = code;
		return true;
	}
	if (code >= 0xe0)
	{
		++position;
		// Going through int8_t gives the sign: 0xe0 becomes -32 and 0xff becomes -1.
		bits = static_cast<int8_t>(code);
		negative = true;
		return true;
	}
	if (code < 0xcc || code > 0xd3)
	{
		Fail(ReadStatus::UnexpectedType);
		return false;
	}
	// cc..cf: uint 8/16/32/64; d0..d3: int 8/16/32/64.
	const size_t width = size_t{1} << ((code - 0xcc) & 3);
	// Counts the code byte too and runs before anything is consumed, so a truncated integer is
	// reported at its own start.
	if (Remaining() < width + 1)
	{
		Fail(ReadStatus::Truncated);
		return false;
	}
	++position;
	const uint64_t raw = ReadBigEndian(width);
	if (code <= 0xcf)
	{
		// Values above INT64_MAX keep their bit pattern with `negative` false; callers must cast
		// back to uint64_t before using them.
		bits = static_cast<int64_t>(raw);
		return true;
	}
	// Sign-extend; a signed form may still carry a non-negative value (other writers use it).
	const int shift = static_cast<int>(64 - 8 * width);
	// For d0 ff the shift is 56, and the arithmetic right shift brings 0xff back as -1; d0 05
	// stays 5 and is not negative.
	bits = static_cast<int64_t>(raw << shift) >> shift;
	negative = bits < 0;
	return true;
}

float MsgPackReader::ReadFloat32()
{
	if (Ok() && position < size)
	{
		if (data[position] == 0xca)
		{
			++position;
			return std::bit_cast<float>(static_cast<uint32_t>(ReadBigEndian(4)));
		}
		if (data[position] == 0xcb)
		{
			++position;
			return static_cast<float>(std::bit_cast<double>(ReadBigEndian(8)));
		}
	}
	int64_t bits = 0;
	bool negative = false;
	ReadAnyInteger(bits, negative);
	// The flag picks the conversion: cf with eight ff bytes must become about 1.8e19, not -1.
	// After a failure both variables are still zero, so the result is 0.
	return negative ? static_cast<float>(bits) : static_cast<float>(static_cast<uint64_t>(bits));
}

double MsgPackReader::ReadFloat64()
{
	if (Ok() && position < size)
	{
		if (data[position] == 0xca)
		{
			++position;
			return std::bit_cast<float>(static_cast<uint32_t>(ReadBigEndian(4)));
		}
		if (data[position] == 0xcb)
		{
			++position;
			return std::bit_cast<double>(ReadBigEndian(8));
		}
	}
	int64_t bits = 0;
	bool negative = false;
	ReadAnyInteger(bits, negative);
	return negative ? static_cast<double>(bits) : static_cast<double>(static_cast<uint64_t>(bits));
}

const uint8_t* MsgPackReader::TakePayload(uint64_t length)
{
	if (!Ok())
	{
		return nullptr;
	}
	// Compared as 64-bit values before the cast to size_t, so a large length cannot be cut down
	// and pass.
	if (length > Remaining())
	{
		Fail(ReadStatus::LengthTooLarge);
		return nullptr;
	}
	const uint8_t* start = data + position;
	position += static_cast<size_t>(length);
	return start;
}

std::string_view MsgPackReader::ReadStringSlow()
{
	if (!Ok())
	{
		return {};
	}
	if (position >= size)
	{
		Fail(ReadStatus::Truncated);
		return {};
	}
	const size_t start = position;
	const uint8_t code = data[position++];
	uint64_t length = 0;
	if ((code & 0xe0) == 0xa0)
	{
		length = code & 0x1f;
	}
	else if (code >= 0xd9 && code <= 0xdb)
	{
		// 0xd9, 0xda and 0xdb give widths 1, 2 and 4. If the length field is cut short this
		// returns 0, and TakePayload then returns null because the status is already set.
		length = ReadBigEndian(size_t{1} << (code - 0xd9));
	}
	else
	{
		// Steps back so that the failure offset points at the type code.
		position = start;
		Fail(ReadStatus::UnexpectedType);
		return {};
	}
	const uint8_t* bytes = TakePayload(length);
	if (bytes == nullptr)
	{
		return {};
	}
	return {reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)};
}

std::span<const uint8_t> MsgPackReader::ReadBinSlow()
{
	if (!Ok())
	{
		return {};
	}
	if (position >= size)
	{
		Fail(ReadStatus::Truncated);
		return {};
	}
	const uint8_t code = data[position];
	if (code < 0xc4 || code > 0xc6)
	{
		Fail(ReadStatus::UnexpectedType);
		return {};
	}
	++position;
	const uint64_t length = ReadBigEndian(size_t{1} << (code - 0xc4));
	const uint8_t* bytes = TakePayload(length);
	if (bytes == nullptr)
	{
		return {};
	}
	return {bytes, static_cast<size_t>(length)};
}

uint32_t MsgPackReader::CheckedCount(uint64_t count, uint64_t bytesPerElement)
{
	if (!Ok())
	{
		return 0;
	}
	// Dividing avoids multiplying the count; with 5 bytes left and 2 per pair, at most 2 pairs
	// pass.
	if (count > Remaining() / bytesPerElement)
	{
		Fail(ReadStatus::LengthTooLarge);
		return 0;
	}
	return static_cast<uint32_t>(count);
}

uint32_t MsgPackReader::ReadArrayHeaderSlow()
{
	// An element takes at least one byte and a map pair at least two, which sets the last argument
	// here and in ReadMapHeader.
	return ReadContainerHeader(0x90, 0xdc, 1);
}

uint32_t MsgPackReader::ReadMapHeader()
{
	return ReadContainerHeader(0x80, 0xde, 2);
}

uint32_t MsgPackReader::ReadContainerHeader(uint8_t fixPrefix, uint8_t code16, uint64_t bytesPerElement)
{
	if (!Ok())
	{
		return 0;
	}
	if (position >= size)
	{
		Fail(ReadStatus::Truncated);
		return 0;
	}
	const uint8_t code = data[position];
	uint64_t count = 0;
	if ((code & 0xf0) == fixPrefix)
	{
		++position;
		count = code & 0x0f;
	}
	else if (code == code16 || code == code16 + 1)
	{
		++position;
		count = ReadBigEndian(code == code16 ? 2 : 4);
	}
	else
	{
		Fail(ReadStatus::UnexpectedType);
		return 0;
	}
	return CheckedCount(count, bytesPerElement);
}

void MsgPackReader::Skip()
{
	if (!Ok())
	{
		return;
	}
	// Works on a local cursor: values still to skip are counted, never recursed into. Every pending value needs at
	// least one byte, so the count stays below the bytes left.
	size_t cursor = position;
	uint64_t pending = 1;
	while (pending > 0)
	{
		--pending;
		const size_t start = cursor;
		// Moves the reader to the value being stepped over, so the error offset names the nested
		// value and not the outermost one.
		const auto fail = [&](ReadStatus why)
		{
			position = start;
			Fail(why);
		};
		if (cursor >= size)
		{
			return fail(ReadStatus::Truncated);
		}
		const SkipShape shape = Shapes[data[cursor]];
		if (shape.kind == SkipShape::Invalid)
		{
			return fail(ReadStatus::UnexpectedType);
		}
		if (size - cursor < 1u + shape.width)
		{
			return fail(ReadStatus::Truncated);
		}
		uint64_t field = shape.inlineValue;
		// Appends the big-endian field to the inline value, which is 0 for codes with a width: dc
		// 00 12 gives 18. With width 0 the inline value stays.
		for (size_t i = 1; i <= shape.width; ++i)
		{
			field = (field << 8) | data[cursor + i];
		}
		cursor += 1u + shape.width;
		const size_t left = size - cursor;
		uint64_t children = 0;
		switch (shape.kind)
		{
			case SkipShape::Fixed:
				if (shape.payload > left)
				{
					return fail(ReadStatus::Truncated);
				}
				cursor += shape.payload;
				break;
			case SkipShape::Sized:
				// The sum is 64-bit, so even a 32-bit length plus the type byte cannot overflow.
				if (field + shape.payload > left)
				{
					return fail(ReadStatus::LengthTooLarge);
				}
				cursor += static_cast<size_t>(field + shape.payload);
				break;
			case SkipShape::Array:
				children = field;
				break;
			case SkipShape::Map:
				children = 2 * field;
				break;
			case SkipShape::Invalid:
				break;
		}
		// The first test keeps the subtraction in the second from wrapping below zero. For 92 01,
		// two children face one remaining byte, so the skip fails at the array.
		if (pending > size - cursor || children > size - cursor - pending)
		{
			return fail(ReadStatus::LengthTooLarge);
		}
		pending += children;
	}
	// The reader moves only once the whole value has been stepped over.
	position = cursor;
}

} // namespace Wire
