/*
 * Checks the profile dump by parsing its JSON back and reading single fields. DumpProfileJson is
 * called both with a profile object and with encoded bytes, and the bytes must form exactly one
 * profile.
 */
#include "tools/profile_viewer/ProfileDump.h"

#include "shared_logic/modules/records/JsonValue.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
using Zarnok::Tools::DumpProfileJson;

TEST(ProfileDump, PrintsAFreshProfileAsReadableJson)
{
	const std::string text = DumpProfileJson(S::UserProfile{});
	const Wire::JsonDocument document = Wire::JsonDocument::Parse(text);
	ASSERT_TRUE(document.View().Find("CommandSerialNumber").has_value());
	EXPECT_EQ(document.View().Find("CommandSerialNumber")->AsInt64(), 0);
	// A line break, two spaces and a quote can only come from indented output, since a break
	// inside a JSON string would be escaped.
	EXPECT_NE(text.find("\n  \""), std::string::npos) << "indented:\n" << text;
}

TEST(ProfileDump, DecodesAStoredProfile)
{
	S::UserProfile profile;
	profile.CommandSerialNumber = 42;
	profile.Version = 3;
	const std::vector<uint8_t> bytes = Wire::Encode(profile);
	const Wire::JsonDocument document = Wire::JsonDocument::Parse(DumpProfileJson(bytes));
	EXPECT_EQ(document.View().Find("CommandSerialNumber")->AsInt64(), 42);
	EXPECT_EQ(document.View().Find("Version")->AsInt64(), 3);
}

TEST(ProfileDump, RejectsBytesThatAreNotExactlyOneProfile)
{
	std::vector<uint8_t> bytes = Wire::Encode(S::UserProfile{});
	// One byte too many, a profile cut to three bytes and an empty buffer are refused alike:
	// decoding must use up the whole input and find it complete.
	bytes.push_back(0x00);
	EXPECT_THROW(DumpProfileJson(bytes), std::runtime_error);
	bytes.resize(3);
	EXPECT_THROW(DumpProfileJson(bytes), std::runtime_error);
	EXPECT_THROW(DumpProfileJson(std::vector<uint8_t>{}), std::runtime_error);
}

} // namespace
