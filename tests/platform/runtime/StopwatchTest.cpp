/*
 * Drives a stopwatch from a hand-set clock so that elapsed times are exact, then checks that clock
 * and the system clock themselves. The stopwatch must follow the clock's monotonic reading, which
 * is separate from the adjustable wall time.
 */
#include "platform/runtime/Stopwatch.h"

#include <gtest/gtest.h>

namespace
{
using namespace platform::runtime;

TEST(Stopwatch, MeasuresMonotonicTimeOnly)
{
	ManualClock clock(*DateTime::ParseIso("2024-01-31T12:00:00Z"));
	Stopwatch stopwatch(clock);
	clock.Advance(TimeSpan::FromWholeSeconds(5));
	// Time that passes before Start does not count.
	EXPECT_EQ(stopwatch.Elapsed(), TimeSpan::Zero());

	stopwatch.Start();
	clock.Advance(TimeSpan::FromWholeMilliseconds(1500));
	EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 1500);
	// Setting the wall clock back does not change the measurement.
	clock.SetUtcNow(DateTime());
	// A negative advance must not pull the monotonic reading back either.
	clock.Advance(TimeSpan::FromWholeHours(-1));
	EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 1500);

	stopwatch.Stop();
	clock.Advance(TimeSpan::FromWholeSeconds(10));
	EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 1500);
	EXPECT_FALSE(stopwatch.IsRunning());

	stopwatch.Start();
	// The second Start must neither reset nor double anything: 1500 ms plus 500 ms gives 2 s.
	stopwatch.Start();
	clock.Advance(TimeSpan::FromWholeMilliseconds(500));
	EXPECT_EQ(stopwatch.Elapsed(), TimeSpan::FromWholeSeconds(2));

	// Restart clears the total and keeps running, whereas Reset clears it and stops.
	stopwatch.Restart();
	clock.Advance(TimeSpan(7));
	EXPECT_EQ(stopwatch.Elapsed(), TimeSpan(7));
	stopwatch.Reset();
	EXPECT_EQ(stopwatch.Elapsed(), TimeSpan::Zero());
	EXPECT_FALSE(stopwatch.IsRunning());
}

TEST(Clock, ManualClockLocalOffsetAndLimits)
{
	ManualClock clock(*DateTime::ParseIso("2024-01-31T23:30:00Z"));
	clock.SetLocalOffset(TimeSpan::FromWholeHours(3));
	// The offset carries the local time into the next month. The text still ends in Z, although
	// this is local time.
	EXPECT_EQ(clock.LocalNow().ToIsoString(), "2024-02-01T02:30:00.0000000Z");
	clock.Advance(TimeSpan::FromWholeMinutes(45));
	EXPECT_EQ(clock.UtcNow().ToIsoString(), "2024-02-01T00:15:00.0000000Z");
	EXPECT_EQ(clock.Monotonic(), TimeSpan::FromWholeMinutes(45));

	clock.SetUtcNow(DateTime::MaxValue());
	// The three-hour offset is still set, so the local time has to stop at the maximum instead of
	// overflowing.
	EXPECT_EQ(clock.LocalNow(), DateTime::MaxValue());
	clock.Advance(TimeSpan::FromWholeDays(1));
	EXPECT_EQ(clock.UtcNow(), DateTime::MaxValue());
}

TEST(Clock, SystemClockIsPlausibleAndMonotonic)
{
	const SystemClock clock;
	// Any machine running this is past 2020 and before 2200.
	EXPECT_GT(clock.UtcNow().Year(), 2020);
	EXPECT_LT(clock.UtcNow().Year(), 2200);
	const TimeSpan first = clock.Monotonic();
	EXPECT_GE(clock.Monotonic(), first);
	// The bound leaves room for the largest UTC offsets in use, 14 hours, and for the moment
	// between the two readings.
	EXPECT_LE((clock.LocalNow() - clock.UtcNow()).Duration(), TimeSpan::FromWholeHours(15));
}

} // namespace
