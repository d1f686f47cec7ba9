/*
 * Pins how durations become text and how a date becomes seconds since 1970. Format lets hours run
 * past 24, FormatAuto picks one of two caller patterns by whether a full day has passed, and
 * TotalSeconds cuts fractions off.
 */
#include "libs/utils/DateTimeUtils.h"
#include "libs/utils/FormatTime.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using platform::runtime::DateTime;
using platform::runtime::TimeSpan;
using TavrikLib::Utils::DateTimeUtils;
using TavrikLib::Utils::FormatTime;

TimeSpan Hms(int hours, int minutes, int seconds)
{
	return TimeSpan::FromWholeHours(hours) + TimeSpan::FromWholeMinutes(minutes) + TimeSpan::FromWholeSeconds(seconds);
}

TEST(FormatTime, FormatWritesTotalHoursMinutesSeconds)
{
	EXPECT_EQ(FormatTime::Format(Hms(25, 3, 4)), "25:03:04");
	EXPECT_EQ(FormatTime::Format(Hms(26, 0, 0)), "26:00:00");
	EXPECT_EQ(FormatTime::Format(Hms(0, 5, 9)), "0:05:09");
	EXPECT_EQ(FormatTime::Format(Hms(100, 59, 59)), "100:59:59");
	// One tick short of an hour is cut to 0:59:59, not rounded up to 1:00:00.
	EXPECT_EQ(FormatTime::Format(TimeSpan::FromTicks(Hms(1, 0, 0).Ticks() - 1)), "0:59:59");
}

TEST(FormatTime, FormatAutoChoosesByTheDay)
{
	// 49 h 30 min is two days and 1 h, so the day pattern gets {0} = 2 and {1} = 1 and the minutes
	// are dropped.
	EXPECT_EQ(FormatTime::FormatAuto(Hms(49, 30, 0), "{0}h {1}m {2}s", "{0}d {1}h"), "2d 1h");
	EXPECT_EQ(FormatTime::FormatAuto(Hms(24, 0, 0), "{0}h {1}m {2}s", "{0}d {1}h"), "1d 0h");
	EXPECT_EQ(FormatTime::FormatAuto(Hms(23, 59, 59), "{0}:{1:D2}:{2:D2}", "{0}d"), "23:59:59");
	EXPECT_EQ(FormatTime::FormatAuto(Hms(0, 0, 7), "{2}s", "{0}d"), "7s");
}

TEST(DateTimeUtils, TotalSecondsSinceTheUnixEpoch)
{
	EXPECT_EQ(DateTimeUtils::TotalSeconds(*DateTime::FromParts(1970, 1, 1, 0, 0, 0, 0)), 0);
	EXPECT_EQ(DateTimeUtils::TotalSeconds(*DateTime::FromParts(2024, 1, 31, 12, 0, 0, 0)), 1706702400);
	EXPECT_EQ(DateTimeUtils::TotalSeconds(*DateTime::FromParts(1970, 1, 1, 0, 0, 1, 999)), 1);
	// Before the epoch the fraction is truncated towards zero, not floored.
	EXPECT_EQ(DateTimeUtils::TotalSeconds(*DateTime::FromParts(1969, 12, 31, 23, 59, 58, 500)), -1);
}

} // namespace
