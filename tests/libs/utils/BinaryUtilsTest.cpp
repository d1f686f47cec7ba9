/*
 * Checks that BinaryUtils::ReadAllBytes returns what is left in a stream, from its current
 * position to the end, and reports a broken stream by throwing. Generated patterns are compared
 * byte by byte, and a custom stream buffer produces the device error.
 */
#include "libs/utils/BinaryUtils.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{

using TavrikLib::Utils::BinaryUtils;

std::string Pattern(std::size_t size)
{
	std::string bytes(size, '\0');
	for (std::size_t i = 0; i < size; ++i)
	{
		// Neighbouring bytes differ, so a dropped or repeated byte shows up. Index 0 gives 3,
		// index 36 gives 255 and index 37 wraps to 6.
		bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
	}
	return bytes;
}

TEST(BinaryUtils, ReadsEverythingAcrossChunkBoundaries)
{
	// Covers an empty stream, a single byte, one byte either side of 4096, 4096 itself and a
	// longer read that is no multiple of it.
	for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 10000u})
	{
		const std::string bytes = Pattern(size);
		std::istringstream reader(bytes, std::ios::binary);
		const std::vector<uint8_t> read = BinaryUtils::ReadAllBytes(reader);
		ASSERT_EQ(read.size(), size);
		EXPECT_TRUE(std::equal(read.begin(), read.end(), reinterpret_cast<const uint8_t*>(bytes.data()))) << size;
	}
}

TEST(BinaryUtils, ReadsFromTheCurrentPosition)
{
	std::istringstream reader(std::string("\x01\x02\x03\x04", 4), std::ios::binary);
	reader.get();
	EXPECT_EQ(BinaryUtils::ReadAllBytes(reader), (std::vector<uint8_t>{2, 3, 4}));
}

// A stream buffer that fails after handing out a few bytes.
class FailingBuffer : public std::streambuf
{
protected:
	int_type underflow() override
	{
		// The first call exposes two bytes; once they are consumed the stream asks again and gets
		// the exception, so the failure comes after a partial read.
		if (handedOut)
		{
			throw std::runtime_error("device error");
		}
		handedOut = true;
		setg(data, data, data + 2);
		return traits_type::to_int_type(data[0]);
	}

private:
	char data[2] = {'a', 'b'};
	bool handedOut = false;
};

TEST(BinaryUtils, ABadStreamThrows)
{
	FailingBuffer buffer;
	std::istream reader(&buffer);
	// The expected type is the stream failure, not the runtime_error thrown by the buffer.
	EXPECT_THROW(BinaryUtils::ReadAllBytes(reader), std::ios_base::failure);
}

} // namespace
