/*
 * Supplies a real and a hand-driven clock, both counting whole nanoseconds, and the conversions to
 * and from seconds.
 */
#include "platform/core/Clock.h"

#include "platform/core/Assert.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace platform::core
{

std::int64_t SteadyClock::Nanoseconds() const
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
	    .count();
}

void SteadyClock::SleepUntil(std::int64_t deadline)
{
	const std::int64_t remaining = deadline - Nanoseconds();
	if (remaining > 0)
	{
		std::this_thread::sleep_for(std::chrono::nanoseconds(remaining));
	}
}

void ManualClock::SleepUntil(std::int64_t deadline)
{
	// A deadline already passed leaves the reading alone, so it never moves back.
	if (deadline > now)
	{
		now = deadline;
	}
}

void ManualClock::Advance(std::int64_t nanoseconds)
{
	Assert(nanoseconds >= 0, "ManualClock cannot go backwards");
	now += nanoseconds;
}

void ManualClock::AdvanceSeconds(double seconds)
{
	// Checked before rounding, since a tiny negative such as -1e-10 would round to 0 and pass the
	// check in Advance.
	Assert(seconds >= 0.0, "ManualClock cannot go backwards");
	Advance(SecondsToNanoseconds(seconds));
}

std::int64_t SecondsToNanoseconds(double seconds)
{
	return std::llround(seconds * 1e9);
}

std::int64_t DelayToNanoseconds(float seconds)
{
	// 0.3f is about 0.300000012, or 300000.012 microseconds, which rounds to 300000 and gives
	// exactly 300000000 ns. Rounding straight to nanoseconds would keep the error as 300000012.
	return std::llround(static_cast<double>(seconds) * 1e6) * 1000;
}

double NanosecondsToSeconds(std::int64_t nanoseconds)
{
	return static_cast<double>(nanoseconds) * 1e-9;
}

} // namespace platform::core
