/*
 * Checks how text becomes bools, numbers, strings and enum values, and how a bool is kept in the
 * preferences. Failure is reported through an error flag together with a fallback result, so the
 * tests look at both. An unsupported type is treated differently from bad text: it logs a warning
 * and leaves the flag clear.
 */
#include "libs/utils/ParsingUtils.h"

#include "libs/utils/PrefsUtils.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Preferences.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

namespace ParsingUtilsTesting
{
enum class Rank
{
	First = 1,
	Second = 2,
};
ZARNOK_DESCRIBE_ENUM(Rank, First, Second)
} // namespace ParsingUtilsTesting

namespace
{

using OlvernLib::Utilities::ParsingUtils;
using ParsingUtilsTesting::Rank;

struct BoolCase
{
	const char* text;
	bool value;
	bool error;
};

TEST(ParsingUtilsTest, BoolOptions)
{
	// Letter case is ignored, but surrounding blanks are not trimmed and digits are not accepted,
	// unlike in the number parsers below.
	const BoolCase cases[] = {{"true", true, false}, {"Yes", true, false},   {"FALSE", false, false},
	                          {"no", false, false},  {" true", false, true}, {"1", false, true},
	                          {"", false, true}};
	for (const BoolCase& c : cases)
	{
		// Starts as the opposite of what is expected, so a parser that never wrote the flag would
		// fail the case.
		bool error = !c.error;
		EXPECT_EQ(ParsingUtils::ParseBool(c.text, error), c.value) << c.text;
		EXPECT_EQ(error, c.error) << c.text;
	}
}

TEST(ParsingUtilsTest, Numbers)
{
	bool error = true;
	EXPECT_EQ(ParsingUtils::ParseInt("  -42 ", error), -42);
	EXPECT_FALSE(error);
	EXPECT_EQ(ParsingUtils::ParseInt("+7", error), 7);
	EXPECT_FALSE(error);
	// Besides malformed text the list holds a number too large for an int, which must be reported
	// and not wrapped or clamped.
	for (const char* bad : {"", "4x", "1.5", "99999999999", "--1", "+-1"})
	{
		EXPECT_EQ(ParsingUtils::ParseInt(bad, error), 0) << bad;
		EXPECT_TRUE(error) << bad;
	}
	// A comma is read as the decimal separator. Text with both a point and a comma is refused
	// below, so neither serves to group thousands.
	EXPECT_FLOAT_EQ(ParsingUtils::ParseFloat("1,5", error), 1.5f);
	EXPECT_FALSE(error);
	EXPECT_FLOAT_EQ(ParsingUtils::ParseFloat(" 1e3 "), 1000.0f);
	EXPECT_FLOAT_EQ(ParsingUtils::ParseFloat("-.25"), -0.25f);
	for (const char* bad : {"", "1.000,5", "1 000", "abc"})
	{
		EXPECT_EQ(ParsingUtils::ParseFloat(bad, error), 0.0f) << bad;
		EXPECT_TRUE(error) << bad;
	}
}

TEST(ParsingUtilsTest, ParseByType)
{
	bool error = true;
	EXPECT_EQ(std::any_cast<std::string>(ParsingUtils::Parse<std::string>("as is ", error)), "as is ");
	EXPECT_FALSE(error);
	EXPECT_EQ(std::any_cast<int>(ParsingUtils::Parse<int>("12", error)), 12);
	EXPECT_EQ(std::any_cast<int>(ParsingUtils::Parse<int>("x", error)), 0);
	EXPECT_TRUE(error);
	EXPECT_FLOAT_EQ(std::any_cast<float>(ParsingUtils::Parse<float>("2,5")), 2.5f);
	EXPECT_TRUE(std::any_cast<bool>(ParsingUtils::Parse<bool>("YES", error)));
	// An enum value can be given by its name in either case or by its number; Second is declared
	// as 2.
	for (const char* text : {"Second", "second", "2"})
	{
		EXPECT_EQ(std::any_cast<Rank>(ParsingUtils::Parse<Rank>(text, error)), Rank::Second) << text;
		EXPECT_FALSE(error);
	}
	// A failed enum gives an empty any, whereas a failed int above still holds a 0, so callers
	// must check before casting.
	EXPECT_FALSE(ParsingUtils::Parse<Rank>("Third", error).has_value());
	EXPECT_TRUE(error);
}

TEST(ParsingUtilsTest, UnknownTypeWarnsAndGivesNothing)
{
	struct Unknown
	{
	};
	platform::core::LogCapture log;
	bool error = true;
	EXPECT_FALSE(ParsingUtils::Parse<Unknown>("x", error).has_value());
	// The flag started as true, so it has been cleared: callers can recognise this case only by
	// the empty result or the warning.
	EXPECT_FALSE(error);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "Parsing: type '"));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "' is unidentified. Returning default value of ''"));
}

TEST(PrefsUtilsTest, BoolsAreStoredAsOneAndZero)
{
	using OlvernLib::Utilities::PrefsUtils;
	using platform::core::Preferences;
	// Starts without a stored "Sound"; the next two calls then return whichever default they are
	// given.
	Preferences::SetCurrent(nullptr);
	EXPECT_TRUE(PrefsUtils::GetBool("Sound", true));
	EXPECT_FALSE(PrefsUtils::GetBool("Sound", false));
	PrefsUtils::SetBool("Sound", true);
	EXPECT_EQ(Preferences::Current().GetInt("Sound", -1), 1);
	EXPECT_TRUE(PrefsUtils::GetBool("Sound", false));
	PrefsUtils::SetBool("Sound", false);
	EXPECT_EQ(Preferences::Current().GetInt("Sound", -1), 0);
	EXPECT_FALSE(PrefsUtils::GetBool("Sound", true));
	// Just 1 reads as true. A stored 2 gives false even though the default is true, because a
	// default applies only to a missing key.
	Preferences::Current().SetInt("Sound", 2);
	EXPECT_FALSE(PrefsUtils::GetBool("Sound", true));
	Preferences::SetCurrent(nullptr);
}

} // namespace
