/*
 * Keeps one factor per kind in a process-wide map and pushes their product to the engine whenever
 * one is set.
 */
#include "shell/core/TimeSwitcher.h"

#include "platform/core/Time.h"
#include "platform/runtime/OrderedMap.h"
#include "shell/core/internal/TimeSwitcherAccess.h"

namespace TavrikLib::Utils
{

namespace
{

platform::runtime::OrderedMap<TimeSwitcher::TimeType, float>& Scales()
{
	static platform::runtime::OrderedMap<TimeSwitcher::TimeType, float> scales;
	return scales;
}

} // namespace

void TimeSwitcher::SetTimescale(TimeType id, float scale)
{
	Scales().Set(id, scale);
	float timeScale = 1.0f;
	for (const auto& [kind, factor] : Scales())
	{
		// Game 0.5 and System 0.5 give 0.25; a Pause factor of 0 stops time whatever the others
		// are.
		timeScale = factor * timeScale;
	}
	platform::core::Time::SetTimeScale(timeScale);
}

float TimeSwitcher::GetTimescale(TimeType id)
{
	return Scales().At(id);
}

namespace internal
{

void TimeSwitcherAccess::Clear()
{
	Scales().Clear();
}

} // namespace internal

} // namespace TavrikLib::Utils
