/*
 * Forwards calls to the core main-thread queue and returns its answer.
 */
#include "platform/jobs/MainThread.h"

#include "platform/core/MainThreadQueue.h"

namespace platform::jobs
{

bool PostToMainThread(std::function<void()> call)
{
	return core::MainThreadQueue::Post(std::move(call));
}

} // namespace platform::jobs
