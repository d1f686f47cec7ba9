#pragma once

#include "platform/jobs/JobHandle.h"

#include <array>
#include <functional>
#include <memory>
#include <span>

namespace platform::jobs
{

namespace internal
{
class Scheduler;
}

/// Work of one job. Runs on a worker thread (or inline); never touches scene objects, components or UI.
using JobFunction = std::function<void()>;
/// Body of a parallel-for: called once for every index in [0, count), from any thread and in no defined order, so
/// it must write only to its own index's slot.
using ParallelForFunction = std::function<void(int index)>;

/// Schedules jobs and parallel-fors on a small pool of worker threads. Results never depend on the worker count: with
/// no worker threads every job runs inline on the scheduling thread as soon as its dependency is done. Scheduling and
/// completing are main-thread operations. A worker out of work, and a thread completing a job whose last batches
/// run elsewhere, poll for a fraction of a millisecond before they sleep, so the jobs of one frame pass from thread
/// to thread without wake-ups.
class JobSystem
{
public:
	/// workerThreads: threads besides the main thread, which helps in Complete(). [Limit: >= 0; 0 = inline mode]
	explicit JobSystem(int workerThreads);
	/// Waits for every job of this system, completed or not by its handle.
	~JobSystem();
	JobSystem(const JobSystem&) = delete;
	JobSystem& operator=(const JobSystem&) = delete;

	int WorkerThreads() const;
	bool IsInline() const { return WorkerThreads() == 0; }

	/// Runs job once dependsOn is complete (pass JobHandle() for no dependency).
	JobHandle Schedule(JobFunction job, const JobHandle& dependsOn);
	/// Calls body for every index in [0, count), batchSize consecutive indices per task, once dependsOn is
	/// complete. count 0 gives a job that completes at once. [Limit: count >= 0, batchSize >= 1]
	JobHandle ScheduleParallelFor(int count, int batchSize, ParallelForFunction body, const JobHandle& dependsOn);

	/// A handle that completes when every handle in handles has completed; invalid handles are ignored.
	static JobHandle CombineDependencies(std::span<const JobHandle> handles);
	/// CombineDependencies over a fixed list of handles.
	template <class... Handles>
	static JobHandle CombineDependencies(const JobHandle& first, const Handles&... rest)
	{
		const std::array<JobHandle, 1 + sizeof...(Handles)> all{first, rest...};
		return CombineDependencies(std::span<const JobHandle>(all));
	}

	/// The process-wide system, created on first use with one worker per hardware thread but one (the main
	/// thread is the last one).
	static JobSystem& Default();
	/// Replaces the process-wide system (waiting for the old one's jobs), for `--jobs=N` and tests that force
	/// inline mode. [Limit: workerThreads >= 0]
	static void SetDefaultWorkerThreads(int workerThreads);

private:
	std::unique_ptr<internal::Scheduler> scheduler;
};

} // namespace platform::jobs
