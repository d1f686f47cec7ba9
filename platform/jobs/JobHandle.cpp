/*
 * Waits on and queries a job through its shared state.
 */
#include "platform/jobs/JobHandle.h"

#include "platform/jobs/internal/JobState.h"

namespace platform::jobs
{

void JobHandle::Complete() const
{
	if (state == nullptr)
	{
		return;
	}
	internal::CompleteJob(state);
	std::exception_ptr error;
	{
		// Copies the pointer under the lock but rethrows outside it; the stored one remains for
		// later calls.
		std::lock_guard lock(state->mutex);
		error = state->error;
	}
	if (error)
	{
		std::rethrow_exception(error);
	}
}

bool JobHandle::IsCompleted() const
{
	if (state == nullptr)
	{
		return true;
	}
	std::lock_guard lock(state->mutex);
	return state->isDone;
}

} // namespace platform::jobs
