/*
 * Manages ownership of unstarted coroutine frames and records what a suspended routine waits for.
 * Each await_suspend fills the Wait in the routine's promise and returns void, which hands control
 * back to whoever resumed it. Waits that use the frame, time or end of frame need the promise's
 * Scheduler set beforehand.
 */
#include "platform/core/Routine.h"

#include "platform/core/Clock.h"
#include "platform/core/internal/RoutineScheduler.h"

namespace platform::core
{

Routine& Routine::operator=(Routine&& other) noexcept
{
	// Without this test, self-assignment would destroy the frame it is meant to keep.
	if (this != &other)
	{
		if (coroutine)
		{
			coroutine.destroy();
		}
		// Emptying other leaves one owner, so the frame is destroyed once.
		coroutine = std::exchange(other.coroutine, {});
	}
	return *this;
}

Routine::~Routine()
{
	if (coroutine)
	{
		coroutine.destroy(); // never started: discarded without running
	}
}

void WaitFrame::await_suspend(Routine::Coroutine routine) const
{
	Routine::promise_type& promise = routine.promise();
	promise.Wait.Kind = internal::WaitKind::NextFrame;
	promise.Wait.Value = promise.Scheduler->WaitFrameStamp();
}

void WaitSeconds::await_suspend(Routine::Coroutine routine) const
{
	Routine::promise_type& promise = routine.promise();
	promise.Wait.Kind = internal::WaitKind::ScaledTime;
	// Stores an absolute target, not a remaining time: at 2000000000 ns, waiting 0.5 seconds gives
	// 2500000000.
	promise.Wait.Value = promise.Scheduler->GameTimeNanoseconds() + DelayToNanoseconds(Seconds);
}

void WaitRealSeconds::await_suspend(Routine::Coroutine routine) const
{
	Routine::promise_type& promise = routine.promise();
	promise.Wait.Kind = internal::WaitKind::RealTime;
	promise.Wait.Value = promise.Scheduler->UnscaledTimeNanoseconds() + DelayToNanoseconds(Seconds);
}

void WaitEndOfFrame::await_suspend(Routine::Coroutine routine) const
{
	Routine::promise_type& promise = routine.promise();
	promise.Wait.Kind = internal::WaitKind::EndOfFrame;
	promise.Scheduler->NoteEndOfFrameWait();
}

void WaitRoutine::await_suspend(Routine::Coroutine waiting) const
{
	Routine::promise_type& promise = waiting.promise();
	promise.Wait.Kind = internal::WaitKind::Routine;
	// Keeps the id instead of a pointer to the frame, so the target may end first.
	promise.Wait.Value = static_cast<std::int64_t>(Target.Id());
}

void WaitOperation::await_suspend(Routine::Coroutine routine) const
{
	Routine::promise_type& promise = routine.promise();
	promise.Wait.Kind = internal::WaitKind::Operation;
	// The shared copy keeps the operation alive during the wait.
	promise.Wait.Operation = Operation;
}

} // namespace platform::core
