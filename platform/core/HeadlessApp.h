#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"

#include <functional>

namespace platform::core
{

/// The frame loop without a window, stepped by hand: owns a manual clock and an engine, installs the engine as
/// current for its lifetime and restores the previous one after. Every frame's real delta is chosen by the
/// caller; the scaled delta follows from the time scale. Main thread only.
class HeadlessApp
{
public:
	HeadlessApp();
	/// Tears the engine down (disable and destroy callbacks run) and restores the previously current engine.
	~HeadlessApp();
	HeadlessApp(const HeadlessApp&) = delete;
	HeadlessApp& operator=(const HeadlessApp&) = delete;

	Engine& GetEngine() { return engine; }
	ManualClock& Clock() { return clock; }

	/// Runs one frame of the default length: 1 / target frame rate (1/60 s when unpaced).
	void Step();
	/// Runs one frame whose real delta is seconds. [Limit: >= 0; asserts otherwise]
	void Step(double seconds);
	/// Runs frames of the default length until at least seconds have passed; returns the frames run.
	int StepFor(double seconds);
	/// Runs frames of the default length until predicate() holds (checked before each frame and after the last)
	/// or maxFrames have run. Returns whether it held.
	bool StepUntil(const std::function<bool()>& predicate, int maxFrames);
	/// Length of a default frame in nanoseconds.
	std::int64_t DefaultFrameNanoseconds() const;

private:
	ManualClock clock;
	Engine engine;
	Engine* previous = nullptr;
};

} // namespace platform::core
