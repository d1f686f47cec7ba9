#pragma once

#include "platform/core/EngineObject.h"
#include "platform/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::core
{
class Component;
class Engine;
} // namespace platform::core

namespace platform::core::internal
{

/// Running routines of one engine, in start order (which is id order, so lookups by id are binary searches).
/// Resuming allocates nothing; a routine's frame is allocated when its coroutine is called and freed when it ends.
class RoutineScheduler
{
public:
	explicit RoutineScheduler(Engine& owningEngine);
	~RoutineScheduler();
	RoutineScheduler(const RoutineScheduler&) = delete;
	RoutineScheduler& operator=(const RoutineScheduler&) = delete;

	/// See Component::StartRoutine.
	RoutineHandle Start(Component& owner, Routine routine);
	/// Stops the routine when it runs and (unless owner is nullptr) belongs to owner. A routine that stops itself
	/// ends at its next suspension.
	bool Stop(RoutineHandle routine, const Component* owner);
	/// Stops every routine of owner / of any component of object.
	void StopAllOf(const Component& owner);
	void StopAllOn(const SceneObject& object);
	/// True while the routine has not ended.
	bool IsRunning(std::uint64_t id) const;
	std::size_t RunningCount() const;

	/// Routine pass: resumes every routine whose wait is over, in start order; routines started during the pass
	/// wait for the next one.
	void ResumeReady();
	/// Resumes the routines waiting for the end of the frame.
	void ResumeEndOfFrame();

	// Used by the awaiters to stamp their waits.
	/// The frame a wait belongs to: the current one inside a frame, the last one between frames (so a routine
	/// started between frames and waiting one frame resumes in the next frame).
	std::int64_t WaitFrameStamp() const;
	std::int64_t FrameIndex() const;
	std::int64_t GameTimeNanoseconds() const;
	std::int64_t UnscaledTimeNanoseconds() const;
	void NoteEndOfFrameWait() { ++endOfFrameWaiters; }

private:
	struct Entry
	{
		std::uint64_t Id = 0;
		Routine::Coroutine Frame; // null once ended
		ObjectId Owner;
		ObjectId Object;
	};

	Entry* Find(std::uint64_t id);
	const Entry* Find(std::uint64_t id) const;
	bool IsReady(const Routine::promise_type& promise) const;
	/// Indices stay valid while a pass or a resumption runs: compaction waits until neither does.
	void Resume(std::size_t index);
	void End(Entry& entry);
	void Compact();

	Engine& engine;
	std::vector<Entry> entries;
	std::uint64_t lastId = 0;
	std::size_t running = 0;
	std::size_t ended = 0;
	int passes = 0;
	int resuming = 0;
	int endOfFrameWaiters = 0;
};

} // namespace platform::core::internal
