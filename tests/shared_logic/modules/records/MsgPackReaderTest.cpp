/*
 * Feeds hand-written MessagePack bytes to the reader and checks the value, the status and the
 * position that result. A reader walks forward over bytes owned by the test, and strings and bins
 * come back as views into them, so the input must outlive both the reader and its results. The
 * first failure is kept and blocks later reads, which is why separate error cases use fresh
 * readers. Skip is tested as the way to step over a value of unknown type, including malformed and
 * extremely nested ones.
 */
#include "shared_logic/modules/records/MsgPackReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;
using Wire::MsgPackReader;
using Wire::ReadStatus;

// The target is int64_t throughout, so the encoded width need not match the requested type.
// Multi-byte payloads are big-endian: cd 01 00 is 1 * 256 + 0 = 256.
TEST(MsgPackReader, EveryIntegerFormReadsIntoEveryTypeItFits)
{
	struct Case
	{
		Bytes bytes;
		int64_t value;
	};
	// Signed forms carrying non-negative values come from other writers and must still read.
	const Case cases[] = {
		{{0x05}, 5},
		{{0xfb}, -5},
		{{0xcc, 0xc8}, 200},
		{{0xcd, 0x01, 0x00}, 256},
		{{0xce, 0x00, 0x01, 0x11, 0x70}, 70000},
		{{0xcf, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, 4294967296},
		{{0xd0, 0x80}, -128},
		{{0xd0, 0x05}, 5},
		{{0xd1, 0xff, 0x38}, -200},
		{{0xd2, 0x80, 0x00, 0x00, 0x00}, INT32_MIN},
		{{0xd2, 0x00, 0x00, 0x00, 0x07}, 7},
		{{0xd3, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, INT64_MIN},
	};
	for (const Case& testCase : cases)
	{
		MsgPackReader reader(testCase.bytes);
		EXPECT_EQ(reader.ReadInteger<int64_t>(), testCase.value);
		EXPECT_TRUE(reader.Ok());
		// The position must land just past the payload, otherwise the next read would start inside
		// this number.
		EXPECT_EQ(reader.Position(), testCase.bytes.size());
	}
}

TEST(MsgPackReader, IntegersOutsideTheTargetTypeFail)
{
	// Each call builds its own reader because a failed one would report its old status for the
	// next check.
	const auto status = [](const Bytes& bytes, auto read)
	{
		MsgPackReader reader(bytes);
		read(reader);
		return reader.Status();
	};
	// The single byte ff is the negative fixint -1, which no unsigned target can hold.
	const Bytes minus1 = {0xff};
	const Bytes big32 = {0xce, 0x80, 0x00, 0x00, 0x00}; // 2147483648
	const Bytes byte256 = {0xcd, 0x01, 0x00};
	const Bytes max64 = {0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
	EXPECT_EQ(status(minus1, [](MsgPackReader& r) { r.ReadInteger<uint32_t>(); }), ReadStatus::IntegerOutOfRange);
	// 2147483648 is one more than the int32 maximum, so the same five bytes fail here and succeed
	// as uint32 on the next line.
	EXPECT_EQ(status(big32, [](MsgPackReader& r) { r.ReadInteger<int32_t>(); }), ReadStatus::IntegerOutOfRange);
	EXPECT_EQ(status(big32, [](MsgPackReader& r) { r.ReadInteger<uint32_t>(); }), ReadStatus::Ok);
	EXPECT_EQ(status(byte256, [](MsgPackReader& r) { r.ReadInteger<uint8_t>(); }), ReadStatus::IntegerOutOfRange);
	EXPECT_EQ(status(max64, [](MsgPackReader& r) { r.ReadInteger<int64_t>(); }), ReadStatus::IntegerOutOfRange);
	EXPECT_EQ(status(max64, [](MsgPackReader& r) { r.ReadInteger<uint64_t>(); }), ReadStatus::Ok);
	// No conversion takes place between types: nil is not zero, the string "1" is not parsed as a
	// number, and the integer 1 is not true.
	EXPECT_EQ(status({0xc0}, [](MsgPackReader& r) { r.ReadInteger<int32_t>(); }), ReadStatus::UnexpectedType);
	EXPECT_EQ(status({0xa1, 0x31}, [](MsgPackReader& r) { r.ReadInteger<int32_t>(); }), ReadStatus::UnexpectedType);
	EXPECT_EQ(status({0xc0}, [](MsgPackReader& r) { r.ReadBool(); }), ReadStatus::UnexpectedType);
	EXPECT_EQ(status({0x01}, [](MsgPackReader& r) { r.ReadBool(); }), ReadStatus::UnexpectedType);
}

TEST(MsgPackReader, StringsAndBytesAreViewsIntoTheInput)
{
	// Four values in a row: fixstr "12", str8 "z", a bin of two bytes whose payload starts at
	// offset 8, and an empty bin.
	const Bytes bytes = {0xa2, 0x31, 0x32, 0xd9, 0x01, 0x7a, 0xc4, 0x02, 0x90, 0x91, 0xc4, 0x00};
	MsgPackReader reader(bytes);
	EXPECT_EQ(reader.ReadString(), "12");
	EXPECT_EQ(reader.ReadString(), "z");
	const std::span<const uint8_t> bin = reader.ReadBin();
	ASSERT_EQ(bin.size(), 2u);
	// Comparing addresses shows that nothing was copied, so the span is valid only as long as
	// `bytes` is alive and unmodified.
	EXPECT_EQ(bin.data(), bytes.data() + 8);
	EXPECT_TRUE(reader.ReadBin().empty());
	EXPECT_TRUE(reader.Ok());
	EXPECT_EQ(reader.Remaining(), 0u);
}

// The same one-byte payload is tried under both headers. The header decides, not the content.
TEST(MsgPackReader, StringsAndBytesAreNotInterchangeable)
{
	const Bytes bin = {0xc4, 0x01, 0x61};
	const Bytes str = {0xa1, 0x61};
	MsgPackReader binAsString(bin);
	binAsString.ReadString();
	EXPECT_EQ(binAsString.Status(), ReadStatus::UnexpectedType);
	MsgPackReader stringAsBin(str);
	stringAsBin.ReadBin();
	EXPECT_EQ(stringAsBin.Status(), ReadStatus::UnexpectedType);
}

// Two failures are told apart. Truncated means that bytes of a fixed-size part are missing, such
// as a number, a length field or a fixext body. LengthTooLarge means that a complete header
// declares more than the input can hold. A count is checked against one byte per element at least,
// and two per map pair: two pairs need four bytes, and the map16 case has two left.
TEST(MsgPackReader, MalformedInputFailsWithoutReadingPastTheEnd)
{
	struct Case
	{
		const char* name;
		Bytes bytes;
		ReadStatus status;
	};
	const Case cases[] = {
		{"empty input", {}, ReadStatus::Truncated},
		{"uint16 without its bytes", {0xcd, 0x01}, ReadStatus::Truncated},
		{"uint64 cut short", {0xcf, 0, 0, 0}, ReadStatus::Truncated},
		{"fixstr longer than the input", {0xa5, 0x61}, ReadStatus::LengthTooLarge},
		{"str32 declaring 4 GiB", {0xdb, 0xff, 0xff, 0xff, 0xff, 0x61}, ReadStatus::LengthTooLarge},
		{"str16 length cut short", {0xda, 0x01}, ReadStatus::Truncated},
		{"bin32 declaring 4 GiB", {0xc6, 0xff, 0xff, 0xff, 0xff}, ReadStatus::LengthTooLarge},
		{"array32 declaring 4 G elements", {0xdd, 0xff, 0xff, 0xff, 0xff, 0x00}, ReadStatus::LengthTooLarge},
		{"fixarray of 3 with 2 elements", {0x93, 0x01, 0x02}, ReadStatus::LengthTooLarge},
		{"map16 with more pairs than bytes", {0xde, 0x00, 0x02, 0x01, 0x02}, ReadStatus::LengthTooLarge},
		{"reserved type code", {0xc1}, ReadStatus::UnexpectedType},
		{"ext8 longer than the input", {0xc7, 0x10, 0x01, 0x00}, ReadStatus::LengthTooLarge},
		{"fixext16 cut short", {0xd8, 0x01, 0x00}, ReadStatus::Truncated},
		{"nested array cut short", {0x92, 0x91, 0x92, 0x01}, ReadStatus::LengthTooLarge},
		{"float64 cut short", {0xcb, 0x00, 0x00}, ReadStatus::Truncated},
	};
	for (const Case& testCase : cases)
	{
		MsgPackReader reader(testCase.bytes);
		reader.Skip();
		EXPECT_EQ(reader.Status(), testCase.status) << testCase.name;
		// Even after a failure the position stays within the input, so a caller can use it as an
		// offset.
		EXPECT_LE(reader.Position(), testCase.bytes.size()) << testCase.name;
	}
}

TEST(MsgPackReader, SkipConsumesOneWholeValueOfAnyType)
{
	// [1, "ab", {"k": [nil, true]}, bin 1, ext8 2, fixext1, float32, -1], then a trailing 0x07.
	const Bytes bytes = {0x98, 0x01, 0xa2, 0x61, 0x62, 0x81, 0xa1, 0x6b, 0x92, 0xc0, 0xc3, 0xc4, 0x01, 0xff, 0xc7,
	                     0x02, 0x05, 0x00, 0x00, 0xd4, 0x01, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00, 0xff, 0x07};
	MsgPackReader reader(bytes);
	reader.Skip();
	ASSERT_TRUE(reader.Ok());
	// Of the 29 bytes, 28 belong to the array. Stopping one byte early or late would make the
	// following read return something other than 7.
	EXPECT_EQ(reader.Position(), bytes.size() - 1);
	EXPECT_EQ(reader.ReadInteger<int32_t>(), 7);
}

TEST(MsgPackReader, DeepNestingIsSkippedWithoutRecursion)
{
	// 200000 nested one-element arrays around a nil: far deeper than any stack would survive recursively.
	Bytes bytes(200000, 0x91);
	bytes.push_back(0xc0);
	MsgPackReader reader(bytes);
	reader.Skip();
	EXPECT_TRUE(reader.Ok());
	EXPECT_EQ(reader.Remaining(), 0u);

	// Without the nil, the innermost array declares one element with zero bytes left, so the
	// failure is a length error and not a truncation.
	bytes.pop_back();
	MsgPackReader truncated(bytes);
	truncated.Skip();
	EXPECT_EQ(truncated.Status(), ReadStatus::LengthTooLarge);
}

// A caller may run several reads in a row and check the status once at the end, because a failed
// reader returns zero or empty values and stays where it is.
TEST(MsgPackReader, TheFirstFailureSticksAndLaterReadsReturnNothing)
{
	const Bytes bytes = {0xc0, 0x05, 0xa1, 0x61};
	MsgPackReader reader(bytes);
	EXPECT_EQ(reader.ReadInteger<int32_t>(), 0);
	EXPECT_EQ(reader.Status(), ReadStatus::UnexpectedType);
	EXPECT_EQ(reader.ErrorOffset(), 0u);
	EXPECT_EQ(reader.ReadInteger<int32_t>(), 0);
	EXPECT_EQ(reader.ReadString(), "");
	// The byte at the current position is a nil, yet the answer is false: the earlier failure
	// takes precedence over the input.
	EXPECT_FALSE(reader.TryReadNil());
	EXPECT_EQ(reader.Position(), 0u);
	EXPECT_EQ(reader.Status(), ReadStatus::UnexpectedType);
}

TEST(MsgPackReader, FloatsAcceptBothWidthsAndIntegers)
{
	// Holds a float32 of 1.5, a float64 of -2.0 and the fixint -5. The reads below use the
	// opposite width for the first two, so one is widened and the other narrowed.
	const Bytes bytes = {0xca, 0x3f, 0xc0, 0x00, 0x00, 0xcb, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xfb};
	MsgPackReader reader(bytes);
	EXPECT_EQ(reader.ReadFloat64(), 1.5);
	EXPECT_EQ(reader.ReadFloat32(), -2.0f);
	EXPECT_EQ(reader.ReadFloat32(), -5.0f);
	EXPECT_TRUE(reader.Ok());
	const Bytes text = {0xa1, 0x61};
	MsgPackReader wrong(text);
	wrong.ReadFloat32();
	EXPECT_EQ(wrong.Status(), ReadStatus::UnexpectedType);
}

} // namespace
