/*
 * Forwards each call to the frame clocks of the engine that is current at that moment, so nothing
 * is cached here between calls. Times held as integer nanoseconds become seconds only on the way
 * out, while settings such as the time scale pass through unconverted. Only the two realtime
 * queries read the engine's clock itself instead of the frame totals.
 */
#include "platform/core/Time.h"

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/internal/TimeState.h"

namespace platform::core
{
namespace
{

internal::TimeState& Clocks()
{
	return Engine::Require().Clocks();
}

float Seconds(std::int64_t nanoseconds)
{
	// Narrowed to float last; callers that need finer steps in a long session have the double
	// variants, since near 100000 s neighbouring floats are about 0.008 s apart.
	return static_cast<float>(NanosecondsToSeconds(nanoseconds));
}

} // namespace

float Time::DeltaTime()
{
	return Seconds(Clocks().DeltaNanoseconds());
}

float Time::UnscaledDeltaTime()
{
	return Seconds(Clocks().UnscaledDeltaNanoseconds());
}

float Time::GameTime()
{
	return Seconds(Clocks().GameTimeNanoseconds());
}

double Time::GameTimeAsDouble()
{
	return NanosecondsToSeconds(Clocks().GameTimeNanoseconds());
}

float Time::UnscaledTime()
{
	return Seconds(Clocks().UnscaledTimeNanoseconds());
}

double Time::UnscaledTimeAsDouble()
{
	return NanosecondsToSeconds(Clocks().UnscaledTimeNanoseconds());
}

float Time::RealtimeSinceStartup()
{
	return static_cast<float>(RealtimeSinceStartupAsDouble());
}

double Time::RealtimeSinceStartupAsDouble()
{
	Engine& engine = Engine::Require();
	// Start-up is subtracted before the conversion, so no rounding to seconds happens ahead of the
	// difference.
	return NanosecondsToSeconds(engine.Clock().Nanoseconds() - engine.Clocks().StartupNanoseconds());
}

float Time::TimeSinceLevelLoad()
{
	return Seconds(Clocks().TimeSinceLevelLoadNanoseconds());
}

float Time::FixedTime()
{
	return Seconds(Clocks().FixedTimeNanoseconds());
}

int Time::FrameCount()
{
	return Clocks().FrameCount();
}

bool Time::InFixedTimeStep()
{
	return Clocks().InFixedStep();
}

float Time::TimeScale()
{
	return Clocks().TimeScale();
}

void Time::SetTimeScale(float value)
{
	Clocks().SetTimeScale(value);
}

float Time::FixedDeltaTime()
{
	return Clocks().FixedDeltaTime();
}

void Time::SetFixedDeltaTime(float value)
{
	Clocks().SetFixedDeltaTime(value);
}

float Time::MaximumDeltaTime()
{
	return Clocks().MaximumDeltaTime();
}

void Time::SetMaximumDeltaTime(float value)
{
	Clocks().SetMaximumDeltaTime(value);
}

int Time::TargetFrameRate()
{
	return Clocks().TargetFrameRate();
}

void Time::SetTargetFrameRate(int value)
{
	Clocks().SetTargetFrameRate(value);
}

} // namespace platform::core
