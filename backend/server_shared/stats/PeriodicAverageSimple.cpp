/*
 * Holds timestamped samples in a deque under one mutex and computes statistics on demand. Adding
 * enforces only the count limit; age is checked when a snapshot is taken, which therefore changes
 * the window.
 */
#include "backend/server_shared/stats/PeriodicAverageSimple.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace TavrikLib::ServerShared
{

namespace
{

int64_t AtFraction(const std::vector<int64_t>& sorted, double fraction)
{
	// For 10 samples, fraction 0.75 gives index 7. The cap keeps the index in range, and the list
	// must not be empty, or size() - 1 would wrap around.
	const auto index = static_cast<size_t>(static_cast<double>(sorted.size()) * fraction);
	return sorted[std::min(index, sorted.size() - 1)];
}

} // namespace

PeriodicAverageSimple::PeriodicAverageSimple(platform::runtime::TimeSpan windowPeriod, int32_t maxSamples,
                                             const platform::runtime::IClock& utcClock)
	: period(windowPeriod)
	, maxItems(maxSamples)
	, clock(utcClock)
{
	if (maxSamples < 1)
	{
		throw std::invalid_argument("PeriodicAverageSimple: maxItems must be at least 1");
	}
	if (windowPeriod < platform::runtime::TimeSpan::Zero())
	{
		throw std::invalid_argument("PeriodicAverageSimple: the period must not be negative");
	}
}

void PeriodicAverageSimple::Add(int64_t value)
{
	const auto now = clock.UtcNow();
	std::lock_guard lock(sync);
	if (items.size() >= static_cast<size_t>(maxItems))
	{
		items.pop_front();
	}
	items.push_back({value, now});
}

PeriodicAverageSnapshot PeriodicAverageSimple::GetSnapshot()
{
	const auto now = clock.UtcNow();
	std::lock_guard lock(sync);
	// Samples are stamped before the lock is taken, so they may be slightly out of time order;
	// hence the whole deque is checked, not just its front.
	std::erase_if(items, [&](const Wrap& item) { return now - item.Time > period; });
	if (items.empty())
	{
		return {};
	}
	std::vector<int64_t> sorted;
	sorted.reserve(items.size());
	for (const auto& item : items)
	{
		sorted.push_back(item.Value);
	}
	std::sort(sorted.begin(), sorted.end());
	// For 10, 20, 30, 40 the median is index 2, thus 30, and all three percentiles are index 3,
	// thus 40.
	return {
		.Min = sorted.front(),
		.Max = sorted.back(),
		.Med = sorted[sorted.size() / 2],
		.Perc75 = AtFraction(sorted, 0.75),
		.Perc90 = AtFraction(sorted, 0.9),
		.Perc95 = AtFraction(sorted, 0.95),
		.Count = static_cast<int64_t>(sorted.size()),
	};
}

} // namespace TavrikLib::ServerShared
