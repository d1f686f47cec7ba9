/*
 * Checks the 22-character form of a GUID in both directions, from a Guid and from text. Its 16
 * bytes are 128 bits, and base64 carries 6 bits a character, so 22 characters are enough and the
 * == padding is left off.
 */
#include "libs/utils/GuidExtensions.h"

#include "platform/runtime/RuntimeErrors.h"

#include <gtest/gtest.h>

namespace
{

using Kuv::Utils::Extensions::GuidExtensions;
using platform::runtime::Guid;

TEST(GuidExtensions, ShortFormIsTheBase64OfTheWireBytes)
{
	EXPECT_EQ(GuidExtensions::ToShortGuid(Guid::Empty()), std::string(22, 'A'));
	EXPECT_EQ(GuidExtensions::FromShortGuid(std::string(22, 'A')), Guid::Empty());

	// Wire bytes 00 11 22 .. ff: the first three groups are little-endian in the text.
	const Guid guid = *Guid::Parse("33221100-5544-7766-8899-aabbccddeeff");
	EXPECT_EQ(GuidExtensions::ToShortGuid(guid), "ABEiM0RVZneImaq7zN3u/w");
	EXPECT_EQ(GuidExtensions::FromShortGuid("ABEiM0RVZneImaq7zN3u/w"), guid);
	EXPECT_EQ(GuidExtensions::FromShortGuidToString("ABEiM0RVZneImaq7zN3u/w"), "33221100-5544-7766-8899-aabbccddeeff");
}

TEST(GuidExtensions, TextFormsParseOrComeBackUnchanged)
{
	EXPECT_EQ(GuidExtensions::ToShortGuid(std::string_view("{33221100-5544-7766-8899-AABBCCDDEEFF}")),
	          "ABEiM0RVZneImaq7zN3u/w");
	EXPECT_EQ(GuidExtensions::ToShortGuid(std::string_view("33221100554477668899aabbccddeeff")),
	          "ABEiM0RVZneImaq7zN3u/w");
	// Text that is no GUID comes back as it was; it does not throw.
	EXPECT_EQ(GuidExtensions::ToShortGuid(std::string_view("not a guid")), "not a guid");
	EXPECT_EQ(GuidExtensions::ToShortGuid(std::string_view("")), "");
}

TEST(GuidExtensions, BadShortFormsThrow)
{
	// The bad forms are empty, too short at 20 characters, too long at 24, and 22 long with a *
	// that base64 does not use.
	for (const char* text : {"", "ABEiM0RVZneImaq7zN3u", "ABEiM0RVZneImaq7zN3u/wAA", "ABEiM0RVZneImaq7zN3u*w"})
	{
		EXPECT_THROW(GuidExtensions::FromShortGuid(text), platform::runtime::FormatError) << text;
	}
}

} // namespace
