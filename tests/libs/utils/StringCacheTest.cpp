/*
 * Covers number, placeholder and countdown texts that are built in one shared string. Functions
 * return a reference to that builder, so a result lasts only until the next call refills it.
 * AppendClean, ConcatFormatClean and FormatTime start from an empty builder, while ConcatTime
 * continues after the text already there. The time functions need only an object with a Get(key),
 * here a map-backed fake.
 */
#include "libs/utils/StringCache.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

namespace
{

using platform::runtime::TimeSpan;

// Answers Get with the texts it was given, or the key itself.
struct FakeLocalization
{
	// The transparent comparator lets find take the string_view directly, without building a
	// string for the key.
	std::map<std::string, std::string, std::less<>> texts;
	std::string Get(std::string_view key) const
	{
		const auto found = texts.find(key);
		return found != texts.end() ? found->second : std::string(key);
	}
};

TEST(StringCache, ToStringFastUsesTheTableBelowAThousand)
{
	EXPECT_EQ(StringCache::ToStringFast(0), "0");
	EXPECT_EQ(StringCache::ToStringFast(999), "999");
	// The first value past the table; this and the negatives below must be converted another way
	// and not used as an index.
	EXPECT_EQ(StringCache::ToStringFast(1000), "1000");
	EXPECT_EQ(StringCache::ToStringFast(-1), "-1");
	// The smallest int has no positive counterpart in int, so a conversion that simply negates its
	// input would overflow here.
	EXPECT_EQ(StringCache::ToStringFast(std::numeric_limits<int>::min()), "-2147483648");
	EXPECT_EQ(StringCache::IntToString()[42], "42");
	EXPECT_EQ(StringCache::IntToString()[999], "999");
}

TEST(StringCache, ConcatFormatCleanWritesThePlaceholders)
{
	struct Case
	{
		std::string expected;
		// A string and not a reference: each row has to copy the builder before the next row
		// overwrites it.
		std::string actual;
	};
	// D2 pads to at least two digits without counting the sign, so 7 gives 07, -7 gives -07 and
	// 123 stays whole. Specifiers without the D, such as 2 or abc, have no effect. A placeholder
	// that cannot be resolved is written out as it stands.
	const Case cases[] = {
		{"<color=red>3</color> / 10", StringCache::ConcatFormatClean("<color=red>{0}</color> / {1}", 3, 10)},
		{"07:5", StringCache::ConcatFormatClean("{0:D2}:{1}", 7, 5)},
		{"-07", StringCache::ConcatFormatClean("{0:D2}", -7)},
		{"123", StringCache::ConcatFormatClean("{0:D2}", 123)},
		{"7", StringCache::ConcatFormatClean("{0:2}", 7)},
		{"x9y", StringCache::ConcatFormatClean("x{0:abc}y", 9)},
		{"Gun x2 (Ammo)", StringCache::ConcatFormatClean("{0} x{1} ({2})", "Gun", 2, std::string("Ammo"))},
		{"5 of 8", StringCache::ConcatFormatClean("{0} {1} {2}", 5, "of", 8)},
		{"9000000000 -1", StringCache::ConcatFormatClean("{0} {1}", 9000000000LL, -1LL)},
		{"{1} {x} {0", StringCache::ConcatFormatClean("{1} {x} {0", 4)}, // no such argument, no digit, unclosed
		{"{12}", StringCache::ConcatFormatClean("{12}", 1, 2)},          // one digit only
		{"plain", StringCache::ConcatFormatClean("plain")},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.actual, c.expected);
	}
}

TEST(StringCache, EveryCallRefillsTheOneBuilder)
{
	const std::string& first = StringCache::AppendClean("first");
	const std::string& second = StringCache::AppendClean(25);
	EXPECT_EQ(&first, &second);
	// Both names refer to the same string, so the first text is gone.
	EXPECT_EQ(first, "25");
	EXPECT_EQ(&StringCache::ConcatFormatClean("{0}", 1), &StringCache::Builder());
	EXPECT_GE(StringCache::Builder().capacity(), 1024u);
}

TEST(StringCache, RemainingTimeTexts)
{
	FakeLocalization localization{{{"offers_time_long", "{0}d {1}h"}}};
	struct Case
	{
		TimeSpan remaining;
		std::string expected;
	};
	// From one day up the localised pattern receives days and hours. Below that the text has two
	// clock parts: hours and minutes from one hour up, minutes and seconds under it. Only the
	// second part is padded, so 1 h 5 min gives 1:05 and 4 min 9 s gives 4:09.
	const Case cases[] = {
		{TimeSpan::FromWholeDays(2) + TimeSpan::FromWholeHours(5), "2d 5h"},
		{TimeSpan::FromWholeDays(1), "1d 0h"},
		{TimeSpan::FromWholeMinutes(59) + TimeSpan::FromWholeSeconds(59), "59:59"},
		{TimeSpan::FromWholeHours(1) + TimeSpan::FromWholeMinutes(5), "1:05"},
		{TimeSpan::FromWholeHours(23) + TimeSpan::FromWholeMinutes(59), "23:59"},
		{TimeSpan::FromWholeMinutes(4) + TimeSpan::FromWholeSeconds(9), "4:09"},
		{TimeSpan::Zero(), "0:00"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(StringCache::FormatTime(c.remaining, localization), c.expected) << c.expected;
	}
}

TEST(StringCache, ConcatTimeAppendsToTheBuilder)
{
	FakeLocalization localization;
	StringCache::AppendClean("Ends in ");
	// 75 seconds are 1 minute and 15 seconds, written after the prefix.
	EXPECT_EQ(StringCache::ConcatTime(TimeSpan::FromWholeSeconds(75), localization), "Ends in 1:15");
	// Without a localised text the key comes back and is written as its own format.
	EXPECT_EQ(StringCache::FormatTime(TimeSpan::FromWholeDays(3), localization), "offers_time_long");
}

} // namespace
