/*
 * Runs one piece of work at a time on a thread that each start replaces. The thread and the queued
 * result callbacks co-own a small block of atomics, so they can compare generations without
 * touching the worker object, which may be gone by then.
 */
#include "platform/jobs/BackgroundWorker.h"

#include "platform/core/Log.h"
#include "platform/jobs/MainThread.h"

#include <stdexcept>

namespace platform::jobs
{

BackgroundWorker::BackgroundWorker() : shared(std::make_shared<Shared>()) {}

BackgroundWorker::~BackgroundWorker()
{
	Cancel();
	Join();
}

std::uint64_t BackgroundWorker::Start(Work work)
{
	if (!work)
	{
		throw std::invalid_argument("BackgroundWorker::Start: empty work");
	}
	// Without the stop request first, Join would wait for the old work to end by itself.
	Cancel();
	Join();
	// Counting up before use makes the first generation 1, so the 0 that Cancel stores matches no
	// work.
	const std::uint64_t generation = ++lastGeneration;
	shared->current = generation;
	shared->isRunning = true;
	thread = std::jthread(
		[state = shared, run = std::move(work), generation](std::stop_token stop)
		{
			try
			{
				run(stop, generation);
			}
			catch (const std::exception& exception)
			{
				core::Log::Exception(exception, "BackgroundWorker");
			}
			state->isRunning = false;
		});
	return generation;
}

void BackgroundWorker::Cancel()
{
	shared->current = 0;
	thread.request_stop();
}

void BackgroundWorker::Join()
{
	if (thread.joinable())
	{
		thread.join();
	}
}

bool BackgroundWorker::IsRunning() const
{
	return shared->isRunning;
}

bool BackgroundWorker::IsCurrent(std::uint64_t generation) const
{
	return generation != 0 && shared->current == generation;
}

std::function<bool(std::uint64_t)> BackgroundWorker::CurrentGenerationCheck() const
{
	return [state = shared](std::uint64_t generation) { return generation != 0 && state->current == generation; };
}

bool BackgroundWorker::PostResult(std::uint64_t generation, std::function<void()> onMain) const
{
	if (!onMain)
	{
		return false;
	}
	return PostToMainThread(
		[state = shared, generation, call = std::move(onMain)]
		{
			// Checked when the call runs, not when it is posted, because a cancel or restart may
			// happen in between.
			if (generation != 0 && state->current == generation)
			{
				call();
			}
		});
}

} // namespace platform::jobs
