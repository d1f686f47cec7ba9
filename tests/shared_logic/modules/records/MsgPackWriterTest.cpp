/*
 * Checks the exact bytes the writer produces, mostly at the values where MessagePack changes from
 * one header form to the next. The writer appends to a vector owned by the caller and may hold
 * bytes back in a staging area, so the vector is complete only after Flush or once the writer is
 * destroyed. Most tests go through a helper that handles this and returns the finished bytes. The
 * last two tests drive the writer directly to check order and completeness across staging.
 */
#include "shared_logic/modules/records/MsgPackWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Runs one piece of writing against an empty buffer. The flush has to come before the return,
// because the result is formed before the local writer is destroyed and bytes still staged at that
// moment could be lost.
Bytes Written(const std::function<void(Wire::MsgPackWriter&)>& write)
{
	Bytes out;
	Wire::MsgPackWriter writer(out);
	write(writer);
	writer.Flush();
	return out;
}

/// The header bytes only (the payload of a long value is checked by its size).
Bytes Head(const Bytes& bytes, size_t count)
{
	// The count is clamped to the size, so output that is too short fails the comparison instead
	// of being read past its end.
	return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size())));
}

struct IntegerCase
{
	int64_t value;
	Bytes bytes;
};

TEST(MsgPackWriter, IntegersTakeTheShortestFormAndUnsignedFormsForNonNegativeValues)
{
	// Cases sit on both sides of each change of form, such as 127 and 128 or -32 and -33.
	// Non-negative values take the unsigned codes: 200 is cc c8, although a signed 16-bit form
	// could also carry it. Negative values are two's complement: -33 is df, which is 256 - 33 =
	// 223.
	const IntegerCase cases[] = {
		{0, {0x00}},
		{127, {0x7f}},
		{128, {0xcc, 0x80}},
		{200, {0xcc, 0xc8}},
		{255, {0xcc, 0xff}},
		{256, {0xcd, 0x01, 0x00}},
		{65535, {0xcd, 0xff, 0xff}},
		{65536, {0xce, 0x00, 0x01, 0x00, 0x00}},
		{70000, {0xce, 0x00, 0x01, 0x11, 0x70}},
		{2147483647, {0xce, 0x7f, 0xff, 0xff, 0xff}},
		{4294967295, {0xce, 0xff, 0xff, 0xff, 0xff}},
		{4294967296, {0xcf, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}},
		{INT64_MAX, {0xcf, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
		{-1, {0xff}},
		{-5, {0xfb}},
		{-32, {0xe0}},
		{-33, {0xd0, 0xdf}},
		{-128, {0xd0, 0x80}},
		{-129, {0xd1, 0xff, 0x7f}},
		{-200, {0xd1, 0xff, 0x38}},
		{-32768, {0xd1, 0x80, 0x00}},
		{-32769, {0xd2, 0xff, 0xff, 0x7f, 0xff}},
		{INT32_MIN, {0xd2, 0x80, 0x00, 0x00, 0x00}},
		{int64_t{INT32_MIN} - 1, {0xd3, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff}},
		{INT64_MIN, {0xd3, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
	};
	for (const IntegerCase& testCase : cases)
	{
		EXPECT_EQ(Written([&](Wire::MsgPackWriter& writer) { writer.WriteInt(testCase.value); }), testCase.bytes)
			<< testCase.value;
	}
	// This value does not fit the int64_t of the table, so it is checked apart through the
	// unsigned call.
	EXPECT_EQ(Written([](Wire::MsgPackWriter& writer) { writer.WriteUInt(UINT64_MAX); }),
	          (Bytes{0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}));
}

TEST(MsgPackWriter, StringHeadersFollowTheUtf8ByteLength)
{
	struct Case
	{
		size_t length;
		Bytes head;
	};
	const Case cases[] = {
		{0, {0xa0}},
		{31, {0xbf}},
		{32, {0xd9, 0x20}},
		{255, {0xd9, 0xff}},
		{256, {0xda, 0x01, 0x00}},
		{65535, {0xda, 0xff, 0xff}},
		{65536, {0xdb, 0x00, 0x01, 0x00, 0x00}},
	};
	for (const Case& testCase : cases)
	{
		const std::string text(testCase.length, 'x');
		const Bytes bytes = Written([&](Wire::MsgPackWriter& writer) { writer.WriteString(text); });
		EXPECT_EQ(Head(bytes, testCase.head.size()), testCase.head) << testCase.length;
		// Header plus text and nothing more: no terminator is written.
		EXPECT_EQ(bytes.size(), testCase.head.size() + testCase.length);
	}
	// 16 Cyrillic letters are 16 characters but 32 UTF-8 bytes: the header counts bytes.
	const std::string cyrillic = "\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96"
								 "\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96";
	// 32 bytes are one too many for a fixstr, hence d9 20. Counting characters would give the
	// one-byte header b0 and leave half the text to be read as separate values.
	EXPECT_EQ(Head(Written([&](Wire::MsgPackWriter& writer) { writer.WriteString(cyrillic); }), 2),
	          (Bytes{0xd9, 0x20}));
}

// Bin has no one-byte header form, so even an empty payload takes the two bytes c4 00. That keeps
// it distinct from nil and from the empty string a0.
TEST(MsgPackWriter, BytesUseBinHeadersEvenWhenEmpty)
{
	struct Case
	{
		size_t length;
		Bytes head;
	};
	const Case cases[] = {
		{0, {0xc4, 0x00}},
		{1, {0xc4, 0x01}},
		{16, {0xc4, 0x10}},
		{255, {0xc4, 0xff}},
		{256, {0xc5, 0x01, 0x00}},
		{65535, {0xc5, 0xff, 0xff}},
		{65536, {0xc6, 0x00, 0x01, 0x00, 0x00}},
	};
	for (const Case& testCase : cases)
	{
		const Bytes payload(testCase.length, 0xab);
		const Bytes bytes = Written([&](Wire::MsgPackWriter& writer) { writer.WriteBin(payload); });
		EXPECT_EQ(Head(bytes, testCase.head.size()), testCase.head) << testCase.length;
		// The size is asserted first because the comparison below reads as many bytes as the
		// payload has.
		ASSERT_EQ(bytes.size(), testCase.head.size() + testCase.length);
		EXPECT_TRUE(std::equal(payload.begin(), payload.end(), bytes.begin() + testCase.head.size()));
	}
}

// Only headers are written here. The count of a map is in pairs, so 16 stands for 16 keys and 16
// values.
TEST(MsgPackWriter, ArrayAndMapHeadersByCount)
{
	struct Case
	{
		uint32_t count;
		Bytes array;
		Bytes map;
	};
	const Case cases[] = {
		{0, {0x90}, {0x80}},
		{15, {0x9f}, {0x8f}},
		{16, {0xdc, 0x00, 0x10}, {0xde, 0x00, 0x10}},
		{65535, {0xdc, 0xff, 0xff}, {0xde, 0xff, 0xff}},
		{65536, {0xdd, 0x00, 0x01, 0x00, 0x00}, {0xdf, 0x00, 0x01, 0x00, 0x00}},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ(Written([&](Wire::MsgPackWriter& writer) { writer.WriteArrayHeader(testCase.count); }),
		          testCase.array);
		EXPECT_EQ(Written([&](Wire::MsgPackWriter& writer) { writer.WriteMapHeader(testCase.count); }), testCase.map);
	}
}

// Floats are written as their IEEE 754 bits, highest byte first: 1.5f is 3f c0 00 00. Each keeps
// the width of the call, even where a shorter form could hold the value.
TEST(MsgPackWriter, ScalarsAndFloatsWithTheirBits)
{
	const Bytes bytes = Written(
		[](Wire::MsgPackWriter& writer)
		{
			writer.WriteNil();
			writer.WriteBool(false);
			writer.WriteBool(true);
			writer.WriteFloat32(1.5f);
			writer.WriteFloat64(-2.0);
		});
	EXPECT_EQ(bytes, (Bytes{0xc0, 0xc2, 0xc3, 0xca, 0x3f, 0xc0, 0x00, 0x00, 0xcb, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00,
	                        0x00, 0x00}));
}

TEST(MsgPackWriter, AppendsAfterExistingBytesInWriteOrder)
{
	// The two existing bytes must survive, since the writer adds to the buffer and does not clear
	// it.
	Bytes out = {0x01, 0x02};
	{
		Wire::MsgPackWriter writer(out);
		writer.WriteString("a");
		// The short string before it may still be staged, so it has to reach the buffer ahead of
		// this payload for the order to hold.
		writer.WriteBin(Bytes(300, 0x07)); // long runs bypass the staging area
		writer.WriteNil();
		writer.Flush();
		EXPECT_EQ(out.size(), 2u + 2u + 3u + 300u + 1u);
		// No flush follows; the closing brace destroys the writer, which must deliver this last
		// byte.
		writer.WriteBool(true);
	}
	ASSERT_EQ(out.size(), 2u + 2u + 3u + 300u + 2u);
	// The bin16 length 01 2c is 256 + 44 = 300.
	EXPECT_EQ(Bytes(out.begin(), out.begin() + 7), (Bytes{0x01, 0x02, 0xa1, 0x61, 0xc5, 0x01, 0x2c}));
	EXPECT_EQ(Bytes(out.end() - 2, out.end()), (Bytes{0xc0, 0xc3}));
}

TEST(MsgPackWriter, ManySmallValuesCrossTheStagingBlocks)
{
	Bytes out;
	{
		Wire::MsgPackWriter writer(out);
		// 5000 values of three bytes make 15000 bytes, enough to show a value lost, repeated or
		// torn where one staging block ends and the next begins.
		for (int i = 0; i < 5000; ++i)
		{
			writer.WriteInt(-200);
		}
	}
	ASSERT_EQ(out.size(), 15000u);
	for (size_t i = 0; i < out.size(); i += 3)
	{
		ASSERT_EQ(Bytes(out.begin() + i, out.begin() + i + 3), (Bytes{0xd1, 0xff, 0x38})) << i;
	}
}

} // namespace
