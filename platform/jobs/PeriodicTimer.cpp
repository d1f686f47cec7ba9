/*
 * Runs a tick on a dedicated thread against steady-clock deadlines, using a wait that a stop
 * request interrupts.
 */
#include "platform/jobs/PeriodicTimer.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace platform::jobs
{

PeriodicTimer::PeriodicTimer(std::chrono::milliseconds interval, std::function<void()> tick)
{
	if (interval.count() <= 0 || !tick)
	{
		throw std::invalid_argument("PeriodicTimer: needs a positive interval and a tick function");
	}
	thread = std::jthread(
		[interval, run = std::move(tick)](std::stop_token stop)
		{
			std::mutex mutex;
			std::condition_variable_any wake;
			std::unique_lock lock(mutex);
			auto next = std::chrono::steady_clock::now() + interval;
			while (true)
			{
				// Nothing notifies wake: the wait ends at the deadline or when a stop is requested.
				wake.wait_until(lock, stop, next, [] { return false; });
				if (stop.stop_requested())
				{
					return;
				}
				run();
				// Counts from the previous deadline, so tick time adds no drift. Missed ticks are
				// caught up without waiting: at 100 ms, a first tick lasting 250 ms is followed at
				// once by those due at 200 and 300.
				next += interval;
			}
		});
}

PeriodicTimer::~PeriodicTimer()
{
	Stop();
}

void PeriodicTimer::Stop()
{
	thread.request_stop();
	if (thread.joinable())
	{
		thread.join();
	}
}

} // namespace platform::jobs
