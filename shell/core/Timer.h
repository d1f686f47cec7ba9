#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"

#include <functional>

namespace TavrikLib::Utils
{

class UpdateProvider;

/// A countdown driven by an UpdateProvider's per-frame event: each frame while running it subtracts the frame
/// time (scaled by default, unscaled on request), reports the remaining seconds and fraction, each change of the
/// remaining whole seconds, and the time-out once it reaches zero. The remaining time is not clamped: the last
/// tick reports a remaining time at or below zero. Not copyable or movable (the provider holds a delegate to it);
/// destruction disposes it. Main thread only.
class Timer
{
public:
	enum class State
	{
		NONE = 0, // constructed, never run
		IDLE = 1, // stopped or timed out
		RUNNING = 2,
	};

	/// Subscribes the tick to updateProvider and sets the remaining time to timeToRun seconds; the timer does not
	/// count until Run.
	Timer(UpdateProvider& updateProvider, float timeToRun);
	Timer(UpdateProvider& updateProvider, float timeToRun, std::function<void()> onTimeOut);
	Timer(UpdateProvider& updateProvider, float timeToRun, std::function<void()> onTimeOut,
	      std::function<void(float, float)> onUpdate);
	~Timer();
	Timer(const Timer&) = delete;
	Timer& operator=(const Timer&) = delete;

	/// Replaces all three callbacks; an empty one is skipped.
	void SetCallbacks(std::function<void()> onTimeOut, std::function<void(float, float)> onUpdate,
	                  std::function<void(int)> onSecondTick);
	/// Counts the engine's unscaled frame time when true, its scaled frame time (the one TimeSwitcher slows) when
	/// false (the default).
	void SetUnscaledTime(bool isUnscaled) { isUnscaledTime = isUnscaled; }
	/// Starts counting; the remaining time is kept, so Run after Stop resumes.
	void Run() { state = State::RUNNING; }
	/// Stops counting; the remaining time is kept.
	void Stop() { state = State::IDLE; }
	/// Remaining time = the length; the whole second = the length rounded up. The state is kept.
	void ResetTime();
	/// Only while not running: sets the length to time seconds and resets the time. While running it logs the
	/// error "You cannot set new time while timer is running" and changes nothing.
	void SetNewTime(float time);
	/// Unsubscribes the tick while the provider still exists; otherwise nothing. The state is kept.
	void Dispose();

	State GetState() const { return state; }
	/// Remaining seconds.
	float CurrentTime() const { return currentTime; }
	/// The countdown length in seconds.
	float TimeToRun() const { return timeToRun; }

	/// Called once when the remaining time reaches zero, after that tick's OnUpdate.
	std::function<void()> OnTimeOut;
	/// Called each tick with (remaining seconds, remaining / length).
	std::function<void(float, float)> OnUpdate;
	/// Called with the remaining whole seconds (rounded up) when they change.
	std::function<void(int)> OnSecondTick;

private:
	void Tick();

	platform::core::Handle<UpdateProvider> updateProvider;
	Event<>::Handler tick;
	float timeToRun = 0.0f;
	State state = State::NONE;
	bool isUnscaledTime = false;
	float currentTime = 0.0f;
	int currentSecond = 0;
};

} // namespace TavrikLib::Utils
