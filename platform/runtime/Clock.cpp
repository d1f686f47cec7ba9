/*
 * Reads the system clocks as tick counts and builds UTC and local times from them, while
 * ManualClock derives its times from stored values. Wall-clock shifts go through Clamped, so they
 * stop at the ends of the DateTime range.
 */
#include "platform/runtime/Clock.h"

#include <time.h>

namespace platform::runtime
{

namespace
{

TimeSpan ReadClock(clockid_t clock)
{
	timespec now{};
	clock_gettime(clock, &now);
	// One tick is 100 ns, so any smaller remainder is dropped.
	return TimeSpan(static_cast<int64_t>(now.tv_sec) * TicksPerSecond + now.tv_nsec / 100);
}

DateTime Clamped(const DateTime& origin, TimeSpan shift)
{
	std::optional<DateTime> moved = origin.TryAdd(shift);
	if (moved)
	{
		return *moved;
	}
	// The sign of the shift tells which end of the range was passed.
	return shift.Ticks() < 0 ? DateTime::MinValue() : DateTime::MaxValue();
}

} // namespace

DateTime SystemClock::UtcNow() const
{
	return Clamped(*DateTime::FromTicks(DateTime::UnixEpochTicks), ReadClock(CLOCK_REALTIME));
}

DateTime SystemClock::LocalNow() const
{
	const DateTime utc = UtcNow();
	const time_t seconds = static_cast<time_t>(utc.ToUnixSeconds());
	tm local{};
	localtime_r(&seconds, &local);
	// tm_gmtoff is in seconds east of UTC and includes daylight saving time.
	return Clamped(utc, TimeSpan::FromWholeSeconds(local.tm_gmtoff));
}

TimeSpan SystemClock::Monotonic() const
{
	return ReadClock(CLOCK_MONOTONIC);
}

DateTime ManualClock::LocalNow() const
{
	return Clamped(utc, localOffset);
}

void ManualClock::Advance(TimeSpan step)
{
	utc = Clamped(utc, step);
	if (step > TimeSpan::Zero())
	{
		monotonic = monotonic + step;
	}
}

} // namespace platform::runtime
