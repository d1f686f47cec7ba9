#pragma once

#include "platform/core/FrameLoop.h"

#include <memory>

namespace platform::core
{

class IClock;

namespace internal
{
class DelayedCallQueue;
class ObjectWorld;
class PhaseHooks;
class PostedCalls;
class RoutineScheduler;
class SceneSystem;
class TimeState;
} // namespace internal

/// Owns all engine state of one run: scenes and their objects, the clocks, routines, pending starts, deferred
/// destruction, delayed calls, the main-thread queue and the phase hooks. The static facades (SceneObject::Create,
/// Time, SceneManager, FrameLoop, DelayedCall, MainThreadQueue) act on the current engine. Tests make one per test
/// through HeadlessApp. Main thread only.
class Engine
{
public:
	/// The engine measures frame deltas with clock, which must outlive it. A new engine has one loaded, active,
	/// empty scene named "Untitled".
	explicit Engine(IClock& clock);
	/// Destroys every object with its disable and destroy callbacks (the engine is current meanwhile), then the
	/// rest; stops being current.
	~Engine();
	Engine(const Engine&) = delete;
	Engine& operator=(const Engine&) = delete;

	/// The engine the facades use; nullptr when none.
	static Engine* Current();
	/// The current engine; asserts when there is none.
	static Engine& Require();
	/// Makes engine (or none) current; returns the previous one.
	static Engine* SetCurrent(Engine* engine);

	/// One frame in phase order (see FramePhase). Refused (logged error) when called from inside a frame.
	void Step();
	/// See FrameLoop::Run.
	int Run(const RunOptions& options);
	/// See FrameLoop::RequestQuit. The quit callbacks run at the end of the frame (or in Run when called
	/// outside a frame).
	void RequestQuit(int exitCode);
	bool IsQuitRequested() const { return quitRequested; }
	/// True once the quit callbacks ran.
	bool HasQuit() const { return quitDone; }
	int ExitCode() const { return exitCode; }
	/// True while Step runs.
	bool InFrame() const { return inFrame; }

	IClock& Clock() const { return clock; }

	// Subsystems, for the facades and other platform libraries; game code uses the facades.
	internal::ObjectWorld& Objects() const { return *objects; }
	internal::SceneSystem& Scenes() const { return *scenes; }
	internal::TimeState& Clocks() const { return *time; }
	internal::RoutineScheduler& Routines() const { return *routines; }
	internal::DelayedCallQueue& DelayedCalls() const { return *delayedCalls; }
	internal::PhaseHooks& Hooks() const { return *hooks; }

private:
	void RunFixedSteps();
	void RunQuit();

	IClock& clock;
	std::unique_ptr<internal::TimeState> time;
	std::unique_ptr<internal::PhaseHooks> hooks;
	std::unique_ptr<internal::PostedCalls> posted;
	std::unique_ptr<internal::DelayedCallQueue> delayedCalls;
	std::unique_ptr<internal::RoutineScheduler> routines;
	std::unique_ptr<internal::ObjectWorld> objects;
	std::unique_ptr<internal::SceneSystem> scenes;
	int exitCode = 0;
	bool quitRequested = false;
	bool quitDone = false;
	bool inFrame = false;
};

} // namespace platform::core
