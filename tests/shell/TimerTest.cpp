/*
 * Steps a headless frame loop by hand and checks how Timer counts down on the updates of an
 * UpdateProvider. A timer subscribes when it is constructed but counts only between Run and Stop
 * or a time-out. In each counted frame it takes off the delta, reports a second if the rounded-up
 * remainder changed, then reports the update, and last the time-out. The tests compare these
 * callbacks and the remaining time after frames of known length, including under a changed time
 * scale and after the provider is gone.
 */
#include "shell/core/Timer.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "shell/core/TimeSwitcher.h"
#include "shell/core/UpdateProvider.h"
#include "shell/core/internal/TimeSwitcherAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using platform::core::Time;
using TavrikLib::Utils::Timer;
using TavrikLib::Utils::UpdateProvider;

// A headless frame loop with one update provider; frames are stepped by hand, so each frame's delta is exact.
class TimerTest : public testing::Test
{
protected:
	TimerTest()
	{
		Time::SetMaximumDeltaTime(10.0f); // let one-second frames through uncapped
		provider = &platform::core::SceneObject::Create("Updates").AddComponent<UpdateProvider>();
	}
	// The time scale factors are static, so one set by a test here would otherwise slow or freeze
	// the timers of the next.
	~TimerTest() override { TavrikLib::Utils::internal::TimeSwitcherAccess::Clear(); }

	// Records every callback of timer as text, in call order.
	void Record(Timer& timer)
	{
		timer.SetCallbacks([this] { events.push_back("timeout"); },
		                   [this](float remaining, float fraction)
		                   {
							   // Updates go to their own vectors and not to events, so events
							   // holds just seconds and time-outs unless a test replaces this
							   // callback.
							   remainders.push_back(remaining);
							   fractions.push_back(fraction);
						   },
		                   [this](int second) { events.push_back("second " + std::to_string(second)); });
	}

	std::vector<std::string> events;
	std::vector<float> remainders;
	std::vector<float> fractions;
	platform::core::HeadlessApp app;
	UpdateProvider* provider = nullptr;
};

TEST_F(TimerTest, CountsDownOnWholeSecondFrames)
{
	Timer timer(*provider, 3.0f);
	Record(timer);
	// The time-out comes after the last tick's update: check the order with a shared log.
	timer.OnUpdate = [this](float remaining, float fraction)
	{
		// This callback replaces the one Record installed, so it has to fill both vectors itself
		// as well as log the order.
		remainders.push_back(remaining);
		fractions.push_back(fraction);
		events.push_back("update");
	};
	timer.Run();
	// Two frames more than the timer needs: they must add nothing, because the timer is idle after
	// its time-out.
	for (int frame = 0; frame < 5; ++frame)
	{
		app.Step(1.0);
	}
	EXPECT_EQ(events,
	          (std::vector<std::string>{"second 2", "update", "second 1", "update", "second 0", "update", "timeout"}));
	ASSERT_EQ(remainders.size(), 3u);
	EXPECT_FLOAT_EQ(remainders[0], 2.0f);
	EXPECT_FLOAT_EQ(remainders[1], 1.0f);
	EXPECT_FLOAT_EQ(remainders[2], 0.0f);
	EXPECT_FLOAT_EQ(fractions[0], 2.0f / 3.0f);
	EXPECT_FLOAT_EQ(fractions[1], 1.0f / 3.0f);
	EXPECT_FLOAT_EQ(fractions[2], 0.0f);
	EXPECT_EQ(timer.GetState(), Timer::State::IDLE);
}

TEST_F(TimerTest, SecondTicksFollowTheRoundedUpRemainingTime)
{
	Timer timer(*provider, 2.5f);
	Record(timer);
	timer.Run();
	app.Step(0.2); // 2.3 s left: still 3 when rounded up
	EXPECT_TRUE(events.empty());
	app.Step(0.4); // 1.9 s left
	EXPECT_EQ(events, std::vector<std::string>{"second 2"});
	// From 1.9 s this leaves about -0.1 s, which rounds up to 0. The frame reports second 0 alone;
	// second 1 was passed within it and is not reported.
	app.Step(2.0); // overshoots: the remaining time goes below zero unclamped
	EXPECT_EQ(events, (std::vector<std::string>{"second 2", "second 0", "timeout"}));
	ASSERT_EQ(remainders.size(), 3u);
	EXPECT_LT(remainders.back(), 0.0f);
	EXPECT_LT(fractions.back(), 0.0f);
}

TEST_F(TimerTest, ANeverRunTimerNeverCounts)
{
	Timer timer(*provider, 1.0f);
	Record(timer);
	app.Step(2.0);
	EXPECT_TRUE(events.empty());
	EXPECT_TRUE(remainders.empty());
	// A timer that was never run is in NONE, which differs from the IDLE state a time-out leaves
	// behind.
	EXPECT_EQ(timer.GetState(), Timer::State::NONE);
	EXPECT_FLOAT_EQ(timer.CurrentTime(), 1.0f);
}

TEST_F(TimerTest, StopRunAndResetTime)
{
	int timeouts = 0;
	Timer timer(*provider, 3.0f, [&] { ++timeouts; });
	timer.Run();
	app.Step(1.0);
	timer.Stop();
	// This frame passes while the timer is stopped, so 3 - 1 = 2 s remain after two frames.
	app.Step(1.0);
	EXPECT_FLOAT_EQ(timer.CurrentTime(), 2.0f);
	timer.Run(); // resumes from 2 s
	app.Step(1.0);
	EXPECT_FLOAT_EQ(timer.CurrentTime(), 1.0f);
	// Puts the remaining time back to 3 s, so the next one-second frame leaves 2 s and not 0.
	timer.ResetTime(); // restarts without stopping
	EXPECT_EQ(timer.GetState(), Timer::State::RUNNING);
	app.Step(1.0);
	EXPECT_FLOAT_EQ(timer.CurrentTime(), 2.0f);
	app.Step(2.0);
	EXPECT_EQ(timeouts, 1);
	// Run after a time-out without a reset times out again at the next tick.
	timer.Run();
	// The remaining time was already 0, so any further tick is at or below zero and times out at
	// once.
	app.Step(0.5);
	EXPECT_EQ(timeouts, 2);
}

TEST_F(TimerTest, SetNewTimeIsRefusedWhileRunning)
{
	platform::core::LogCapture log;
	platform::core::Log::SetConsoleEnabled(false);
	Timer timer(*provider, 4.0f);
	timer.Run();
	app.Step(1.0);
	// The refusal is logged, not thrown, and leaves both times alone: the total stays 4 and the
	// remainder 4 - 1 = 3.
	timer.SetNewTime(10.0f);
	platform::core::Log::SetConsoleEnabled(true);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "You cannot set new time while timer is running"));
	EXPECT_FLOAT_EQ(timer.TimeToRun(), 4.0f);
	EXPECT_FLOAT_EQ(timer.CurrentTime(), 3.0f);

	timer.Stop();
	// Once stopped, the new time replaces the total and the remainder together, so the old 3 s are
	// dropped.
	timer.SetNewTime(10.0f);
	EXPECT_FLOAT_EQ(timer.TimeToRun(), 10.0f);
	EXPECT_FLOAT_EQ(timer.CurrentTime(), 10.0f);
}

TEST_F(TimerTest, UnscaledTimersIgnoreTheTimeScale)
{
	Timer scaled(*provider, 5.0f);
	Timer unscaled(*provider, 5.0f);
	unscaled.SetUnscaledTime(true);
	scaled.Run();
	unscaled.Run();
	// With a factor of 0 the scaled timer stands still at 5 while the other loses the full second.
	// At 0.5 the next frame takes 0.5 from one and 1 from the other, giving 4.5 and 3.
	TavrikLib::Utils::TimeSwitcher::SetTimescale(TavrikLib::Utils::TimeSwitcher::TimeType::Pause, 0.0f);
	app.Step(1.0);
	EXPECT_FLOAT_EQ(scaled.CurrentTime(), 5.0f);
	EXPECT_FLOAT_EQ(unscaled.CurrentTime(), 4.0f);
	TavrikLib::Utils::TimeSwitcher::SetTimescale(TavrikLib::Utils::TimeSwitcher::TimeType::Pause, 0.5f);
	app.Step(1.0);
	EXPECT_FLOAT_EQ(scaled.CurrentTime(), 4.5f);
	EXPECT_FLOAT_EQ(unscaled.CurrentTime(), 3.0f);
}

TEST_F(TimerTest, DisposeUnsubscribesAndSurvivesADestroyedProvider)
{
	{
		Timer timer(*provider, 1.0f);
		// The subscription exists before Run, so even an unused timer has to be disposed or
		// destroyed to leave the provider.
		EXPECT_EQ(provider->OnUpdate.Count(), 1u);
		timer.Dispose();
		EXPECT_EQ(provider->OnUpdate.Count(), 0u);
		// A second Dispose must do nothing, since destruction disposes again after an explicit
		// call.
		timer.Dispose();
	}
	{
		Timer timer(*provider, 1.0f);
	} // destruction disposes
	EXPECT_EQ(provider->OnUpdate.Count(), 0u);

	Timer orphan(*provider, 1.0f);
	// The timer now outlives its provider; disposing it must cope with that, and the following
	// frame must still run.
	platform::core::EngineObject::DestroyNow(provider->Object());
	EXPECT_NO_THROW(orphan.Dispose());
	app.Step(1.0);
}

} // namespace
