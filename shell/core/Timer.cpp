/*
 * Counts down from a set length, driven by the update event of a provider that the timer joins on
 * construction and leaves on Dispose. Each tick while running lowers the remaining time and
 * reports whole seconds, then progress, then the time-out.
 */
#include "shell/core/Timer.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "shell/core/UpdateProvider.h"

namespace TavrikLib::Utils
{

Timer::Timer(UpdateProvider& provider, float length) : Timer(provider, length, nullptr, nullptr) {}

Timer::Timer(UpdateProvider& provider, float length, std::function<void()> onTimeOut)
	: Timer(provider, length, std::move(onTimeOut), nullptr)
{
}

Timer::Timer(UpdateProvider& provider, float length, std::function<void()> onTimeOut,
             std::function<void(float, float)> onUpdate)
	: OnTimeOut(std::move(onTimeOut))
	, OnUpdate(std::move(onUpdate))
	, updateProvider(provider)
	, tick(platform::runtime::BindMethod<&Timer::Tick>(this))
	, timeToRun(length)
{
	provider.OnUpdate.Add(tick);
	ResetTime();
}

Timer::~Timer()
{
	Dispose();
}

void Timer::SetCallbacks(std::function<void()> onTimeOut, std::function<void(float, float)> onUpdate,
                         std::function<void(int)> onSecondTick)
{
	OnTimeOut = std::move(onTimeOut);
	OnUpdate = std::move(onUpdate);
	OnSecondTick = std::move(onSecondTick);
}

void Timer::ResetTime()
{
	currentTime = timeToRun;
	currentSecond = platform::math::Mathf::CeilToInt(timeToRun);
}

void Timer::SetNewTime(float time)
{
	if (state == State::RUNNING)
	{
		platform::core::Log::Error("You cannot set new time while timer is running");
		return;
	}
	timeToRun = time;
	ResetTime();
}

void Timer::Dispose()
{
	if (UpdateProvider* provider = updateProvider.Get())
	{
		// tick is bound to this object, so it has to leave the event before the timer is gone;
		// clearing the provider afterwards makes a second Dispose do nothing.
		provider->OnUpdate.Remove(tick);
	}
	updateProvider = nullptr;
}

void Timer::Tick()
{
	if (state != State::RUNNING)
	{
		return;
	}
	currentTime -= isUnscaledTime ? platform::core::Time::UnscaledDeltaTime() : platform::core::Time::DeltaTime();
	const int second = platform::math::Mathf::CeilToInt(currentTime);
	// Rounded up, 2.1 to 1.9 seconds left changes 3 to 2 and reports 2. A long frame from 5.2 to
	// 2.9 reports only 3, not the seconds between.
	if (second != currentSecond && OnSecondTick)
	{
		OnSecondTick(second);
	}
	currentSecond = second;
	if (OnUpdate)
	{
		OnUpdate(currentTime, currentTime / timeToRun);
	}
	if (currentTime <= 0.0f)
	{
		// Set before the callback, so OnTimeOut may call SetNewTime, which refuses while the timer
		// is running.
		state = State::IDLE;
		if (OnTimeOut)
		{
			OnTimeOut();
		}
	}
}

} // namespace TavrikLib::Utils
