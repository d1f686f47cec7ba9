#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace platform::jobs
{

/// Calls a function on its own thread at a fixed interval until stopped. The function must not touch scene
/// objects; it hands results to the main thread.
class PeriodicTimer
{
public:
	/// Calls tick every interval, the first time one interval after construction. [Limit: interval > 0]
	PeriodicTimer(std::chrono::milliseconds interval, std::function<void()> tick);
	/// Stops.
	~PeriodicTimer();
	PeriodicTimer(const PeriodicTimer&) = delete;
	PeriodicTimer& operator=(const PeriodicTimer&) = delete;

	/// Wakes the timer thread at once and joins it; no tick runs after this returns. Must not be called from tick.
	void Stop();

private:
	std::jthread thread;
};

} // namespace platform::jobs
