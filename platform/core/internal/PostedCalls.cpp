/*
 * Hands calls from any thread to the main thread through the current queue. PostToCurrent appends
 * under the process-wide lock, and RunPosted takes the whole batch and runs it. The destructor
 * withdraws the queue under the same lock, so a post sees either a live queue or none.
 */
#include "platform/core/internal/PostedCalls.h"

#include "platform/core/MainThreadQueue.h"
#include "platform/core/internal/CallbackGuard.h"

#include <mutex>
#include <utility>

namespace platform::core
{
namespace internal
{
namespace
{

std::mutex& PostLock()
{
	static std::mutex lock;
	return lock;
}

PostedCalls* currentQueue = nullptr; // guarded by PostLock()

} // namespace

PostedCalls::~PostedCalls()
{
	const std::lock_guard guard(PostLock());
	if (currentQueue == this)
	{
		currentQueue = nullptr;
	}
}

void PostedCalls::SetCurrent(PostedCalls* queue)
{
	const std::lock_guard guard(PostLock());
	currentQueue = queue;
}

bool PostedCalls::PostToCurrent(std::function<void()> call)
{
	if (!call)
	{
		return false;
	}
	const std::lock_guard guard(PostLock());
	if (currentQueue == nullptr)
	{
		return false;
	}
	currentQueue->posted.push_back(std::move(call));
	return true;
}

void PostedCalls::RunPosted()
{
	{
		const std::lock_guard guard(PostLock());
		if (posted.empty())
		{
			return;
		}
		// Swapped out so the calls run without the lock: a call that posts again would otherwise
		// deadlock on this non-recursive mutex.
		running.swap(posted);
	}
	for (std::function<void()>& call : running)
	{
		GuardedCall("main-thread call", call);
	}
	running.clear();
}

} // namespace internal

bool MainThreadQueue::Post(std::function<void()> call)
{
	return internal::PostedCalls::PostToCurrent(std::move(call));
}

} // namespace platform::core
