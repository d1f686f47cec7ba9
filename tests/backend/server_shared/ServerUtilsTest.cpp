/*
 * Covers the small shared helpers: six-character identifiers, hex text, Unix time, experiment
 * groups and the flattening of nested exceptions. The tests are independent except for the
 * identifier mode, which is static state: the test that changes it has to put the default back.
 * Expected values are mostly chosen at the edges, such as the largest identifier, times just
 * before 1970 and odd digit counts.
 */
#include "backend/server_shared/ServerUtils.h"

#include "backend/server_shared/MadId.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

using platform::runtime::DateTime;
using platform::runtime::TimeSpan;
using TavrikLib::ServerShared::AbTesting;
using TavrikLib::ServerShared::ExceptionExtensions;
using TavrikLib::ServerShared::MadId;
using TavrikLib::ServerShared::MadIdMode;
using TavrikLib::ServerShared::StringUtils;
using TavrikLib::ServerShared::TimeUtils;

TEST(MadId, ParsesAndPrintsInDefaultMode)
{
	// The text is a base-36 number with A = 10 up to Z = 35. The factors are 36 to the powers 5
	// down to 1, so ABC-123 is 10, 11, 12, 1, 2, 3 in that base.
	const uint32_t abc123 = 10u * 60466176u + 11u * 1679616u + 12u * 46656u + 1u * 1296u + 2u * 36u + 3u;
	for (const char* text : {"abc-123", "ABC123", "AbC-123"})
	{
		const MadId id(text);
		EXPECT_EQ(id.Value(), abc123) << text;
		EXPECT_EQ(id.ToString(), "ABC-123") << text;
	}
	EXPECT_EQ(MadId(0).ToString(), "000-000");
	EXPECT_EQ(MadId(1).ToString(), "000-001");
	EXPECT_EQ(MadId(36).ToString(), "000-010");
	EXPECT_EQ(MadId::MaxValue().ToString(), "ZZZ-ZZZ");
	EXPECT_EQ(MadId("ZZZ-ZZZ"), MadId::MaxValue());
	// MaxNumber is six Z digits, 36^6 - 1. The next number still fits in 32 bits but would need a
	// seventh digit.
	EXPECT_THROW((void)MadId(MadId::MaxNumber + 1).ToString(), std::out_of_range);
	// Equality ignores the cached text.
	EXPECT_EQ(MadId("000-010"), MadId(36));
}

TEST(MadId, RefusesBadText)
{
	// A hyphen is accepted only after the third character, and wrong lengths fail as a format
	// error. For a bad symbol the message gives its zero-based position and quotes the text in
	// upper case, as the last entry shows.
	const std::pair<const char*, const char*> cases[] = {
		{"AB-C123", "Unsupported format"},
		{"ABC12", "Unsupported format"},
		{"ABCD-123", "Unsupported format"},
		{"AB#123", "Unsupported symbol at 2 in : 'AB#123'"},
		{"AB 123", "Unsupported symbol at 2 in : 'AB 123'"},
		{"ab:123", "Unsupported symbol at 2 in : 'AB:123'"},
	};
	for (const auto& [text, message] : cases)
	{
		try
		{
			(void)MadId(text);
			// Reached only if the constructor did not throw; without it, accepted bad text would
			// pass unnoticed.
			ADD_FAILURE() << text << " accepted";
		}
		catch (const std::invalid_argument& error)
		{
			EXPECT_STREQ(error.what(), message);
		}
		EXPECT_FALSE(MadId::TryParse(text)) << text;
	}
	EXPECT_EQ(MadId::TryParse("000-00a"), MadId(10));
}

TEST(MadId, MixedModeIsTheInverseOfItsText)
{
	// The mode applies to all identifiers, not to one object, so text made in one mode must be
	// parsed in the same mode.
	MadId::SetMode(MadIdMode::Mixed);
	for (const uint32_t number : {0u, 1u, 35u, 36u, 123456789u, MadId::MaxNumber})
	{
		const std::string text = MadId(number).ToString();
		EXPECT_EQ(MadId(text).Value(), number) << text;
	}
	EXPECT_NE(MadId(0).ToString(), "000-000");
	// Restores the shared mode, because other tests expect plain text such as 000-001.
	MadId::SetMode(MadIdMode::Default);
	EXPECT_EQ(MadId(0).ToString(), "000-000");
}

TEST(StringUtils, HexBothWays)
{
	EXPECT_EQ(StringUtils::ArrayToHex(std::vector<uint8_t>{0x0a, 0xff}), "0aff");
	EXPECT_EQ(StringUtils::ArrayToHex({}), "");
	EXPECT_EQ(StringUtils::HexToBytes("0A-FF"), (std::vector<uint8_t>{0x0a, 0xff}));
	EXPECT_EQ(StringUtils::HexToBytes("0aff"), (std::vector<uint8_t>{0x0a, 0xff}));
	// Without the hyphen three digits remain, and the last one has no partner to form a byte.
	EXPECT_THROW((void)StringUtils::HexToBytes("0a-f"), std::invalid_argument);
}

TEST(TimeUtils, UnixSecondsRoundDown)
{
	EXPECT_EQ(TimeUtils::ConvertToUnixTimestamp(*DateTime::FromParts(1970, 1, 1, 0, 0, 0, 900)), 0);
	// Half a second before the epoch is -0.5 s. Rounding down gives -1, where cutting off the
	// fraction would give 0.
	EXPECT_EQ(TimeUtils::ConvertToUnixTimestamp(*DateTime::FromParts(1969, 12, 31, 23, 59, 59, 500)), -1);
	EXPECT_EQ(TimeUtils::ConvertFromUnixTimestamp(86400), *DateTime::FromParts(1970, 1, 2, 0, 0, 0, 0));
	// A local time three hours ahead of UTC is converted to UTC first.
	EXPECT_EQ(TimeUtils::ConvertLocalToUnixTimestamp(*DateTime::FromParts(1970, 1, 1, 3, 0, 0, 0),
	                                                 TimeSpan::FromWholeHours(3)),
	          0);
	EXPECT_EQ(TimeUtils::ConvertLocalToUnixTimestamp(*DateTime::FromParts(1970, 1, 1, 0, 0, 0, 500), TimeSpan{}), 0);
	// Subtracting the 1 ms offset gives -0.001 s in UTC, which rounds down to -1. The offset must
	// therefore be applied before the rounding.
	EXPECT_EQ(TimeUtils::ConvertLocalToUnixTimestamp(*DateTime::FromParts(1970, 1, 1, 0, 0, 0, 0),
	                                                 TimeSpan::FromWholeMilliseconds(1)),
	          -1);
}

TEST(AbTesting, FirstByteEvenIsInTheGroup)
{
	EXPECT_TRUE(AbTesting::IsInExperimentGroup(std::vector<uint8_t>{0x02, 0x03}));
	EXPECT_FALSE(AbTesting::IsInExperimentGroup(std::vector<uint8_t>{0x03, 0x02}));
	EXPECT_THROW((void)AbTesting::IsInExperimentGroup(std::span<const uint8_t>{}), std::invalid_argument);
	// The deciding byte is the last pair of the first group's text.
	EXPECT_TRUE(
		AbTesting::IsInExperimentGroup(*platform::runtime::Guid::Parse("ffffff02-0000-0000-0000-000000000000")));
	// The text begins with the even pair 02, but the deciding pair is 03, so the result is false.
	EXPECT_FALSE(
		AbTesting::IsInExperimentGroup(*platform::runtime::Guid::Parse("02ffff03-0000-0000-0000-000000000000")));
}

TEST(ExceptionExtensions, FlattensNestedChains)
{
	EXPECT_EQ(ExceptionExtensions::Flatten(nullptr), "");
	std::exception_ptr chain;
	try
	{
		try
		{
			try
			{
				throw std::runtime_error("inner;");
			}
			catch (...)
			{
				// Wraps the exception being handled inside the new one, which only works as a
				// chain when thrown from within a catch block.
				std::throw_with_nested(std::runtime_error("middle;"));
			}
		}
		catch (...)
		{
			std::throw_with_nested(std::logic_error("outer;"));
		}
	}
	catch (...)
	{
		chain = std::current_exception();
	}
	// The outermost text comes first. The semicolons belong to the messages; flattening adds no
	// separator.
	EXPECT_EQ(ExceptionExtensions::Flatten(chain), "outer;middle;inner;");
}

} // namespace
