/*
 * Turns message fields into bytes and back, with writer and reader methods mirroring each other
 * field by field. On the writing side an oversized field adds nothing and clears the ok flag,
 * while later fields still append, so the flag has to be checked before the buffer is used. On the
 * reading side each primitive asks Need for its bytes before touching the data, and strings, lists
 * and properties are built from those primitives. After a failure Need refuses further reads, so a
 * caller can read a whole message and test the result once.
 */
#include "platform/room/internal/ByteCodec.h"

#include <bit>

namespace platform::room::internal
{
namespace
{

// Both Props methods share these numbers, so renumbering one changes the message format.
enum class PropertyTag : uint8_t
{
	None = 0,
	Int = 1,
	Bool = 2,
	String = 3,
	Bytes = 4,
};

} // namespace

void ByteWriter::U16(uint16_t value)
{
	// Low byte first: 0x1234 is stored as 34 12.
	buffer.push_back(static_cast<uint8_t>(value));
	buffer.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::U32(uint32_t value)
{
	for (int shift = 0; shift < 32; shift += 8)
	{
		buffer.push_back(static_cast<uint8_t>(value >> shift));
	}
}

void ByteWriter::F32(float value)
{
	U32(std::bit_cast<uint32_t>(value));
}

void ByteWriter::String(std::string_view value)
{
	if (value.size() > MaxStringBytes)
	{
		ok = false;
		return;
	}
	// The limit of 1024 keeps the size within 16 bits, so the cast loses nothing.
	U16(static_cast<uint16_t>(value.size()));
	buffer.insert(buffer.end(), value.begin(), value.end());
}

void ByteWriter::Bytes(std::span<const uint8_t> value)
{
	if (value.size() > MaxBytesField)
	{
		ok = false;
		return;
	}
	U32(static_cast<uint32_t>(value.size()));
	buffer.insert(buffer.end(), value.begin(), value.end());
}

void ByteWriter::Props(const Properties& properties)
{
	if (properties.size() > MaxListCount)
	{
		ok = false;
		return;
	}
	U16(static_cast<uint16_t>(properties.size()));
	for (const auto& [key, value] : properties)
	{
		// A key or value that is too long clears ok inside the nested call; the loop runs on, but
		// the buffer is then incomplete.
		String(key);
		if (const auto* number = std::get_if<int32_t>(&value))
		{
			U8(static_cast<uint8_t>(PropertyTag::Int));
			I32(*number);
		}
		else if (const auto* flag = std::get_if<bool>(&value))
		{
			U8(static_cast<uint8_t>(PropertyTag::Bool));
			Bool(*flag);
		}
		else if (const auto* text = std::get_if<std::string>(&value))
		{
			U8(static_cast<uint8_t>(PropertyTag::String));
			String(*text);
		}
		else if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&value))
		{
			U8(static_cast<uint8_t>(PropertyTag::Bytes));
			Bytes(*bytes);
		}
		else
		{
			// A value of no other type is just its tag, with no bytes after it.
			U8(static_cast<uint8_t>(PropertyTag::None));
		}
	}
}

void ByteWriter::Actors(std::span<const int32_t> actors)
{
	if (actors.size() > MaxListCount)
	{
		ok = false;
		return;
	}
	U16(static_cast<uint16_t>(actors.size()));
	for (const int32_t actor : actors)
	{
		I32(actor);
	}
}

bool ByteReader::Need(std::size_t count)
{
	// offset moves only after a successful check and so stays within the data, which keeps the
	// subtraction from wrapping. With 10 bytes and offset 8, Need(4) compares 2 with 4 and fails.
	if (!ok || data.size() - offset < count)
	{
		ok = false;
		return false;
	}
	return true;
}

uint8_t ByteReader::U8()
{
	if (!Need(1))
	{
		return 0;
	}
	return data[offset++];
}

bool ByteReader::Bool()
{
	const uint8_t value = U8();
	// Rejecting bytes above 1 leaves each bool a single valid encoding.
	if (value > 1)
	{
		ok = false;
		return false;
	}
	return value == 1;
}

uint16_t ByteReader::U16()
{
	if (!Need(2))
	{
		return 0;
	}
	const auto value = static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
	offset += 2;
	return value;
}

uint32_t ByteReader::U32()
{
	if (!Need(4))
	{
		return 0;
	}
	uint32_t value = 0;
	for (int index = 0; index < 4; ++index)
	{
		// The cast keeps the shift unsigned even for the top byte; 78 56 34 12 reads as
		// 0x12345678.
		value |= static_cast<uint32_t>(data[offset + index]) << (8 * index);
	}
	offset += 4;
	return value;
}

float ByteReader::F32()
{
	return std::bit_cast<float>(U32());
}

std::string ByteReader::String()
{
	const uint16_t length = U16();
	// If reading the length itself failed, length is 0, but Need still returns false because ok is
	// already cleared.
	if (length > MaxStringBytes || !Need(length))
	{
		ok = false;
		return {};
	}
	std::string value(reinterpret_cast<const char*>(data.data() + offset), length);
	offset += length;
	return value;
}

// The view points into the caller's message, so it is valid only while those bytes are.
std::span<const uint8_t> ByteReader::BytesView()
{
	const uint32_t length = U32();
	if (length > MaxBytesField || !Need(length))
	{
		ok = false;
		return {};
	}
	const auto view = data.subspan(offset, length);
	offset += length;
	return view;
}

std::vector<uint8_t> ByteReader::Bytes()
{
	const auto view = BytesView();
	return {view.begin(), view.end()};
}

std::size_t ByteReader::Count(std::size_t limit)
{
	const uint16_t count = U16();
	if (count > limit)
	{
		ok = false;
		// Returning 0 keeps the callers' loops from running on a rejected count.
		return 0;
	}
	return count;
}

Properties ByteReader::Props()
{
	Properties properties;
	const std::size_t count = Count(MaxListCount);
	for (std::size_t index = 0; index < count && ok; ++index)
	{
		std::string key = String();
		PropertyValue value;
		// A tag that could not be read comes back as 0 and lands in the None case; the ok test
		// below keeps that entry out.
		switch (static_cast<PropertyTag>(U8()))
		{
			case PropertyTag::None:
				break;
			case PropertyTag::Int:
				value = I32();
				break;
			case PropertyTag::Bool:
				value = Bool();
				break;
			case PropertyTag::String:
				value = String();
				break;
			case PropertyTag::Bytes:
				value = Bytes();
				break;
			default:
				// The length of an unknown value cannot be known, so reading cannot resume after
				// it.
				ok = false;
				break;
		}
		// A key given twice is malformed: the second value would silently win.
		if (ok && !properties.emplace(std::move(key), std::move(value)).second)
		{
			ok = false;
		}
	}
	// Entries read before a failure are discarded, so a caller gets the full set or an empty one.
	return ok ? properties : Properties{};
}

std::vector<int32_t> ByteReader::Actors()
{
	const std::size_t count = Count(MaxListCount);
	std::vector<int32_t> actors;
	actors.reserve(count);
	for (std::size_t index = 0; index < count && ok; ++index)
	{
		actors.push_back(I32());
	}
	return ok ? actors : std::vector<int32_t>{};
}

} // namespace platform::room::internal
