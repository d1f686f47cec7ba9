#include "platform/runtime/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace platform::runtime;

std::vector<uint8_t> Bytes(std::string_view text)
{
	return {text.begin(), text.end()};
}

TEST(TextEncoding, Utf16LeBytesOfNonAsciiName)
{
	// "Zé€𝄞": one ASCII unit, one two-byte, one three-byte and one four-byte UTF-8 sequence (a surrogate pair).
	const std::vector<uint8_t> expected = {0x5A, 0x00, 0xE9, 0x00, 0xAC, 0x20, 0x34, 0xD8, 0x1E, 0xDD};
	EXPECT_EQ(Utf16LeBytes("Z\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"), expected);
	EXPECT_EQ(Utf16LeBytes("Ok"), (std::vector<uint8_t>{'O', 0, 'k', 0}));
	EXPECT_TRUE(Utf16LeBytes("").empty());
}

TEST(TextEncoding, Utf8ToUtf16ReplacesIllFormedSequences)
{
	struct Case
	{
		std::string utf8;
		std::u16string expected;
	};
	const Case cases[] = {
		{"abc", u"abc"},
		{"\xD0\x81\xD1\x91", u"\u0401\u0451"},
		{"\xF0\x9F\x98\x80", u"\U0001F600"},
		{"a\x80z", u"a\uFFFDz"},                           // stray continuation byte
		{"\xC3", u"\uFFFD"},                               // truncated at the end
		{"\xE2\x82z", u"\uFFFDz"},                         // truncated three-byte sequence is one replacement
		{"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong form: both bytes are invalid on their own
		{"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},           // overlong three-byte form
		{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
		{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
		{"\xFF", u"\uFFFD"},
		{std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << testing::PrintToString(c.utf8);
		EXPECT_EQ(Utf16Length(c.utf8), c.expected.size()) << testing::PrintToString(c.utf8);
	}
	EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD plain \xF0\x9F\x98\x80"));
	EXPECT_FALSE(IsValidUtf8("a\x80"));
	EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
}

TEST(TextEncoding, Utf16ToUtf8RoundTripsAndReplacesLoneSurrogates)
{
	const std::string text = "Z\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\xD0\x81";
	EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
	EXPECT_EQ(Utf16ToUtf8(u"a\xD800"
	                      u"b"),
	          "a\xEF\xBF\xBD"
	          "b");
	EXPECT_EQ(Utf16ToUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
	EXPECT_EQ(Utf16ToUtf8(u"x\xD83D"), "x\xEF\xBF\xBD");
}

TEST(TextEncoding, Base64EncodesStandardVectors)
{
	const std::pair<std::string, std::string> cases[] = {
		{"", ""},
		{"f", "Zg=="},
		{"fo", "Zm8="},
		{"foo", "Zm9v"},
		{"foob", "Zm9vYg=="},
		{"fooba", "Zm9vYmE="},
		{"foobar", "Zm9vYmFy"},
		{"\xFB\xFF\xBF", "+/+/"},
	};
	for (const auto& [plain, encoded] : cases)
	{
		EXPECT_EQ(ToBase64(Bytes(plain)), encoded);
		EXPECT_EQ(FromBase64(encoded), Bytes(plain)) << encoded;
	}
}

TEST(TextEncoding, Base64StrictDecodeRejectsMalformedText)
{
	const char* rejected[] = {
		"Zg",       // length not a multiple of four
		"Zg=",      // short padding
		"Zm9v\n",   // whitespace
		"Zm 9",     // blank inside
		"Zm9-",     // URL-safe alphabet
		"Zm9_",     // URL-safe alphabet
		"Z===",     // three padding characters
		"====",     // padding only
		"Zg==Zm9v", // padding before the end
		"Zm=v",     // padding inside a group
		"Zh==",     // unused bits set
		"Zm9=",     // unused bits set
	};
	for (const char* text : rejected)
	{
		EXPECT_FALSE(FromBase64(text).has_value()) << text;
	}
	EXPECT_EQ(FromBase64("")->size(), 0u);
}

TEST(TextEncoding, HexRoundTripAndRejects)
{
	const std::vector<uint8_t> bytes = {0x00, 0x0F, 0xA5, 0xFF};
	EXPECT_EQ(ToHex(bytes), "000fa5ff");
	EXPECT_EQ(FromHex("000FA5ff"), bytes);
	EXPECT_EQ(FromHex("")->size(), 0u);
	EXPECT_FALSE(FromHex("abc").has_value());
	EXPECT_FALSE(FromHex("0g").has_value());
	EXPECT_FALSE(FromHex("0x00").has_value());
	EXPECT_FALSE(FromHex(" 0").has_value());
}

} // namespace
