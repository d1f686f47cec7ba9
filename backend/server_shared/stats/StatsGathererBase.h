#pragma once

#include "backend/server_shared/stats/StatsClient.h"
#include "platform/jobs/PeriodicTimer.h"
#include "platform/runtime/Ticks.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace TavrikLib::ServerShared
{

/// Supplies one statistics object per gathering.
template <class T>
class IStatsProvider
{
public:
	virtual ~IStatsProvider() = default;
	/// Called from the gatherer's timer thread.
	virtual T GetStats() = 0;
};

/// Periodically takes a statistics object from a provider and hands it to PrepareAndSend, on a timer thread.
/// Start begins the ticks; a derived class calls Dispose in its destructor so no tick reaches a half-destroyed
/// object.
template <class T>
class StatsGathererBase
{
public:
	/// Stores the client and provider, which must outlive the gatherer. Throws std::invalid_argument for a period
	/// shorter than one millisecond.
	StatsGathererBase(platform::runtime::TimeSpan gatherPeriod, StatsClient& client, IStatsProvider<T>& provider)
		: period(std::chrono::milliseconds(gatherPeriod.Ticks() / platform::runtime::TicksPerMillisecond))
		, statsClient(client)
		, statsProvider(provider)
	{
		if (period.count() < 1)
		{
			throw std::invalid_argument("StatsGathererBase: the gather period must be at least 1 ms");
		}
	}
	virtual ~StatsGathererBase() { Dispose(); }
	StatsGathererBase(const StatsGathererBase&) = delete;
	StatsGathererBase& operator=(const StatsGathererBase&) = delete;

	/// Stops the timer and waits for a running tick. Idempotent; must not be called from PrepareAndSend.
	virtual void Dispose()
	{
		std::lock_guard lock(timerSync);
		timer.reset();
	}

	/// Starts calling Gather every gather period, the first time one period from now. Does nothing when started.
	void Start()
	{
		std::lock_guard lock(timerSync);
		if (timer == nullptr)
		{
			timer = std::make_unique<platform::jobs::PeriodicTimer>(period, [this] { Gather(); });
		}
	}

	/// Takes the provider's statistics and hands them with the client to PrepareAndSend.
	void Gather() { PrepareAndSend(statsClient, statsProvider.GetStats()); }

protected:
	/// Sends one statistics object. Runs on the timer thread.
	virtual void PrepareAndSend(StatsClient& client, T stat) = 0;

private:
	std::chrono::milliseconds period;
	StatsClient& statsClient;
	IStatsProvider<T>& statsProvider;
	std::mutex timerSync;
	std::unique_ptr<platform::jobs::PeriodicTimer> timer;
};

} // namespace TavrikLib::ServerShared
