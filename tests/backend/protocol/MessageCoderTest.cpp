/*
 * Checks MD5, the keyed signatures built on it, and the handling of the key itself. The digest
 * covers the 16 key bytes followed by the content. For bytes it is put in front of the data; for
 * strings it follows the text as a colon and lower-case hex digits. The key is static state shared
 * by all calls, so tests set it before signing and clear it afterwards.
 */
#include "backend/protocol/MessageCoder.h"

#include "platform/runtime/TextEncoding.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using TavrikLib::ServerShared::Md5;
using TavrikLib::ServerShared::MessageCoder;

// 32 hex digits, which give the 16 key bytes 00 to 0f.
constexpr const char* TestKey = "000102030405060708090a0b0c0d0e0f";

std::vector<uint8_t> Bytes(std::string_view text)
{
	return {text.begin(), text.end()};
}

class MessageCoderTest : public ::testing::Test
{
protected:
	void SetUp() override { MessageCoder::SetAuthKey(TestKey); }
	void TearDown() override { MessageCoder::ClearAuthKey(); }
};

TEST(Md5, Rfc1321TestSuite)
{
	const std::pair<const char*, const char*> cases[] = {
		{"", "d41d8cd98f00b204e9800998ecf8427e"},
		{"a", "0cc175b9c0f1b6a831c399e269772661"},
		{"abc", "900150983cd24fb0d6963f7d28e17f72"},
		{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
		{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
		{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
		{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
	     "57edf4a22be3c955ac49da2e2107b67a"},
	};
	for (const auto& [input, digest] : cases)
	{
		// The text form and the raw bytes must describe the same digest, so both are held against
		// one expected value.
		EXPECT_EQ(Md5::MD5string(Bytes(input)), digest) << input;
		EXPECT_EQ(platform::runtime::ToHex(Md5::MD5byteArray(Bytes(input))), digest) << input;
	}
}

TEST_F(MessageCoderTest, SignedBytesAreKeyedDigestThenData)
{
	const std::vector<uint8_t> signedData = MessageCoder::AddSignature(Bytes("hello"));
	// 5 data bytes and 16 of signature make 21. The check is fatal because first(16) below needs
	// that length.
	ASSERT_EQ(signedData.size(), 5u + MessageCoder::SignatureLength);
	// MD5 of the 16 key bytes 00..0f followed by "hello".
	EXPECT_EQ(platform::runtime::ToHex(std::span(signedData).first(16)), "ec8ab05b4f5dba9b10ce6144feeb3d12");
	EXPECT_EQ(MessageCoder::GetData(signedData), Bytes("hello"));
	EXPECT_TRUE(MessageCoder::CheckSignature(signedData));
}

TEST_F(MessageCoderTest, AnyChangedByteBreaksTheSignature)
{
	const std::vector<uint8_t> signedData = MessageCoder::AddSignature(Bytes("payload"));
	// Runs over the signature as well as the data, 16 + 7 = 23 bytes, so a change in either part
	// must be noticed.
	for (size_t index = 0; index < signedData.size(); ++index)
	{
		std::vector<uint8_t> tampered = signedData;
		tampered[index] ^= 0x01;
		EXPECT_FALSE(MessageCoder::CheckSignature(tampered)) << "byte " << index;
	}
	std::vector<uint8_t> truncated(signedData.begin(), signedData.end() - 1);
	EXPECT_FALSE(MessageCoder::CheckSignature(truncated));
	// 15 bytes cannot hold a signature; the answer must be false, not an error.
	EXPECT_FALSE(MessageCoder::CheckSignature(std::span(signedData).first(15)));
}

TEST_F(MessageCoderTest, ShortInputHasNoData)
{
	EXPECT_TRUE(MessageCoder::GetData(std::vector<uint8_t>(16, 7)).empty());
	EXPECT_TRUE(MessageCoder::GetData(std::vector<uint8_t>(3, 7)).empty());
	// GetData cuts off 16 bytes without verifying them: seventeen sevens carry no valid signature,
	// yet the last one is returned. Callers that need the check must call CheckSignature
	// themselves.
	EXPECT_EQ(MessageCoder::GetData(std::vector<uint8_t>(17, 7)), std::vector<uint8_t>{7});
	// An empty payload signs to exactly 16 bytes and verifies.
	EXPECT_TRUE(MessageCoder::CheckSignature(MessageCoder::AddSignature({})));
}

TEST_F(MessageCoderTest, SignedStrings)
{
	struct Case
	{
		std::string value;
		std::string digits;
	};
	// "a:b:c" contains the separator itself, so checking must split at the last colon. The last
	// case holds a two-byte UTF-8 character, which must come back unchanged.
	const Case cases[] = {
		{"", "18cacceb8eb59267bcbbbecbf785e2d3"},
		{"a:b:c", "33ad2d194c7554fa965d5cd377a99e20"},
		{"Z\xc3\xa4rnok", "ccca991d639d08530e490eb1439209a1"},
	};
	for (const Case& item : cases)
	{
		const std::optional<std::string> signedText = MessageCoder::SignString(item.value);
		ASSERT_TRUE(signedText);
		EXPECT_EQ(*signedText, item.value + ":" + item.digits);
		// Starts with other text, to show that a successful check overwrites it.
		std::string value = "stale";
		EXPECT_TRUE(MessageCoder::CheckStringSignature(*signedText, value));
		EXPECT_EQ(value, item.value);
	}
	// An absent string gives an absent result, not a signature.
	EXPECT_FALSE(MessageCoder::SignString(std::nullopt));
}

TEST_F(MessageCoderTest, TamperedStringsFail)
{
	std::string value;
	EXPECT_FALSE(MessageCoder::CheckStringSignature("no colon here", value));
	EXPECT_EQ(value, "");
	// Upper-case digits are refused, so the comparison is case-sensitive.
	EXPECT_FALSE(MessageCoder::CheckStringSignature(":18CACCEB8EB59267BCBBBECBF785E2D3", value));
	EXPECT_FALSE(MessageCoder::CheckStringSignature("x:18cacceb8eb59267bcbbbecbf785e2d3", value));
	// The text before the colon is handed out even though the check failed, so callers must look
	// at the result before using the value.
	EXPECT_EQ(value, "x");
	// One digit short, 31 in place of 32.
	EXPECT_FALSE(MessageCoder::CheckStringSignature(":18cacceb8eb59267bcbbbecbf785e2d", value));
}

TEST_F(MessageCoderTest, HexKeyConversion)
{
	EXPECT_EQ(MessageCoder::ConvertHexStringToByteArray("0aFf"), (std::vector<uint8_t>{0x0a, 0xff}));
	EXPECT_TRUE(MessageCoder::ConvertHexStringToByteArray("").empty());
	try
	{
		(void)MessageCoder::ConvertHexStringToByteArray("abc");
		// Reached if nothing was thrown. The try block stands in for EXPECT_THROW because the
		// message is compared too, including the input repeated at its end.
		FAIL() << "odd length accepted";
	}
	catch (const std::invalid_argument& error)
	{
		EXPECT_STREQ(error.what(), "The binary key cannot have an odd number of digits: abc");
	}
	// An even length is not enough: characters outside the hex digits are refused as well.
	EXPECT_THROW((void)MessageCoder::ConvertHexStringToByteArray("zz"), std::invalid_argument);
}

TEST(MessageCoderKey, NothingIsSignedWithoutAConfiguredKey)
{
	// No fixture is used here, so the test clears the key itself and does not rely on what ran
	// before.
	MessageCoder::ClearAuthKey();
	EXPECT_FALSE(MessageCoder::HasAuthKey());
	EXPECT_THROW((void)MessageCoder::AddSignature(Bytes("x")), std::logic_error);
	EXPECT_THROW((void)MessageCoder::SignStringImpl("x"), std::logic_error);
	// Among these are a key that is too short, one of the right length ending in g, and one with
	// 34 digits.
	for (const char* bad : {"", "0011", "000102030405060708090a0b0c0d0e0g", "000102030405060708090a0b0c0d0e0f00"})
	{
		EXPECT_THROW(MessageCoder::SetAuthKey(bad), std::invalid_argument) << bad;
	}
	// A refused key must leave the coder without one, not with part of it.
	EXPECT_FALSE(MessageCoder::HasAuthKey());
}

TEST(MessageCoderKey, DifferentKeysGiveDifferentSignatures)
{
	MessageCoder::SetAuthKey(TestKey);
	const std::vector<uint8_t> first = MessageCoder::AddSignature(Bytes("state"));
	// Replaces the first key without clearing it. The earlier signature then fails, because
	// checking uses the key in force at that moment.
	MessageCoder::SetAuthKey("ffeeddccbbaa99887766554433221100");
	EXPECT_FALSE(MessageCoder::CheckSignature(first));
	EXPECT_EQ(MessageCoder::AuthKey(), "ffeeddccbbaa99887766554433221100");
	// Without a fixture, the key has to be cleared by hand or it would remain for later tests.
	MessageCoder::ClearAuthKey();
}

} // namespace
