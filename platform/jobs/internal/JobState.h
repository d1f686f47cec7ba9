#pragma once

#include "platform/jobs/JobSystem.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::jobs::internal
{

class Scheduler;

/// Shared state of one job: its batches are claimed by an atomic counter, so workers and a completing main thread
/// can run them side by side and each batch runs exactly once.
struct JobState
{
	/// Launches the job once ready; null for jobs without work (combined dependencies).
	Scheduler* scheduler = nullptr;
	ParallelForFunction body;
	int count = 0;
	int batchSize = 1;
	int batchCount = 0;

	std::atomic<int> nextBatch = 0;
	std::atomic<int> finishedBatches = 0;
	/// Dependencies not yet done, plus one held by the scheduling call until it has registered them all.
	std::atomic<int> unresolved = 1;
	/// Mirror of isDone, read without the lock by a completing thread that spins.
	std::atomic<bool> finished = false;

	std::mutex mutex;
	std::condition_variable doneSignal;
	// Guarded by mutex:
	bool isDone = false;
	/// Set once the launch has handed out the helper tasks; only then may a completing thread help, so that the
	/// scheduler is never touched after its last job finished.
	bool isLaunched = false;
	std::exception_ptr error;
	std::vector<std::shared_ptr<JobState>> dependencies;
	std::vector<std::shared_ptr<JobState>> dependents;
};

/// Makes state wait for dependency (when that is still running); call before ReleaseSchedulingHold.
void AddDependency(const std::shared_ptr<JobState>& state, const std::shared_ptr<JobState>& dependency);
/// Drops the hold of the scheduling call; launches the job when no dependency is left.
void ReleaseSchedulingHold(const std::shared_ptr<JobState>& state);
/// Claims and runs one batch of state; false when no batch is left to claim.
bool RunOneBatch(const std::shared_ptr<JobState>& state);
/// Completes the dependencies of state, helps with its batches and waits until it is done.
void CompleteJob(const std::shared_ptr<JobState>& state);

/// Starts a job whose dependencies are done: inline, or by handing helper tasks to the workers; then sets
/// isLaunched. Defined with the scheduler.
void Launch(Scheduler* scheduler, const std::shared_ptr<JobState>& state);
/// Sets isLaunched and wakes a thread waiting to help.
void MarkLaunched(const std::shared_ptr<JobState>& state);
/// Tells the scheduler that one of its jobs has finished.
void NotifyFinished(Scheduler* scheduler);

} // namespace platform::jobs::internal
