#pragma once

#include "platform/runtime/Clock.h"

namespace platform::runtime
{

/// Measures elapsed time on a clock's monotonic time, never on the wall clock. The clock must outlive the stopwatch.
class Stopwatch
{
public:
	/// A stopped stopwatch at zero.
	explicit Stopwatch(const IClock& monotonicSource) : clock(&monotonicSource) {}

	/// A running stopwatch started now.
	static Stopwatch StartNew(const IClock& monotonicSource)
	{
		Stopwatch stopwatch(monotonicSource);
		stopwatch.Start();
		return stopwatch;
	}

	/// Starts or resumes; no effect when running.
	void Start()
	{
		if (!running)
		{
			startedAt = clock->Monotonic();
			running = true;
		}
	}

	/// Pauses, keeping the elapsed time; no effect when stopped.
	void Stop()
	{
		if (running)
		{
			accumulated = accumulated + (clock->Monotonic() - startedAt);
			running = false;
		}
	}

	/// Stops and clears the elapsed time.
	void Reset()
	{
		accumulated = TimeSpan::Zero();
		running = false;
	}

	/// Clears the elapsed time and starts.
	void Restart()
	{
		Reset();
		Start();
	}

	/// True between Start and Stop.
	bool IsRunning() const { return running; }

	/// Total time while running.
	TimeSpan Elapsed() const { return running ? accumulated + (clock->Monotonic() - startedAt) : accumulated; }
	/// Elapsed time in whole milliseconds (truncated).
	int64_t ElapsedMilliseconds() const { return Elapsed().Ticks() / TicksPerMillisecond; }

private:
	const IClock* clock;
	TimeSpan accumulated;
	TimeSpan startedAt;
	bool running = false;
};

} // namespace platform::runtime
