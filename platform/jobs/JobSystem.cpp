/*
 * Turns scheduled work into batches that a pool of threads claims. Scheduling builds a job state
 * that starts with one hold, registers its dependency, then drops the hold; whichever thread drops
 * the last hold launches the job. A launch queues the same state once per helper, and each helper
 * claims batches until none is left. Unfinished jobs and running helpers are counted under the
 * scheduler's mutex, so that destruction can wait until no thread needs the scheduler.
 */
#include "platform/jobs/JobSystem.h"

#include "platform/jobs/internal/JobState.h"
#include "platform/jobs/internal/SpinWait.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform::jobs
{

namespace internal
{

namespace
{

constexpr double WorkerSpinSeconds = 200e-6;

} // namespace

class Scheduler
{
public:
	explicit Scheduler(int threads) : workerThreads(threads)
	{
		workers.reserve(static_cast<std::size_t>(workerThreads));
		for (int worker = 0; worker < workerThreads; ++worker)
		{
			workers.emplace_back([this] { WorkerLoop(); });
		}
	}

	~Scheduler()
	{
		std::unique_lock lock(mutex);
		// Both counts must reach zero: a job can finish while a helper that found no batch left is
		// still queued or returning.
		idle.wait(lock, [&] { return unfinishedJobs == 0 && runningHelpers == 0; });
		isStopping = true;
		stopping.store(true, std::memory_order_release);
		workAvailable.notify_all();
		lock.unlock();
		for (std::thread& worker : workers)
		{
			worker.join();
		}
	}

	int WorkerThreads() const { return workerThreads; }

	void AddJob()
	{
		std::lock_guard lock(mutex);
		++unfinishedJobs;
	}

	void JobFinished()
	{
		std::lock_guard lock(mutex);
		--unfinishedJobs;
		idle.notify_all();
	}

	void Launch(const std::shared_ptr<JobState>& state)
	{
		// With no workers the job runs right here. Its last batch finishes it, which may launch
		// dependents from inside this loop.
		if (workerThreads == 0)
		{
			while (RunOneBatch(state))
			{
			}
			MarkLaunched(state);
			return;
		}
		// One helper per worker at most: each helper keeps claiming batches until none is left. Workers still
		// spinning after their last helper pick the new ones up without a wake-up.
		const int helpers = std::min(state->batchCount, workerThreads);
		int wakeUps = 0;
		{
			std::lock_guard lock(mutex);
			// Helpers count from the moment they are queued, under the same lock as the queue, so
			// the destructor also waits for those no worker has picked up.
			runningHelpers += helpers;
			for (int helper = 0; helper < helpers; ++helper)
			{
				readyHelpers.push_back(state);
			}
			readyCount.store(static_cast<int>(readyHelpers.size()), std::memory_order_release);
			// Only sleeping workers need a signal: 4 helpers with 1 worker asleep give one
			// wake-up, while spinning workers notice readyCount.
			wakeUps = std::min(helpers, sleepingWorkers);
		}
		for (int wakeUp = 0; wakeUp < wakeUps; ++wakeUp)
		{
			workAvailable.notify_one();
		}
		MarkLaunched(state);
	}

private:
	void WorkerLoop()
	{
		std::unique_lock lock(mutex);
		while (true)
		{
			if (readyHelpers.empty() && !isStopping)
			{
				// Spinning with the lock held would block Launch from queuing anything. As the
				// queue can change meanwhile, it is tested again after relocking.
				lock.unlock();
				SpinForWork();
				lock.lock();
			}
			if (readyHelpers.empty() && !isStopping)
			{
				++sleepingWorkers;
				workAvailable.wait(lock, [&] { return isStopping || !readyHelpers.empty(); });
				--sleepingWorkers;
			}
			// An empty queue at this point means the scheduler is stopping; helpers still queued
			// are run before a worker exits.
			if (readyHelpers.empty())
			{
				return;
			}
			std::shared_ptr<JobState> state = std::move(readyHelpers.front());
			readyHelpers.pop_front();
			readyCount.store(static_cast<int>(readyHelpers.size()), std::memory_order_release);
			lock.unlock();
			while (RunOneBatch(state))
			{
			}
			// Drops the reference before relocking, since it may be the last one and would then
			// destroy the job state.
			state.reset();
			lock.lock();
			--runningHelpers;
			idle.notify_all();
		}
	}

	/// Polls for new helpers a short while before the worker goes to sleep: jobs of one frame usually follow each
	/// other closely, and a sleeping worker costs a wake-up for each of them.
	void SpinForWork() const
	{
		SpinUntil(
			[this]
			{ return readyCount.load(std::memory_order_acquire) > 0 || stopping.load(std::memory_order_acquire); },
			WorkerSpinSeconds);
	}

	const int workerThreads;
	std::vector<std::thread> workers;
	std::mutex mutex;
	std::condition_variable workAvailable;
	std::condition_variable idle;
	// Guarded by mutex:
	std::deque<std::shared_ptr<JobState>> readyHelpers;
	// Raised when a job is scheduled, not when it launches, so jobs waiting for a dependency count
	// too.
	int unfinishedJobs = 0;
	int runningHelpers = 0;
	int sleepingWorkers = 0;
	bool isStopping = false;
	// Mirrors of readyHelpers.size() and isStopping, read while spinning without the lock.
	std::atomic<int> readyCount = 0;
	std::atomic<bool> stopping = false;
};

void Launch(Scheduler* scheduler, const std::shared_ptr<JobState>& state)
{
	scheduler->Launch(state);
}

void NotifyFinished(Scheduler* scheduler)
{
	scheduler->JobFinished();
}

} // namespace internal

namespace
{

std::unique_ptr<JobSystem>& DefaultSystem()
{
	static std::unique_ptr<JobSystem> system;
	return system;
}

} // namespace

JobSystem::JobSystem(int workerThreads)
{
	if (workerThreads < 0)
	{
		throw std::invalid_argument("JobSystem: worker thread count must be >= 0, got " +
		                            std::to_string(workerThreads));
	}
	scheduler = std::make_unique<internal::Scheduler>(workerThreads);
}

JobSystem::~JobSystem() = default;

int JobSystem::WorkerThreads() const
{
	return scheduler->WorkerThreads();
}

JobHandle JobSystem::Schedule(JobFunction job, const JobHandle& dependsOn)
{
	if (!job)
	{
		throw std::invalid_argument("Schedule: empty job");
	}
	// A single job is a parallel-for with one index in one batch, so both share the same launch
	// and completion path.
	return ScheduleParallelFor(
		1, 1, [work = std::move(job)](int) { work(); }, dependsOn);
}

JobHandle JobSystem::ScheduleParallelFor(int count, int batchSize, ParallelForFunction body, const JobHandle& dependsOn)
{
	if (count < 0 || batchSize < 1)
	{
		throw std::invalid_argument("ScheduleParallelFor: needs count >= 0 and batchSize >= 1, got " +
		                            std::to_string(count) + " and " + std::to_string(batchSize));
	}
	if (!body)
	{
		throw std::invalid_argument("ScheduleParallelFor: empty body");
	}
	auto state = std::make_shared<internal::JobState>();
	state->scheduler = scheduler.get();
	state->body = std::move(body);
	state->count = count;
	state->batchSize = batchSize;
	// Rounds up without adding to count, which could overflow: 10 indices in batches of 4 give 2 +
	// 1 = 3 batches, and 8 give 2.
	state->batchCount = count / batchSize + (count % batchSize != 0 ? 1 : 0);
	// Must come before the hold is released, because the job may finish inside that call and lower
	// the count again.
	scheduler->AddJob();
	if (dependsOn.state != nullptr)
	{
		internal::AddDependency(state, dependsOn.state);
	}
	internal::ReleaseSchedulingHold(state);
	return JobHandle(std::move(state));
}

JobHandle JobSystem::CombineDependencies(std::span<const JobHandle> handles)
{
	// Has no scheduler and zero batches, so it finishes as soon as the last dependency does, or on
	// release when there is none, and is not counted as an unfinished job.
	auto state = std::make_shared<internal::JobState>();
	for (const JobHandle& handle : handles)
	{
		if (handle.state != nullptr)
		{
			internal::AddDependency(state, handle.state);
		}
	}
	internal::ReleaseSchedulingHold(state);
	return JobHandle(std::move(state));
}

JobSystem& JobSystem::Default()
{
	std::unique_ptr<JobSystem>& system = DefaultSystem();
	if (system == nullptr)
	{
		// The standard lets this return 0 when the number is unknown; the clamp then gives inline
		// mode, while 8 hardware threads give 7 workers.
		const int hardwareThreads = static_cast<int>(std::thread::hardware_concurrency());
		system = std::make_unique<JobSystem>(std::max(0, hardwareThreads - 1));
	}
	return *system;
}

void JobSystem::SetDefaultWorkerThreads(int workerThreads)
{
	std::unique_ptr<JobSystem>& system = DefaultSystem();
	// Destroys the old system first, so its jobs end before new threads start. If the constructor
	// then throws on a negative count, the pointer stays null and Default() creates a system
	// again.
	system.reset();
	system = std::make_unique<JobSystem>(workerThreads);
}

} // namespace platform::jobs
