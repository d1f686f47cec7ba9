#pragma once

#include "platform/runtime/Ticks.h"

namespace platform::runtime
{

/// The source of wall-clock and monotonic time. Code that reads the time takes one of these so tests can fix it.
class IClock
{
public:
	virtual ~IClock() = default;

	/// The current UTC time.
	virtual DateTime UtcNow() const = 0;
	/// The current time in the device's zone (UTC shifted by the zone's offset at that moment).
	virtual DateTime LocalNow() const = 0;
	/// Time since an arbitrary fixed origin; never goes backwards, unaffected by wall-clock changes.
	virtual TimeSpan Monotonic() const = 0;
};

/// The system's clocks (CLOCK_REALTIME, the local zone, CLOCK_MONOTONIC). Stateless; safe from any thread.
class SystemClock final : public IClock
{
public:
	DateTime UtcNow() const override;
	DateTime LocalNow() const override;
	TimeSpan Monotonic() const override;
};

/// A clock that moves only when told to: for tests and headless runs. Main thread only.
class ManualClock final : public IClock
{
public:
	/// Starts at `utcStart` with a zero local offset and a zero monotonic time.
	explicit ManualClock(DateTime utcStart) : utc(utcStart) {}

	DateTime UtcNow() const override { return utc; }
	DateTime LocalNow() const override;
	TimeSpan Monotonic() const override { return monotonic; }

	/// Moves the wall clock and the monotonic clock forward by `step` (a negative step moves only the wall clock
	/// back, as a clock change would). The wall clock stays within the valid range.
	void Advance(TimeSpan step);
	/// Jumps the wall clock to `utcNow`; the monotonic clock does not move.
	void SetUtcNow(DateTime utcNow) { utc = utcNow; }
	/// The local zone's offset from UTC.
	void SetLocalOffset(TimeSpan offset) { localOffset = offset; }

private:
	DateTime utc;
	TimeSpan localOffset;
	TimeSpan monotonic;
};

} // namespace platform::runtime
