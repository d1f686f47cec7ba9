#pragma once

#include <chrono>
#include <cstdint>

namespace platform::jobs
{

/// Measures elapsed real time on the steady clock, for profiling and time-outs; never for game state.
class Stopwatch
{
public:
	/// A running stopwatch started now.
	static Stopwatch StartNew()
	{
		Stopwatch stopwatch;
		stopwatch.Start();
		return stopwatch;
	}

	/// Resumes measuring; does nothing while running.
	void Start()
	{
		if (!isRunning)
		{
			startedAt = Clock::now();
			isRunning = true;
		}
	}
	/// Pauses measuring, keeping the elapsed time.
	void Stop()
	{
		if (isRunning)
		{
			accumulated += Clock::now() - startedAt;
			isRunning = false;
		}
	}
	/// Stops and clears the elapsed time.
	void Reset()
	{
		accumulated = {};
		isRunning = false;
	}
	/// Clears the elapsed time and starts again.
	void Restart()
	{
		Reset();
		Start();
	}
	bool IsRunning() const { return isRunning; }
	/// Elapsed time in seconds.
	double ElapsedSeconds() const { return std::chrono::duration<double>(Elapsed()).count(); }
	/// Elapsed time in whole milliseconds.
	std::int64_t ElapsedMilliseconds() const
	{
		return std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count();
	}

private:
	using Clock = std::chrono::steady_clock;

	Clock::duration Elapsed() const { return isRunning ? accumulated + (Clock::now() - startedAt) : accumulated; }

	Clock::duration accumulated{};
	Clock::time_point startedAt{};
	bool isRunning = false;
};

} // namespace platform::jobs
