/*
 * Exercises a job system with different worker counts, where 0 means that jobs run inline while
 * they are being scheduled. Jobs are scheduled with a handle to wait for, and Complete on the
 * returned handle blocks, helps with the remaining batches and rethrows the job's own exception.
 * Many tests write to plain, unlocked data from jobs, which is sound because each index has its
 * own element or because dependencies put the writes in order. Others use gates to hold a worker
 * in a known state.
 */
#include "platform/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

using platform::jobs::JobHandle;
using platform::jobs::JobSystem;

// The result depends on the argument alone, and unsigned overflow wraps by definition, so each
// index has one right value whichever thread computes it.
std::uint32_t Mix(std::uint32_t value)
{
	value ^= value >> 16;
	value *= 0x7feb352dU;
	value ^= value >> 15;
	value *= 0x846ca68bU;
	return value ^ (value >> 16);
}

/// A flag one thread waits on until another raises it.
class Gate
{
public:
	void Open()
	{
		// The flag changes under the lock, so it cannot slip in between a waiter's check and its
		// sleep, which would lose the signal. A gate is never closed again.
		std::lock_guard lock(mutex);
		isOpen = true;
		signal.notify_all();
	}
	void Wait()
	{
		std::unique_lock lock(mutex);
		// Returns at once if the gate was opened earlier, and goes back to sleep after a spurious
		// wake-up.
		signal.wait(lock, [&] { return isOpen; });
	}

private:
	std::mutex mutex;
	std::condition_variable signal;
	bool isOpen = false;
};

TEST(JobSystem, ParallelForVisitsEveryIndexExactlyOnce)
{
	struct Case
	{
		int count;
		int batchSize;
	};
	// The sizes cover an empty range, one batch for everything, a batch larger than the range, and
	// uneven splits: 1000 by 7 is 142 full batches and one of 6, and 1001 by 10 leaves a last
	// batch of 1.
	const Case cases[] = {{0, 1}, {1, 1}, {1000, 7}, {1000, 1000}, {1000, 5000}, {1001, 10}};
	for (const int workers : {0, 1, 4})
	{
		JobSystem system(workers);
		for (const Case& c : cases)
		{
			std::vector<std::atomic<int>> visits(c.count);
			JobHandle handle = system.ScheduleParallelFor(
				c.count, c.batchSize, [&](int index) { visits[index].fetch_add(1); }, JobHandle());
			handle.Complete();
			EXPECT_TRUE(handle.IsCompleted());
			int wrong = 0;
			for (const std::atomic<int>& visit : visits)
			{
				// Counts indices that were skipped as well as those visited twice.
				wrong += visit.load() != 1 ? 1 : 0;
			}
			EXPECT_EQ(wrong, 0) << "workers " << workers << ", count " << c.count << ", batch " << c.batchSize;
		}
	}
}

TEST(JobSystem, ResultsDoNotDependOnWorkerCount)
{
	auto run = [](int workers)
	{
		JobSystem system(workers);
		std::vector<std::uint32_t> out(5000);
		system
			.ScheduleParallelFor(
				static_cast<int>(out.size()), 13,
				[&](int index) { out[index] = Mix(static_cast<std::uint32_t>(index) * 2654435761U); }, JobHandle())
			.Complete();
		return out;
	};
	// The run without workers serves as the reference for the threaded ones.
	const std::vector<std::uint32_t> inline_ = run(0);
	EXPECT_EQ(run(1), inline_);
	EXPECT_EQ(run(8), inline_);
}

TEST(JobSystem, DependentJobsRunInDependencyOrder)
{
	JobSystem system(4);
	// No lock is needed, because each job depends on the one before and so no two of them push at
	// the same time.
	std::vector<int> order;
	JobHandle previous;
	for (int step = 0; step < 200; ++step)
	{
		// The new handle replaces the old one, so completing the last handle covers the whole
		// chain.
		previous = system.Schedule([&order, step] { order.push_back(step); }, previous);
	}
	previous.Complete();
	std::vector<int> expected(200);
	std::iota(expected.begin(), expected.end(), 0);
	EXPECT_EQ(order, expected);
}

TEST(JobSystem, CombinedDependenciesWaitForEveryHandle)
{
	for (const int workers : {0, 3})
	{
		JobSystem system(workers);
		std::vector<int> a(300), b(500), c(700);
		auto fill = [&](std::vector<int>& values, int factor)
		{
			// The factor is copied because the job may run after this lambda returns; the vector
			// belongs to the enclosing loop body and lives long enough.
			return system.ScheduleParallelFor(
				static_cast<int>(values.size()), 16, [&values, factor](int index) { values[index] = index * factor; },
				JobHandle());
		};
		// The default handle in the middle must count as finished and not block the others.
		const JobHandle all = JobSystem::CombineDependencies(fill(a, 1), fill(b, 2), JobHandle(), fill(c, 3));
		long long sum = 0;
		system
			.Schedule(
				[&]
				{
					sum = std::accumulate(a.begin(), a.end(), 0LL) + std::accumulate(b.begin(), b.end(), 0LL) +
			              std::accumulate(c.begin(), c.end(), 0LL);
				},
				all)
			.Complete();
		EXPECT_TRUE(all.IsCompleted());
		// Each term is factor * (n - 1) * n / 2: 44850 + 249500 + 733950 = 1028300. A job that
		// started too early would come up short.
		EXPECT_EQ(sum, 299LL * 300 / 2 + 2LL * 499 * 500 / 2 + 3LL * 699 * 700 / 2) << "workers " << workers;
	}
}

TEST(JobSystem, CompleteRunsRemainingBatchesOnTheCallingThread)
{
	JobSystem system(1);
	Gate started;
	Gate release;
	const JobHandle blocker = system.Schedule(
		[&]
		{
			started.Open();
			release.Wait();
		},
		JobHandle());
	// Without this wait the worker might not have taken the blocker yet and could run some of the
	// batches below.
	started.Wait();

	// The only worker is busy, so Complete must run every batch here.
	const std::thread::id mainThread = std::this_thread::get_id();
	std::vector<std::thread::id> ranOn(64);
	system
		.ScheduleParallelFor(
			static_cast<int>(ranOn.size()), 4, [&](int index) { ranOn[index] = std::this_thread::get_id(); },
			JobHandle())
		.Complete();
	for (const std::thread::id& id : ranOn)
	{
		EXPECT_EQ(id, mainThread);
	}
	// The gate must open before the next line, or Complete would wait forever for a job that is
	// itself waiting.
	release.Open();
	// The gates are declared after the system and destroyed before it, so the job using them has
	// to be finished here.
	blocker.Complete();
}

TEST(JobSystem, WorkersPickUpJobsNobodyCompletes)
{
	// Jobs reach workers whether they are still polling after their last job or asleep: a lost wake-up leaves a
	// gate shut and the test hangs.
	JobSystem system(3);
	for (int round = 0; round < 6; ++round)
	{
		// Even rounds schedule straight after the previous one, while workers may still be
		// polling; odd rounds first give them time to fall asleep.
		if (round % 2 == 1)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		std::vector<Gate> ran(4);
		std::vector<JobHandle> handles;
		for (Gate& gate : ran)
		{
			handles.push_back(system.ScheduleParallelFor(
				8, 2,
				[&gate](int index)
				{
					// With 8 indices in batches of 2, index 7 is in the last batch.
					if (index == 7)
					{
						gate.Open();
					}
				},
				JobHandle()));
		}
		for (Gate& gate : ran)
		{
			// Waiting on the gates comes before Complete, which could run the batches on this
			// thread and hide a worker that never woke.
			gate.Wait();
		}
		for (const JobHandle& handle : handles)
		{
			handle.Complete();
		}
	}
}

TEST(JobSystem, InlineModeRunsJobsWhenScheduled)
{
	JobSystem system(0);
	int ran = 0;
	const JobHandle first = system.Schedule([&] { ++ran; }, JobHandle());
	EXPECT_EQ(ran, 1);
	EXPECT_TRUE(first.IsCompleted());
	const JobHandle second = system.Schedule([&] { ran *= 10; }, first);
	// The jobs ran in order, 0 + 1 and then 1 * 10; Complete was never called.
	EXPECT_EQ(ran, 10);
	EXPECT_TRUE(second.IsCompleted());
}

TEST(JobSystem, CompleteRethrowsTheJobsOwnException)
{
	for (const int workers : {0, 2})
	{
		JobSystem system(workers);
		std::vector<std::atomic<int>> visits(100);
		const JobHandle failing = system.ScheduleParallelFor(
			static_cast<int>(visits.size()), 10,
			[&](int index)
			{
				// Counted before the throw, so the failing index still registers as visited.
				visits[index].fetch_add(1);
				if (index == 42)
				{
					throw std::runtime_error("bad index");
				}
			},
			JobHandle());
		bool dependentRan = false;
		const JobHandle dependent = system.Schedule([&] { dependentRan = true; }, failing);

		// A failed dependency counts as finished: the dependent job runs, and its handle does not
		// pass on the error.
		EXPECT_NO_THROW(dependent.Complete());
		EXPECT_TRUE(dependentRan);
		EXPECT_THROW(failing.Complete(), std::runtime_error);
		EXPECT_THROW(failing.Complete(), std::runtime_error) << "the error stays with the handle";
		int missed = 0;
		for (const std::atomic<int>& visit : visits)
		{
			missed += visit.load() != 1 ? 1 : 0;
		}
		EXPECT_EQ(missed, 0) << "other batches still run, workers " << workers;
	}
}

TEST(JobSystem, RefusesInvalidArguments)
{
	EXPECT_THROW(JobSystem(-1), std::invalid_argument);
	JobSystem system(1);
	auto body = [](int) {};
	EXPECT_THROW(system.ScheduleParallelFor(-1, 1, body, JobHandle()), std::invalid_argument);
	// A batch needs at least one index, whereas a count of 0 is accepted as an empty range.
	EXPECT_THROW(system.ScheduleParallelFor(10, 0, body, JobHandle()), std::invalid_argument);
	EXPECT_THROW(system.Schedule(nullptr, JobHandle()), std::invalid_argument);
}

TEST(JobSystem, DefaultHandleIsAlreadyComplete)
{
	const JobHandle none;
	EXPECT_FALSE(none.IsValid());
	// Invalid yet complete, which is why a default handle can be passed wherever a job has no
	// dependency.
	EXPECT_TRUE(none.IsCompleted());
	EXPECT_NO_THROW(none.Complete());
	EXPECT_TRUE(JobSystem::CombineDependencies(none, none).IsCompleted());
}

TEST(JobSystem, DestructionWaitsForJobsNobodyCompleted)
{
	// Declared outside the block so that it outlives the system, whose destructor may still be
	// running jobs that write to it.
	std::vector<int> values(2000);
	{
		JobSystem system(3);
		const JobHandle fill = system.ScheduleParallelFor(
			static_cast<int>(values.size()), 50, [&](int index) { values[index] = index + 1; }, JobHandle());
		// The handle is dropped, so only the destructor can wait for this job. It must also keep
		// the dependency, or the fill could write 1 over the -1.
		system.Schedule([&] { values[0] = -1; }, fill);
	}
	EXPECT_EQ(values[0], -1);
	EXPECT_EQ(values[1999], 2000);
}

} // namespace
