/*
 * Converts one sample identifier between text, wire bytes and value, and expects malformed input
 * to come back as an empty optional. The tests share Sample, the lowercase dashed form that
 * ToString must produce whichever accepted form was parsed. Further checks fix the bits that
 * generated identifiers carry and the rule by which two values are ordered.
 */
#include "platform/runtime/Guid.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace platform::runtime;

constexpr std::string_view Sample = "00112233-4455-6677-8899-aabbccddeeff";

TEST(Guid, WireByteLayout)
{
	const std::optional<Guid> guid = Guid::Parse(Sample);
	ASSERT_TRUE(guid.has_value());
	// The first three groups are stored low byte first, so 00112233 becomes 33 22 11 00 and 4455
	// becomes 55 44. The last eight bytes keep the order of the text.
	const Guid::Bytes expected = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
	                              0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
	EXPECT_EQ(guid->ToByteArray(), expected);
	EXPECT_EQ(guid->ToString(), Sample);

	const std::optional<Guid> fromBytes = Guid::FromBytes(expected);
	ASSERT_TRUE(fromBytes.has_value());
	EXPECT_EQ(*fromBytes, *guid);
	// The length must be exactly 16; one byte less and one byte more both fail.
	EXPECT_FALSE(Guid::FromBytes(std::vector<uint8_t>(15)).has_value());
	EXPECT_FALSE(Guid::FromBytes(std::vector<uint8_t>(17)).has_value());
}

TEST(Guid, ParsesEveryTextForm)
{
	const char* accepted[] = {
		"00112233-4455-6677-8899-aabbccddeeff",   "00112233-4455-6677-8899-AABBCCDDEEFF",
		"00112233445566778899aabbccddeeff",       "{00112233-4455-6677-8899-aabbccddeeff}",
		"(00112233-4455-6677-8899-aAbBcCdDeEfF)", "  00112233-4455-6677-8899-aabbccddeeff\n",
	};
	for (const char* text : accepted)
	{
		const std::optional<Guid> guid = Guid::Parse(text);
		ASSERT_TRUE(guid.has_value()) << text;
		EXPECT_EQ(guid->ToString(), Sample) << text;
	}
}

TEST(Guid, RejectsMalformedText)
{
	// The signed row matters because general number parsers accept a leading plus, while here each
	// position needs a hex digit.
	const char* rejected[] = {
		"",
		"00112233-4455-6677-8899-aabbccddeef",    // one digit short
		"00112233-4455-6677-8899-aabbccddeeff0",  // one digit more
		"0011223-34455-6677-8899-aabbccddeeff",   // dash misplaced
		"00112233-4455-6677-8899_aabbccddeeff",   // wrong separator
		"00112233-4455-6677-8899-aabbccddeegf",   // not hex
		"{00112233-4455-6677-8899-aabbccddeeff)", // mismatched brackets
		"[00112233-4455-6677-8899-aabbccddeeff]",
		"{00112233445566778899aabbccddeeff}", // brackets need the dashed form
		"00112233445566778899aabbccddeef ",   // 31 digits and a blank
		"+0112233-4455-6677-8899-aabbccddeeff",
	};
	for (const char* text : rejected)
	{
		EXPECT_FALSE(Guid::Parse(text).has_value()) << text;
	}
}

TEST(Guid, RandomIdsCarryVersionAndVariant)
{
	Guid::Bytes random;
	random.fill(0xFF);
	// All-ones and all-zeros input together show which bits are overwritten: the version digit
	// becomes 4 in both, and the variant's top two bits become 10, turning f into b and 0 into 8.
	EXPECT_EQ(Guid::FromRandomBytes(random).ToString(), "ffffffff-ffff-4fff-bfff-ffffffffffff");
	random.fill(0x00);
	EXPECT_EQ(Guid::FromRandomBytes(random).ToString(), "00000000-0000-4000-8000-000000000000");

	const Guid first = Guid::NewGuid();
	const Guid second = Guid::NewGuid();
	EXPECT_NE(first, second);
	EXPECT_EQ(first.ToString()[14], '4');
	// Index 19 is the first digit of the fourth group. Its two low bits are free, which leaves 8,
	// 9, a or b.
	EXPECT_NE(std::string_view("89ab").find(first.ToString()[19]), std::string_view::npos);
}

TEST(Guid, EmptyAndOrdering)
{
	EXPECT_TRUE(Guid::Empty().IsEmpty());
	EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
	EXPECT_FALSE(Guid::Parse(Sample)->IsEmpty());

	// Ordering follows the text, although the first group's most significant byte is the fourth wire byte.
	const Guid low = *Guid::Parse("01000000-0000-0000-0000-0000000000ff");
	const Guid high = *Guid::Parse("ff000000-0000-0000-0000-000000000001");
	EXPECT_LT(low, high);
	// The second group is 01 00 on the wire for the left value and 00 01 for the right, so
	// comparing raw wire bytes would reverse this result.
	EXPECT_LT(*Guid::Parse("00000000-0001-0000-0000-000000000000"),
	          *Guid::Parse("00000000-0100-0000-0000-000000000000"));
	EXPECT_EQ(*Guid::Parse(Sample) <=> *Guid::Parse(Sample), std::strong_ordering::equal);
}

} // namespace
