/*
 * Drives coroutine routines from their first step to their end. Start takes over a coroutine
 * frame, appends an entry with a rising id and runs it up to its first suspension; ResumeReady and
 * ResumeEndOfFrame later resume entries by what their promise waits for. A routine that finishes,
 * is stopped or whose wait test throws goes through End, which leaves a null Frame in the list
 * until Compact erases it. The passes and resuming counters hold that erasure back, so indices
 * stay valid while routine code runs.
 */
#include "platform/core/internal/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/internal/CallbackGuard.h"
#include "platform/core/internal/TimeState.h"

#include <algorithm>
#include <utility>

namespace platform::core::internal
{
namespace
{

template <typename Entries>
auto* FindEntry(Entries& entries, std::uint64_t id)
{
	// Works because ids only rise and erasing keeps the order. An entry that is still listed but
	// has a null Frame counts as not found.
	const auto found = std::lower_bound(entries.begin(), entries.end(), id,
	                                    [](const auto& entry, std::uint64_t value) { return entry.Id < value; });
	return found != entries.end() && found->Id == id && found->Frame ? &*found : nullptr;
}

} // namespace

RoutineScheduler::RoutineScheduler(Engine& owningEngine) : engine(owningEngine) {}

RoutineScheduler::~RoutineScheduler()
{
	for (Entry& entry : entries)
	{
		if (entry.Frame)
		{
			std::exchange(entry.Frame, {}).destroy();
		}
	}
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine)
{
	// The frame is owned here from now on, so a refused start has to destroy it.
	Routine::Coroutine coroutine = routine.Release();
	if (!coroutine)
	{
		return {};
	}
	SceneObject& object = owner.Object();
	if (owner.destroyed || !object.ActiveInHierarchy())
	{
		Log::Error("A routine of " + DescribeComponent(owner) +
		           " could not be started because the object is inactive or destroyed");
		coroutine.destroy();
		return {};
	}
	const std::uint64_t id = ++lastId;
	Routine::promise_type& promise = coroutine.promise();
	promise.Scheduler = this;
	promise.Id = id;
	entries.push_back(Entry{id, coroutine, owner.Id(), object.Id()});
	++object.runningRoutines;
	++running;
	// Runs the first stretch inside this call, so the returned handle may belong to a routine that
	// has already ended. The counts are raised before it because End lowers them.
	Resume(entries.size() - 1);
	return RoutineHandle(id);
}

bool RoutineScheduler::Stop(RoutineHandle routine, const Component* owner)
{
	Entry* entry = Find(routine.Id());
	if (entry == nullptr || (owner != nullptr && entry->Owner != owner->Id()))
	{
		return false;
	}
	Routine::promise_type& promise = entry->Frame.promise();
	if (promise.Running)
	{
		promise.StopRequested = true; // cannot free a frame that is executing; it ends at its next suspension
	}
	else
	{
		End(*entry);
	}
	return true;
}

void RoutineScheduler::StopAllOf(const Component& owner)
{
	if (owner.owner == nullptr || owner.owner->runningRoutines == 0)
	{
		return;
	}
	const ObjectId ownerId = owner.Id();
	// Indexed, with the size read again each time: freeing a frame runs destructors, which may
	// start routines and move the list.
	for (std::size_t i = 0; i < entries.size(); ++i)
	{
		if (entries[i].Frame && entries[i].Owner == ownerId)
		{
			Stop(RoutineHandle(entries[i].Id), nullptr);
		}
	}
}

void RoutineScheduler::StopAllOn(const SceneObject& object)
{
	if (object.runningRoutines == 0)
	{
		return;
	}
	const ObjectId objectId = object.Id();
	for (std::size_t i = 0; i < entries.size(); ++i)
	{
		if (entries[i].Frame && entries[i].Object == objectId)
		{
			Stop(RoutineHandle(entries[i].Id), nullptr);
		}
	}
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const
{
	return Find(id) != nullptr;
}

std::size_t RoutineScheduler::RunningCount() const
{
	return running;
}

void RoutineScheduler::ResumeReady()
{
	++passes;
	const std::size_t count = entries.size();
	for (std::size_t i = 0; i < count; ++i)
	{
		if (!entries[i].Frame)
		{
			continue;
		}
		bool ready = false;
		try
		{
			ready = IsReady(entries[i].Frame.promise());
		}
		catch (...)
		{
			// Stored in the promise, where End looks for an exception to report. Only this routine
			// ends; the pass goes on with the next entry.
			entries[i].Frame.promise().Exception = std::current_exception();
			End(entries[i]);
			continue;
		}
		if (ready)
		{
			Resume(i);
		}
	}
	--passes;
	Compact();
}

void RoutineScheduler::ResumeEndOfFrame()
{
	if (endOfFrameWaiters == 0)
	{
		return;
	}
	++passes;
	const std::size_t count = entries.size();
	for (std::size_t i = 0; i < count; ++i)
	{
		if (entries[i].Frame && entries[i].Frame.promise().Wait.Kind == WaitKind::EndOfFrame)
		{
			Resume(i);
		}
	}
	--passes;
	Compact();
}

std::int64_t RoutineScheduler::WaitFrameStamp() const
{
	// Once a frame has ended, the counter already names the coming one. After frame 7 it reads 8,
	// so the stamp is 7 and a one-frame wait is over in frame 8, not 9.
	return engine.InFrame() ? FrameIndex() : FrameIndex() - 1;
}

std::int64_t RoutineScheduler::FrameIndex() const
{
	return engine.Clocks().FrameCount();
}

std::int64_t RoutineScheduler::GameTimeNanoseconds() const
{
	return engine.Clocks().GameTimeNanoseconds();
}

std::int64_t RoutineScheduler::UnscaledTimeNanoseconds() const
{
	return engine.Clocks().UnscaledTimeNanoseconds();
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id)
{
	return FindEntry(entries, id);
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const
{
	return FindEntry(entries, id);
}

bool RoutineScheduler::IsReady(const Routine::promise_type& promise) const
{
	const RoutineWait& wait = promise.Wait;
	switch (wait.Kind)
	{
		case WaitKind::None:
			return true;
		case WaitKind::NextFrame:
			return FrameIndex() > wait.Value;
		case WaitKind::ScaledTime:
			return GameTimeNanoseconds() >= wait.Value;
		case WaitKind::RealTime:
			return UnscaledTimeNanoseconds() >= wait.Value;
		case WaitKind::Predicate:
			return wait.Test(wait.Predicate);
		case WaitKind::Routine:
			// An ended routine counts as not running at once, before compaction. If routine 5
			// waits for 3 and 3 ends in this pass, 5 goes on in the same pass; if 3 waits for 5,
			// it goes on in the next one.
			return !IsRunning(static_cast<std::uint64_t>(wait.Value));
		case WaitKind::Operation:
			return wait.Operation == nullptr || wait.Operation->IsDone();
		case WaitKind::EndOfFrame:
			return false;
	}
	return false;
}

void RoutineScheduler::Resume(std::size_t index)
{
	// A copy of the handle, since entries may be reallocated while the coroutine runs.
	const Routine::Coroutine coroutine = entries[index].Frame;
	Routine::promise_type& promise = coroutine.promise();
	if (promise.Wait.Kind == WaitKind::EndOfFrame)
	{
		--endOfFrameWaiters;
	}
	else if (promise.Wait.Kind == WaitKind::Operation)
	{
		promise.Wait.Operation.reset();
	}
	// Cleared before resuming, so that a routine that then finishes does not lower
	// endOfFrameWaiters a second time in End.
	promise.Wait.Kind = WaitKind::None;
	promise.Running = true;
	++resuming;
	coroutine.resume(); // may start routines (the list grows; indices stay) or request its own stop
	--resuming;
	promise.Running = false;
	if (coroutine.done() || promise.StopRequested)
	{
		End(entries[index]);
	}
}

void RoutineScheduler::End(Entry& entry)
{
	// Emptied before any destructor runs: one that tries to stop this same routine finds no entry
	// and cannot free the frame twice.
	const Routine::Coroutine coroutine = std::exchange(entry.Frame, {});
	const ObjectId owner = entry.Owner;
	if (auto* object = static_cast<SceneObject*>(EngineObject::Resolve(entry.Object)))
	{
		--object->runningRoutines;
	}
	--running;
	++ended;
	Routine::promise_type& promise = coroutine.promise();
	if (promise.Wait.Kind == WaitKind::EndOfFrame)
	{
		--endOfFrameWaiters;
	}
	// Reported before the frame is destroyed, because the promise holding the exception lives
	// inside it.
	if (promise.Exception)
	{
		const auto* component = static_cast<const Component*>(EngineObject::Resolve(owner));
		const std::string source =
			component != nullptr ? "Routine of " + DescribeComponent(*component) : std::string("Routine");
		ReportException(source, promise.Exception);
	}
	coroutine.destroy(); // runs the destructors of the routine's locals; entry may be stale after this
}

void RoutineScheduler::Compact()
{
	if (passes > 0 || resuming > 0 || ended == 0)
	{
		return;
	}
	std::erase_if(entries, [](const Entry& entry) { return !entry.Frame; });
	ended = 0;
}

} // namespace platform::core::internal
