#pragma once

#include <cstdint>

namespace platform::core
{

/// Monotonic time source the frame loop measures frame deltas with. Injectable so tests fix every delta.
class IClock
{
public:
	virtual ~IClock() = default;
	/// Monotonic reading in nanoseconds; the origin is arbitrary.
	virtual std::int64_t Nanoseconds() const = 0;
	/// Blocks until Nanoseconds() reaches deadline (frame pacing); returns at once when it already has.
	virtual void SleepUntil(std::int64_t deadline) = 0;
};

/// The process's steady clock; sleeps for real.
class SteadyClock final : public IClock
{
public:
	std::int64_t Nanoseconds() const override;
	void SleepUntil(std::int64_t deadline) override;
};

/// A clock that moves only when told: tests and the headless app advance it per frame. Sleeping jumps ahead.
class ManualClock final : public IClock
{
public:
	std::int64_t Nanoseconds() const override { return now; }
	void SleepUntil(std::int64_t deadline) override;
	/// Moves the reading forward by nanoseconds. [Limit: >= 0; asserts otherwise]
	void Advance(std::int64_t nanoseconds);
	/// Moves the reading forward by seconds, rounded to the nearest nanosecond. [Limit: >= 0; asserts otherwise]
	void AdvanceSeconds(double seconds);

private:
	std::int64_t now = 0;
};

/// seconds as whole nanoseconds, rounded to nearest.
std::int64_t SecondsToNanoseconds(double seconds);
/// A delay given as float seconds, rounded to whole microseconds: 0.3f (0.30000001...) means 0.3 s, so waits and
/// delays line up with frame times given in decimal seconds.
std::int64_t DelayToNanoseconds(float seconds);
/// nanoseconds as seconds.
double NanosecondsToSeconds(std::int64_t nanoseconds);

} // namespace platform::core
