/*
 * Formats durations and dates with standard letters and custom patterns and compares the exact
 * text. Both formatters return an empty optional for a pattern they cannot read. Durations are
 * stricter, since separators in their patterns must be escaped or quoted, while date patterns take
 * them as they are.
 */
#include "platform/runtime/TimeFormat.h"

#include <gtest/gtest.h>

namespace
{
using namespace platform::runtime;

// 1 day, 2 h, 3 min, 4.0506 s.
const TimeSpan Sample = TimeSpan::FromWholeDays(1) + TimeSpan::FromWholeHours(2) + TimeSpan::FromWholeMinutes(3) +
                        TimeSpan::FromWholeSeconds(4) + TimeSpan(50600);

TEST(TimeFormat, TimeSpanFormats)
{
	struct Case
	{
		TimeSpan span;
		const char* format;
		const char* expected;
	};
	// Specifiers print components, not totals, so 3725 s under mm and ss gives 02:05. Sample ends
	// in 50600 ticks: fff cuts this to 005, and FFFFFF drops the trailing zero to give 00506. With
	// FFF and no fraction the escaped dot stays behind. The percent sign makes a single letter a
	// custom specifier.
	const Case cases[] = {
		{TimeSpan::FromWholeSeconds(300), "mm\\:ss", "05:00"},
		{TimeSpan::FromWholeSeconds(3725), "mm\\:ss", "02:05"}, // whole hours are not shown
		{TimeSpan::FromWholeSeconds(65), "m\\:ss", "1:05"},
		{TimeSpan::FromWholeSeconds(3725), "hh\\:mm\\:ss", "01:02:05"},
		{Sample, "dd\\.hh\\:mm", "01.02:03"},
		{Sample, "ss\\.fff", "04.005"},
		{Sample, "ss\\.FFFFFF", "04.00506"},
		{TimeSpan::FromWholeSeconds(4), "ss\\.FFF", "04."},
		{Sample, "%h", "2"},
		{Sample, "'Time 'mm\"m\"", "Time 03m"},
		{-Sample, "hh\\:mm", "02:03"}, // custom formats have no sign
		{Sample, "", "1.02:03:04.0050600"},
		{Sample, "c", "1.02:03:04.0050600"},
		{Sample, "g", "1:2:03:04.00506"},
		{Sample, "G", "1:02:03:04.0050600"},
		{-TimeSpan::FromWholeMinutes(90), "g", "-1:30:00"},
		{TimeSpan::FromWholeMinutes(90), "G", "0:01:30:00.0000000"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(FormatTimeSpan(c.span, c.format), c.expected) << c.format;
	}
}

TEST(TimeFormat, TimeSpanRejectsUnescapedTextAndLongSpecifiers)
{
	// A single letter is read as a standard format, so h alone fails although %h works. Hours,
	// minutes and seconds take at most two letters, fractions seven and days eight.
	const char* rejected[] = {"mm:ss", "h", "hhh", "mmm", "sss", "ffffffff", "ddddddddd", "mm\\", "'open", "x", "%"};
	for (const char* format : rejected)
	{
		EXPECT_EQ(FormatTimeSpan(Sample, format), std::nullopt) << format;
	}
}

TEST(TimeFormat, DateTimeFormats)
{
	// Wednesday 2024-01-31 15:04:05.1234567 UTC.
	const DateTime time = DateTime::ParseIso("2024-01-31T15:04:05.1234567Z").value();
	// The early hour and one-digit fields show the difference between padded and unpadded
	// specifiers, and midnight printing as 12 AM.
	const DateTime morning = DateTime::ParseIso("2024-03-05T00:07:09Z").value();
	struct Case
	{
		DateTime time;
		const char* format;
		const char* expected;
	};
	// Case matters: M is the month and m the minute, H the 24-hour and h the 12-hour clock. Three
	// or four letters of d or M select names. With no milliseconds, FFF also removes the plain dot
	// before it, so ss.FFF gives 09.
	const Case cases[] = {
		{time, "", "01/31/2024 15:04:05"},
		{time, "o", "2024-01-31T15:04:05.1234567Z"},
		{time, "s", "2024-01-31T15:04:05"},
		{time, "u", "2024-01-31 15:04:05Z"},
		{time, "d", "01/31/2024"},
		{time, "D", "Wednesday, 31 January 2024"},
		{time, "R", "Wed, 31 Jan 2024 15:04:05 GMT"},
		{time, "t", "15:04"},
		{time, "yyyy-MM-dd HH:mm", "2024-01-31 15:04"},
		{time, "ddd d MMM yy", "Wed 31 Jan 24"},
		{time, "h:mm tt", "3:04 PM"},
		{morning, "h:mm tt", "12:07 AM"},
		{morning, "M/d H:m:s", "3/5 0:7:9"},
		{time, "ss.fff", "05.123"},
		{morning, "ss.FFF", "09"},
		{time, "'Day' dd \\d", "Day 31 d"},
		{time, "%d", "31"},
		{morning, "MMMM", "March"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(FormatDateTime(c.time, c.format), c.expected) << c.format;
	}
	// An unknown letter, an unclosed quote, eight fraction digits and a trailing backslash each
	// reject the whole pattern; no partial text is returned.
	EXPECT_EQ(FormatDateTime(time, "q"), std::nullopt);
	EXPECT_EQ(FormatDateTime(time, "'open"), std::nullopt);
	EXPECT_EQ(FormatDateTime(time, "ffffffff"), std::nullopt);
	EXPECT_EQ(FormatDateTime(time, "HH\\"), std::nullopt);
}

} // namespace
