#include "platform/jobs/internal/JobState.h"

#include "platform/jobs/internal/SpinWait.h"

#include <algorithm>

namespace platform::jobs::internal
{

namespace
{

/// How long a completing thread spins for batches still running on workers before it blocks: the last batches of
/// a small job end within microseconds, far sooner than a sleeping thread is woken.
constexpr double CompleteSpinSeconds = 50e-6;

void Finish(const std::shared_ptr<JobState>& state)
{
	std::vector<std::shared_ptr<JobState>> dependents;
	{
		std::lock_guard lock(state->mutex);
		state->isDone = true;
		state->finished.store(true, std::memory_order_release);
		dependents.swap(state->dependents);
		state->dependencies.clear();
		// Releases what the work captured; no batch is running any more.
		state->body = nullptr;
		state->doneSignal.notify_all();
	}
	Scheduler* scheduler = state->scheduler;
	for (const std::shared_ptr<JobState>& dependent : dependents)
	{
		ReleaseSchedulingHold(dependent);
	}
	if (scheduler != nullptr)
	{
		NotifyFinished(scheduler);
	}
}

} // namespace

void AddDependency(const std::shared_ptr<JobState>& state, const std::shared_ptr<JobState>& dependency)
{
	std::lock_guard lock(dependency->mutex);
	if (dependency->isDone)
	{
		return;
	}
	state->unresolved.fetch_add(1);
	dependency->dependents.push_back(state);
	std::lock_guard ownLock(state->mutex);
	state->dependencies.push_back(dependency);
}

void ReleaseSchedulingHold(const std::shared_ptr<JobState>& state)
{
	if (state->unresolved.fetch_sub(1) != 1)
	{
		return;
	}
	if (state->batchCount == 0)
	{
		Finish(state);
		return;
	}
	Launch(state->scheduler, state);
}

bool RunOneBatch(const std::shared_ptr<JobState>& state)
{
	const int batch = state->nextBatch.fetch_add(1);
	if (batch >= state->batchCount)
	{
		return false;
	}
	const int begin = batch * state->batchSize;
	const int end = std::min(state->count, begin + state->batchSize);
	for (int index = begin; index < end; ++index)
	{
		// A throwing index loses only its own result; the first exception is kept for Complete().
		try
		{
			state->body(index);
		}
		catch (...)
		{
			std::lock_guard lock(state->mutex);
			if (!state->error)
			{
				state->error = std::current_exception();
			}
		}
	}
	if (state->finishedBatches.fetch_add(1) + 1 == state->batchCount)
	{
		Finish(state);
	}
	return true;
}

void CompleteJob(const std::shared_ptr<JobState>& state)
{
	std::vector<std::shared_ptr<JobState>> dependencies;
	{
		std::lock_guard lock(state->mutex);
		dependencies = state->dependencies;
	}
	for (const std::shared_ptr<JobState>& dependency : dependencies)
	{
		CompleteJob(dependency);
	}
	{
		std::unique_lock lock(state->mutex);
		state->doneSignal.wait(lock, [&] { return state->isLaunched || state->isDone; });
	}
	while (RunOneBatch(state))
	{
	}
	SpinUntil([&state] { return state->finished.load(std::memory_order_acquire); }, CompleteSpinSeconds);
	std::unique_lock lock(state->mutex);
	state->doneSignal.wait(lock, [&] { return state->isDone; });
}

void MarkLaunched(const std::shared_ptr<JobState>& state)
{
	std::lock_guard lock(state->mutex);
	state->isLaunched = true;
	state->doneSignal.notify_all();
}

} // namespace platform::jobs::internal
