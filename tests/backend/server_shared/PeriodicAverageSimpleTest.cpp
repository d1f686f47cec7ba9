/*
 * Checks a sliding window of samples that is limited both by age and by count. A manual clock
 * moves only when a test advances it, so expiry can be checked to the tick. Snapshots are compared
 * as whole values that start with minimum, maximum and median, go on with three higher percentiles
 * and end with the sample count. The last test adds samples and takes snapshots from several
 * threads at once.
 */
#include "backend/server_shared/stats/PeriodicAverageSimple.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

using platform::runtime::DateTime;
using platform::runtime::ManualClock;
using platform::runtime::TimeSpan;
using TavrikLib::ServerShared::PeriodicAverageSimple;
using TavrikLib::ServerShared::PeriodicAverageSnapshot;

const DateTime Start = *DateTime::FromParts(2025, 3, 1, 12, 0, 0, 0);
const TimeSpan Minute = TimeSpan::FromWholeMinutes(1);

TEST(PeriodicAverageSimple, SnapshotOfFourSamples)
{
	ManualClock clock(Start);
	PeriodicAverageSimple window(Minute, 10, clock);
	for (const int64_t value : {5, 1, 3, 2})
	{
		window.Add(value);
	}
	// Sorted, the samples are 1, 2, 3, 5. The median is taken at index 4 / 2 = 2, giving 3 without
	// averaging the two middle values; the higher percentiles all land on index 3, giving 5.
	EXPECT_EQ(window.GetSnapshot(), (PeriodicAverageSnapshot{1, 5, 3, 5, 5, 5, 4}));
}

TEST(PeriodicAverageSimple, PercentileIndicesTable)
{
	struct Case
	{
		int count;
		// With values 0..count-1 each sorted sample equals its own index, so the expected numbers
		// are the indices themselves. For 10 samples, 50% gives 5, 75% gives 7.5 cut to 7, and 90%
		// and 95% both give 9.
		PeriodicAverageSnapshot expected; // samples are 0..count-1 added in reverse
	};
	const Case cases[] = {
		{1, {0, 0, 0, 0, 0, 0, 1}},        {2, {0, 1, 1, 1, 1, 1, 2}},          {10, {0, 9, 5, 7, 9, 9, 10}},
		{20, {0, 19, 10, 15, 18, 19, 20}}, {100, {0, 99, 50, 75, 90, 95, 100}},
	};
	for (const auto& entry : cases)
	{
		ManualClock clock(Start);
		PeriodicAverageSimple window(Minute, 1000, clock);
		for (int value = entry.count - 1; value >= 0; --value)
		{
			window.Add(value);
		}
		EXPECT_EQ(window.GetSnapshot(), entry.expected) << entry.count << " samples";
	}
}

TEST(PeriodicAverageSimple, EmptyWindowGivesZeros)
{
	ManualClock clock(Start);
	PeriodicAverageSimple window(Minute, 3, clock);
	EXPECT_EQ(window.GetSnapshot(), PeriodicAverageSnapshot{});
	window.Add(-7);
	// One tick past the period is the first moment at which the sample is too old.
	clock.Advance(Minute + TimeSpan::FromTicks(1));
	EXPECT_EQ(window.GetSnapshot(), PeriodicAverageSnapshot{});
}

TEST(PeriodicAverageSimple, SampleExactlyOnePeriodOldSurvives)
{
	ManualClock clock(Start);
	PeriodicAverageSimple window(Minute, 10, clock);
	window.Add(100);
	clock.Advance(TimeSpan::FromTicks(1));
	window.Add(200);
	// The clock now stands exactly one minute after the 100 was added, and that age still counts.
	// One more tick drops the 100, while the 200 has just reached one minute and stays.
	clock.Advance(Minute - TimeSpan::FromTicks(1));
	EXPECT_EQ(window.GetSnapshot(), (PeriodicAverageSnapshot{100, 200, 200, 200, 200, 200, 2}));
	clock.Advance(TimeSpan::FromTicks(1));
	EXPECT_EQ(window.GetSnapshot(), (PeriodicAverageSnapshot{200, 200, 200, 200, 200, 200, 1}));
}

TEST(PeriodicAverageSimple, FullWindowReplacesItsOldestSample)
{
	ManualClock clock(Start);
	PeriodicAverageSimple window(Minute, 3, clock);
	for (const int64_t value : {10, 20, 30, 40})
	{
		window.Add(value);
	}
	// 10 made room for 40, so fresh samples are never refused.
	EXPECT_EQ(window.GetSnapshot(), (PeriodicAverageSnapshot{20, 40, 30, 40, 40, 40, 3}));
}

TEST(PeriodicAverageSimple, RejectsBadLimits)
{
	ManualClock clock(Start);
	// The window needs room for at least one sample, and a negative period is refused.
	EXPECT_THROW(PeriodicAverageSimple(Minute, 0, clock), std::invalid_argument);
	EXPECT_THROW(PeriodicAverageSimple(-Minute, 1, clock), std::invalid_argument);
}

TEST(PeriodicAverageSimple, ConcurrentAddsAndSnapshots)
{
	ManualClock clock(Start);
	constexpr int Threads = 4;
	constexpr int PerThread = 500;
	// Capacity equals the total number of samples and the clock stands still, so nothing is
	// replaced or expires and the final count is exact.
	PeriodicAverageSimple window(Minute, Threads * PerThread, clock);
	{
		// The inner scope ends by destroying the jthreads, which joins them, so the snapshot after
		// it sees all additions.
		std::vector<std::jthread> threads;
		for (int thread = 0; thread < Threads; ++thread)
		{
			threads.emplace_back(
				[&, thread]
				{
					for (int index = 0; index < PerThread; ++index)
					{
						window.Add(thread * PerThread + index);
						if (index % 50 == 0)
						{
							// This thread has already added a sample, so the window is not empty
							// here. Only the ordering can be checked, as the other threads keep
							// adding.
							const auto snapshot = window.GetSnapshot();
							EXPECT_LE(snapshot.Min, snapshot.Med);
							EXPECT_LE(snapshot.Med, snapshot.Max);
						}
					}
				});
		}
	}
	const auto snapshot = window.GetSnapshot();
	EXPECT_EQ(snapshot.Count, Threads * PerThread);
	EXPECT_EQ(snapshot.Min, 0);
	EXPECT_EQ(snapshot.Max, Threads * PerThread - 1);
	// The values are 0..1999 without repeats, so the sorted sample at index 2000 / 2 is 1000.
	EXPECT_EQ(snapshot.Med, Threads * PerThread / 2);
}

} // namespace
