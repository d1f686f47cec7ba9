/*
 * Drives one engine run: Step advances the clocks and runs scenes, object callbacks, routines,
 * delayed calls and hooks in a fixed phase order, and Run repeats it until a quit or the frame
 * limit. A file-level pointer names the current engine, which CurrentScope swaps in for a frame, a
 * quit or the teardown. Quitting takes two flags: one records the request, the other that the quit
 * callbacks were started, so they run once.
 */
#include "platform/core/Engine.h"

#include "platform/core/Assert.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/internal/DelayedCallQueue.h"
#include "platform/core/internal/ObjectWorld.h"
#include "platform/core/internal/PhaseHooks.h"
#include "platform/core/internal/PostedCalls.h"
#include "platform/core/internal/RoutineScheduler.h"
#include "platform/core/internal/SceneSystem.h"
#include "platform/core/internal/TimeState.h"

namespace platform::core
{
namespace
{

Engine* currentEngine = nullptr;

// Makes an engine current for a scope (a frame, the teardown) and restores the previous one.
class CurrentScope
{
public:
	// When the engine is already current nothing is swapped, so the destructor leaves the pointer
	// alone and nested scopes are harmless.
	explicit CurrentScope(Engine& engine) : previous(Engine::Current()), changed(previous != &engine)
	{
		if (changed)
		{
			Engine::SetCurrent(&engine);
		}
	}
	~CurrentScope()
	{
		if (changed)
		{
			Engine::SetCurrent(previous);
		}
	}
	CurrentScope(const CurrentScope&) = delete;
	CurrentScope& operator=(const CurrentScope&) = delete;

private:
	Engine* previous;
	bool changed;
};

} // namespace

// Members are built in declaration order: the delayed calls take *time, so time must be declared
// before them.
Engine::Engine(IClock& frameClock)
	: clock(frameClock)
	, time(std::make_unique<internal::TimeState>(frameClock.Nanoseconds()))
	, hooks(std::make_unique<internal::PhaseHooks>())
	, posted(std::make_unique<internal::PostedCalls>())
	, delayedCalls(std::make_unique<internal::DelayedCallQueue>(*time))
	, routines(std::make_unique<internal::RoutineScheduler>(*this))
	, objects(std::make_unique<internal::ObjectWorld>(*this))
	, scenes(std::make_unique<internal::SceneSystem>(*this))
{
}

Engine::~Engine()
{
	{
		const CurrentScope scope(*this);
		// Objects go first, while every subsystem their callbacks may use still exists. Routines
		// are then dropped with the engine still current, ahead of the scenes and objects that
		// member destruction would otherwise release before them.
		scenes->DestroyAllObjects();
		objects->ReleaseDestroyed();
		routines.reset();
	}
	// The scope has restored the earlier engine by now, so this holds only if this engine was
	// current before teardown; clearing it avoids a dangling pointer.
	if (currentEngine == this)
	{
		SetCurrent(nullptr);
	}
}

Engine* Engine::Current()
{
	return currentEngine;
}

Engine& Engine::Require()
{
	Assert(currentEngine != nullptr, "No engine is current (create a HeadlessApp or install an Engine)");
	return *currentEngine;
}

Engine* Engine::SetCurrent(Engine* engine)
{
	Engine* previous = currentEngine;
	currentEngine = engine;
	// The posted-call queue follows the current engine, so both must change together.
	internal::PostedCalls::SetCurrent(engine != nullptr ? engine->posted.get() : nullptr);
	return previous;
}

void Engine::Step()
{
	if (inFrame)
	{
		Log::Error("A frame was stepped from inside a frame; ignored");
		return;
	}
	const CurrentScope scope(*this);
	inFrame = true;
	time->BeginFrame(clock.Nanoseconds());

	hooks->Run(FramePhase::PlatformEvents);
	posted->RunPosted();
	Log::DrainMainThreadMessages();
	hooks->Run(FramePhase::MainThreadQueue);
	hooks->Run(FramePhase::Network);
	scenes->ProcessPending();
	hooks->Run(FramePhase::SceneActivation);
	objects->RunStarts();
	hooks->Run(FramePhase::Start);
	RunFixedSteps();
	objects->RunFrameCallbacks(internal::FrameCallback::Update);
	hooks->Run(FramePhase::Update);
	routines->ResumeReady();
	delayedCalls->RunDue();
	hooks->Run(FramePhase::Routines);
	hooks->Run(FramePhase::Tweens);
	hooks->Run(FramePhase::Animation);
	objects->RunFrameCallbacks(internal::FrameCallback::LateUpdate);
	hooks->Run(FramePhase::LateUpdate);
	hooks->Run(FramePhase::NetworkSerialization);
	hooks->Run(FramePhase::UserInterface);
	hooks->Run(FramePhase::Render);
	routines->ResumeEndOfFrame();
	hooks->Run(FramePhase::EndOfFrame);
	objects->ProcessDestroyRequests();
	hooks->Run(FramePhase::Destruction);
	time->EndFrame();
	hooks->Run(FramePhase::ClockAdvance);

	// Still inside the frame, so a quit callback that calls Step is refused.
	if (quitRequested && !quitDone)
	{
		RunQuit();
	}
	// Released last, so objects destroyed by this frame's callbacks, quit callbacks included, keep
	// their memory until those callbacks return.
	objects->ReleaseDestroyed();
	inFrame = false;
}

void Engine::RunFixedSteps()
{
	const int steps = time->TakeFixedSteps();
	for (int step = 0; step < steps; ++step)
	{
		time->BeginFixedStep();
		objects->RunFrameCallbacks(internal::FrameCallback::FixedUpdate);
		hooks->Run(FramePhase::FixedUpdate);
		hooks->Run(FramePhase::PhysicsStep);
		time->EndFixedStep();
	}
}

int Engine::Run(const RunOptions& options)
{
	std::int64_t frames = 0;
	// A MaxFrames of 0 or less means no limit; 3 runs frames 0, 1 and 2.
	while (!quitRequested && (options.MaxFrames <= 0 || frames < options.MaxFrames))
	{
		const std::int64_t frameStart = clock.Nanoseconds();
		Step();
		++frames;
		const int targetFrameRate = time->TargetFrameRate();
		if (!quitRequested && targetFrameRate > 0)
		{
			// The deadline counts from the frame's start, so work is part of the budget: at 50
			// frames per second, a 5 ms step leaves about 15 ms to sleep.
			clock.SleepUntil(frameStart + SecondsToNanoseconds(1.0 / targetFrameRate));
		}
	}
	// Reached when the frame limit ended the loop or the quit was requested before Run. Setting
	// quitRequested first keeps a quit callback from changing the exit code.
	if (!quitDone)
	{
		quitRequested = true;
		const CurrentScope scope(*this);
		RunQuit();
	}
	return exitCode;
}

void Engine::RequestQuit(int code)
{
	// The first request wins; later exit codes are dropped.
	if (quitRequested)
	{
		return;
	}
	quitRequested = true;
	exitCode = code;
}

void Engine::RunQuit()
{
	// Set before the callbacks, so a Run started from one of them does not raise them again.
	quitDone = true;
	objects->RaiseApplicationCallback(internal::ObjectWorld::Broadcast::Quit, false);
	hooks->Run(FramePhase::ApplicationQuit);
}

} // namespace platform::core
