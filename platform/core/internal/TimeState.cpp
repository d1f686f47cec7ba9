/*
 * Turns clock readings into frame deltas, running totals and a number of fixed steps. A frame
 * calls BeginFrame, then TakeFixedSteps, brackets each step with BeginFixedStep and EndFixedStep,
 * and closes with EndFrame, which adds the deltas to the totals.
 */
#include "platform/core/internal/TimeState.h"

#include "platform/core/Assert.h"
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace platform::core::internal
{

TimeState::TimeState(std::int64_t startupNanoseconds) : startup(startupNanoseconds), lastFrameStart(startupNanoseconds)
{
	SetFixedDeltaTime(1.0f / 30.0f); // 0.033333335 in single precision
	SetMaximumDeltaTime(1.0f / 3.0f);
}

void TimeState::BeginFrame(std::int64_t nowNanoseconds)
{
	// A clock that steps back gives a delta of 0, not a negative one.
	unscaledDelta = std::max<std::int64_t>(0, nowNanoseconds - lastFrameStart);
	lastFrameStart = nowNanoseconds;
	const auto scaled = static_cast<std::int64_t>(std::llround(static_cast<double>(unscaledDelta) * timeScale));
	scaledDelta = std::min(scaled, maximumDelta);
}

int TimeState::TakeFixedSteps()
{
	// Leaves before touching the accumulator, so a partial step survives a pause.
	if (timeScale == 0.0f)
	{
		return 0;
	}
	fixedAccumulator += scaledDelta;
	// From the float settings, as written: 0.33333334 / 0.033333335 is 10 steps (integer nanoseconds would give 9).
	const auto maximumSteps = std::max<std::int64_t>(
		1, static_cast<std::int64_t>(std::floor(static_cast<double>(maximumDeltaTime) / fixedDeltaTime + 1e-6)));
	// With 20 ms steps, 15 ms left over and a 50 ms delta, 65 ms give 3 steps and leave 5 ms.
	std::int64_t steps = fixedAccumulator / fixedDelta;
	fixedAccumulator -= steps * fixedDelta;
	if (steps > maximumSteps)
	{
		steps = maximumSteps; // the time beyond the cap is dropped, not caught up later
	}
	return static_cast<int>(steps);
}

void TimeState::EndFixedStep()
{
	inFixedStep = false;
	fixedTime += fixedDelta;
}

void TimeState::EndFrame()
{
	++frameCount;
	gameTime += scaledDelta;
	unscaledTime += unscaledDelta;
}

void TimeState::SetTimeScale(float value)
{
	Assert(value >= 0.0f && std::isfinite(value), "Time scale must be finite and >= 0");
	timeScale = value;
}

void TimeState::SetFixedDeltaTime(float value)
{
	Assert(value > 0.0f && std::isfinite(value), "Fixed delta time must be finite and > 0");
	fixedDeltaTime = value;
	// At least 1 ns, because TakeFixedSteps divides by it.
	fixedDelta = std::max<std::int64_t>(1, SecondsToNanoseconds(value));
}

void TimeState::SetMaximumDeltaTime(float value)
{
	Assert(value > 0.0f && std::isfinite(value), "Maximum delta time must be finite and > 0");
	maximumDeltaTime = value;
	maximumDelta = SecondsToNanoseconds(value);
}

} // namespace platform::core::internal
