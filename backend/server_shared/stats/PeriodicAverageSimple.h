#pragma once

#include "platform/runtime/Clock.h"
#include "platform/runtime/Ticks.h"

#include <cstdint>
#include <deque>
#include <mutex>

namespace TavrikLib::ServerShared
{

/// Order statistics of the samples of one window, all 0 for an empty window.
struct PeriodicAverageSnapshot
{
	int64_t Min = 0;
	int64_t Max = 0;
	int64_t Med = 0;
	int64_t Perc75 = 0;
	int64_t Perc90 = 0;
	int64_t Perc95 = 0;
	int64_t Count = 0;

	friend bool operator==(const PeriodicAverageSnapshot&, const PeriodicAverageSnapshot&) = default;
};

/// A bounded window of recent samples. A full window drops its oldest sample for a new one, so the statistics
/// never go stale; a snapshot also drops samples older than the period. Thread-safe.
class PeriodicAverageSimple
{
public:
	/// One recorded sample.
	struct Wrap
	{
		int64_t Value = 0;
		platform::runtime::DateTime Time;
	};

	/// Keeps at most `maxItems` samples no older than `period`. `utcClock` stamps the samples; it must outlive the
	/// window and be safe from the threads that use it. Throws std::invalid_argument for maxItems < 1 or a negative
	/// period.
	PeriodicAverageSimple(platform::runtime::TimeSpan period, int32_t maxItems,
	                      const platform::runtime::IClock& utcClock);

	/// Records `value` now, dropping the oldest sample when the window is full.
	void Add(int64_t value);
	/// Drops samples older than the period (one exactly a period old stays), then gives the minimum, maximum,
	/// median (index n / 2 of the sorted values), the values at floor(n * 0.75), floor(n * 0.9), floor(n * 0.95)
	/// and the number held.
	PeriodicAverageSnapshot GetSnapshot();

private:
	platform::runtime::TimeSpan period;
	int32_t maxItems;
	const platform::runtime::IClock& clock;
	std::mutex sync;
	std::deque<Wrap> items;
};

} // namespace TavrikLib::ServerShared
