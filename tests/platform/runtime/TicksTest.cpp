/*
 * Checks dates and durations that are both counted in 100-nanosecond ticks, with dates starting at
 * 0001-01-01. Known tick values are converted to calendar fields, ISO text and Unix time and back
 * again. Out-of-range input gives an empty optional from the factories and from TryAdd, while Add
 * and the fractional duration factories throw.
 */
#include "platform/runtime/Ticks.h"

#include "platform/runtime/RuntimeErrors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace platform::runtime;

TEST(DateTime, CalendarFieldsOfKnownTicks)
{
	struct Case
	{
		int64_t ticks;
		int year, month, day, hour, minute, second, millisecond, dayOfYear;
		DayOfWeek dayOfWeek;
		const char* iso;
	};
	// The rows sit on calendar edges. Day 60 is 1 March in 1900, which is not a leap year, but 29
	// February in 2000, which is. The last row has 9999999 ticks in its final second, and its
	// millisecond field is cut to 999, not rounded up.
	const Case cases[] = {
		{0, 1, 1, 1, 0, 0, 0, 0, 1, DayOfWeek::Monday, "0001-01-01T00:00:00.0000000Z"},
		{621355968000000000, 1970, 1, 1, 0, 0, 0, 0, 1, DayOfWeek::Thursday, "1970-01-01T00:00:00.0000000Z"},
		{638422992000000000, 2024, 1, 31, 12, 0, 0, 0, 31, DayOfWeek::Wednesday, "2024-01-31T12:00:00.0000000Z"},
		{630874655999990000, 2000, 2, 29, 23, 59, 59, 999, 60, DayOfWeek::Tuesday, "2000-02-29T23:59:59.9990000Z"},
		{599317056000000000, 1900, 3, 1, 0, 0, 0, 0, 60, DayOfWeek::Thursday, "1900-03-01T00:00:00.0000000Z"},
		{638396010152500000, 2023, 12, 31, 6, 30, 15, 250, 365, DayOfWeek::Sunday, "2023-12-31T06:30:15.2500000Z"},
		{DateTime::MaxTicks, 9999, 12, 31, 23, 59, 59, 999, 365, DayOfWeek::Friday, "9999-12-31T23:59:59.9999999Z"},
	};
	for (const Case& c : cases)
	{
		// The trace adds the row's ISO text to any failure in the block, since the field checks
		// alone would not tell which row failed.
		SCOPED_TRACE(c.iso);
		const std::optional<DateTime> time = DateTime::FromTicks(c.ticks);
		ASSERT_TRUE(time.has_value());
		EXPECT_EQ(time->Year(), c.year);
		EXPECT_EQ(time->Month(), c.month);
		EXPECT_EQ(time->Day(), c.day);
		EXPECT_EQ(time->Hour(), c.hour);
		EXPECT_EQ(time->Minute(), c.minute);
		EXPECT_EQ(time->Second(), c.second);
		EXPECT_EQ(time->Millisecond(), c.millisecond);
		EXPECT_EQ(time->DayOfYear(), c.dayOfYear);
		EXPECT_EQ(time->DayOfWeek(), c.dayOfWeek);
		// A day has 864000000000 ticks, so this is the number of whole days since 0001-01-01; for
		// 1970-01-01 it is 719162.
		EXPECT_EQ(time->CalendarDay(), c.ticks / 864000000000);
		EXPECT_EQ(time->ToIsoString(), c.iso);
		EXPECT_EQ(DateTime::ParseIso(c.iso), time);
		// FromParts goes down to milliseconds, so a row with finer ticks cannot be rebuilt from
		// its fields. That leaves out the maximum value.
		if (c.ticks % TicksPerMillisecond == 0)
		{
			EXPECT_EQ(DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond), time);
		}
	}
}

TEST(DateTime, RangeLimitsFail)
{
	EXPECT_FALSE(DateTime::FromTicks(-1).has_value());
	EXPECT_FALSE(DateTime::FromTicks(DateTime::MaxTicks + 1).has_value());
	EXPECT_FALSE(DateTime::FromTicks(INT64_MAX).has_value());

	const DateTime last = DateTime::MaxValue();
	EXPECT_EQ(last.TryAdd(TimeSpan(1)), std::nullopt);
	// The plain sum would overflow a signed 64-bit integer, so the range has to be decided without
	// relying on a wrapped result.
	EXPECT_EQ(last.TryAdd(TimeSpan(INT64_MAX)), std::nullopt);
	EXPECT_EQ(DateTime().TryAdd(TimeSpan(-1)), std::nullopt);
	EXPECT_EQ(DateTime().TryAdd(TimeSpan(INT64_MIN)), std::nullopt);
	// Going back by the whole range lands exactly on tick zero, which is still valid.
	EXPECT_EQ(last.TryAdd(TimeSpan(-DateTime::MaxTicks)), DateTime());
	EXPECT_THROW(last.Add(TimeSpan(1)), ArgumentOutOfRangeError);

	// 719162 days of 86400 seconds lie between year 1 and the Unix epoch, so this is the earliest
	// second accepted and the next line is one too early.
	EXPECT_EQ(DateTime::FromUnixSeconds(-62135596800), DateTime());
	EXPECT_FALSE(DateTime::FromUnixSeconds(-62135596801).has_value());
	EXPECT_EQ(DateTime::FromUnixSeconds(253402300799)->ToIsoString(), "9999-12-31T23:59:59.0000000Z");
	EXPECT_FALSE(DateTime::FromUnixSeconds(253402300800).has_value());
	// Both extremes would overflow 64 bits when multiplied by 10000 ticks per millisecond.
	EXPECT_FALSE(DateTime::FromUnixMilliseconds(INT64_MAX).has_value());
	EXPECT_FALSE(DateTime::FromUnixMilliseconds(INT64_MIN).has_value());

	struct Parts
	{
		int year, month, day, hour, minute, second, millisecond;
	};
	// Each row breaks one field or one day-of-month rule. 1900 is divisible by 100 but not by 400,
	// so its 29 February does not exist.
	const Parts invalid[] = {
		{0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0},   {1900, 2, 29, 0, 0, 0, 0},
		{2024, 13, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},  {2024, 4, 31, 0, 0, 0, 0},   {2024, 1, 1, 24, 0, 0, 0},
		{2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 1, 0, 0, 0, -1},
	};
	for (const Parts& p : invalid)
	{
		EXPECT_FALSE(DateTime::FromParts(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond))
			<< p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":" << p.minute << ":" << p.second;
	}
	EXPECT_TRUE(DateTime::FromParts(2024, 2, 29, 0, 0, 0, 0).has_value());
}

TEST(DateTime, UnixConversionsFloor)
{
	const DateTime epoch = *DateTime::FromTicks(DateTime::UnixEpochTicks);
	EXPECT_EQ(epoch.ToUnixSeconds(), 0);
	EXPECT_EQ(epoch.Add(TimeSpan(TicksPerSecond - 1)).ToUnixSeconds(), 0);
	// One tick before the epoch belongs to second -1. Division that truncates toward zero would
	// give 0 and merge it with the second after the epoch.
	EXPECT_EQ(epoch.Add(TimeSpan(-1)).ToUnixSeconds(), -1);
	EXPECT_EQ(epoch.Add(TimeSpan(-1)).ToUnixMilliseconds(), -1);
	EXPECT_EQ(DateTime::FromUnixMilliseconds(1706702400123)->ToIsoString(), "2024-01-31T12:00:00.1230000Z");
	EXPECT_EQ(DateTime::FromUnixSeconds(1706702400)->ToUnixMilliseconds(), 1706702400000);
}

TEST(DateTime, ParseIsoRejectsOtherForms)
{
	EXPECT_EQ(DateTime::ParseIso("2024-01-31T12:00:00")->Ticks(), 638422992000000000);
	// Fraction digits count from the left, so .5 is half a second, or 5000000 ticks. Up to seven
	// digits fit, the last being a single tick.
	EXPECT_EQ(DateTime::ParseIso("2024-01-31T12:00:00.5Z")->Ticks(), 638422992005000000);
	EXPECT_EQ(DateTime::ParseIso("2024-01-31T12:00:00.0000001Z")->Ticks(), 638422992000000001);
	// Fields have a fixed width and hold digits only, which rules out the one-digit month and the
	// leading plus. An offset is refused, not converted.
	const char* rejected[] = {
		"",
		"2024-01-31",
		"2024-01-31 12:00:00Z",
		"2024-1-31T12:00:00Z",
		"2024-01-31T12:00:00.Z",
		"2024-01-31T12:00:00.00000001Z", // eight fraction digits
		"2024-01-31T12:00:00+02:00",
		"2024-01-31T12:00:00ZZ",
		"2024-02-30T12:00:00Z",
		"2024-01-31T24:00:00Z",
		"+024-01-31T12:00:00Z",
	};
	for (const char* text : rejected)
	{
		EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << text;
	}
}

TEST(TimeSpan, ComponentsTotalsAndText)
{
	const TimeSpan span = TimeSpan::FromWholeDays(1) + TimeSpan::FromWholeHours(2) + TimeSpan::FromWholeMinutes(3) +
	                      TimeSpan::FromWholeSeconds(4) + TimeSpan::FromWholeMilliseconds(5) + TimeSpan(6);
	EXPECT_EQ(span.Days(), 1);
	EXPECT_EQ(span.Hours(), 2);
	EXPECT_EQ(span.Minutes(), 3);
	EXPECT_EQ(span.Seconds(), 4);
	EXPECT_EQ(span.Milliseconds(), 5);
	EXPECT_EQ(span.ToString(), "1.02:03:04.0050006");
	// Negation carries through to the component, while the text shows a single minus in front.
	EXPECT_EQ((-span).Hours(), -2);
	EXPECT_EQ((-span).ToString(), "-1.02:03:04.0050006");
	EXPECT_EQ((-span).Duration(), span);
	EXPECT_EQ(TimeSpan::FromWholeSeconds(90).ToString(), "00:01:30");
	// The magnitude of INT64_MIN does not fit in int64_t, so negating it before printing would
	// overflow. The final 8 shows that the full magnitude is kept.
	EXPECT_EQ(TimeSpan(INT64_MIN).ToString(), "-10675199.02:48:05.4775808");

	// The totals express the whole span in one unit with a fraction, unlike Seconds or Minutes,
	// which return one component.
	EXPECT_DOUBLE_EQ(TimeSpan::FromWholeMilliseconds(1500).TotalSeconds(), 1.5);
	EXPECT_DOUBLE_EQ(TimeSpan::FromWholeHours(36).TotalDays(), 1.5);
	EXPECT_DOUBLE_EQ(TimeSpan::FromWholeSeconds(-90).TotalMinutes(), -1.5);
}

TEST(TimeSpan, FractionalFactoriesRoundToMilliseconds)
{
	struct Case
	{
		double seconds;
		int64_t ticks;
	};
	// Halves go away from zero on the millisecond: 0.0005 s is 0.5 ms and becomes 1 ms, or 10000
	// ticks. 1.23456 s is 1234.56 ms and becomes 1235 ms.
	const Case cases[] = {
		{1.5, 15'000'000}, {0.0004, 0}, {0.0005, 10'000}, {-0.0005, -10'000}, {1.23456, 12'350'000},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).Ticks(), c.ticks) << c.seconds;
	}
	EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan::FromWholeSeconds(90));
	EXPECT_EQ(TimeSpan::FromDays(0.5), TimeSpan::FromWholeHours(12));
	EXPECT_THROW(TimeSpan::FromDays(1e20), ArgumentOutOfRangeError);
	// NaN compares false with both limits, so a check that merely looks for values beyond them
	// would let it through.
	EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentOutOfRangeError);
}

} // namespace
