/*
 * Drives coroutines through an engine stepped by hand and checks in which frame each wait ends. A
 * component owns the routines it starts: they run at once up to their first wait, then go on
 * during later steps until they return, throw, are stopped, or their owner is deactivated or
 * destroyed. Tests record frame numbers or count loop passes, so the expected values depend on the
 * number and length of the steps. The first step is frame 0, and with steps of 0.1 s frame n falls
 * n * 0.1 s after the start. The last test applies the same clock to delayed calls.
 */
#include "platform/core/Routine.h"

#include "CoreTestSupport.h"
#include "platform/core/DelayedCall.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/internal/RoutineScheduler.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

namespace platform::core::testing
{
namespace
{

using ::testing::ElementsAre;

// Adds nothing to Component; it only gives routines an owner.
class Host : public Component
{
};

class Routines : public CoreTest
{
protected:
	Host& MakeHost(const char* name) { return SceneObject::Create(name).AddComponent<Host>(); }
	static constexpr double Frame = 0.1; // every step in these tests is 0.1 s of real time
};

// Counts the frames it runs in, one wait per loop.
Routine CountFrames(int& frames)
{
	// Never returns, so only the scheduler can end it. The counter is a reference kept in the
	// coroutine frame and has to outlive the routine. As the first pass runs at the start, n steps
	// later the count is n + 1.
	for (;;)
	{
		++frames;
		co_await WaitFrame{};
	}
}

TEST_F(Routines, EachWaitResumesInTheFrameItsConditionHolds)
{
	struct Case
	{
		const char* Name;
		// The reference is kept across the waits, so the variable passed in must live until the
		// routine has ended.
		std::function<Routine(int& resumedIn)> Make;
		int ExpectedFrame;
	};
	// A timed wait ends in the first frame at or past its time: 0.25 s lies between frame 2 (0.2
	// s) and frame 3 (0.3 s), so it resumes in frame 3.
	const std::vector<Case> cases = {
		{"WaitFrame",
	     [](int& resumedIn) -> Routine
	     {
			 co_await WaitFrame{};
			 resumedIn = Time::FrameCount();
		 },
	     0},
		{"WaitSeconds",
	     [](int& resumedIn) -> Routine
	     {
			 co_await WaitSeconds{0.3f};
			 resumedIn = Time::FrameCount();
		 },
	     3},
		{"WaitRealSeconds",
	     [](int& resumedIn) -> Routine
	     {
			 co_await WaitRealSeconds{0.25f};
			 resumedIn = Time::FrameCount();
		 },
	     3},
		{"WaitUntil",
	     [](int& resumedIn) -> Routine
	     {
			 co_await WaitUntil([] { return Time::FrameCount() >= 4; });
			 resumedIn = Time::FrameCount();
		 },
	     4},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Name);
		// A new application for each case starts the frame count again, so the expected numbers do
		// not depend on the cases before.
		HeadlessApp fresh;
		Host& host = SceneObject::Create("Host").AddComponent<Host>();
		// Not a possible frame number, so a routine that never resumed cannot pass for one that
		// resumed in frame 0.
		int resumedIn = -1;
		const RoutineHandle handle = host.StartRoutine(test.Make(resumedIn));
		// Covers frames 0 to 5, one more than the latest expected resume in frame 4.
		for (int frame = 0; frame < 6; ++frame)
		{
			fresh.Step(Frame);
		}
		EXPECT_EQ(resumedIn, test.ExpectedFrame);
		EXPECT_FALSE(fresh.GetEngine().Routines().IsRunning(handle.Id()));
	}
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn)
{
	Host& host = MakeHost("Host");
	std::vector<std::string> order;
	// Kept in a named variable because a coroutine lambda reads its captures through the closure
	// object; a temporary one would be gone when the routine resumes.
	auto scaled = [&]() -> Routine
	{
		co_await WaitSeconds{0.2f};
		order.push_back("scaled@" + std::to_string(Time::FrameCount()));
	};
	auto real = [&]() -> Routine
	{
		co_await WaitRealSeconds{0.2f};
		order.push_back("real@" + std::to_string(Time::FrameCount()));
	};
	Time::SetTimeScale(0.0f);
	host.StartRoutine(scaled());
	host.StartRoutine(real());
	// Runs frames 0 to 4. The real wait of 0.2 s ends in frame 2, while the scaled one makes no
	// progress.
	for (int frame = 0; frame < 5; ++frame)
	{
		app.Step(Frame);
	}
	EXPECT_EQ(Time::GameTime(), 0.0f);
	EXPECT_THAT(order, ElementsAre("real@2"));

	Time::SetTimeScale(1.0f);
	for (int frame = 0; frame < 3; ++frame)
	{
		app.Step(Frame);
	}
	EXPECT_THAT(order, ElementsAre("real@2", "scaled@7"));
}

TEST_F(Routines, DeactivationEndsRoutinesButDisablingTheComponentDoesNot)
{
	SceneObject& parent = SceneObject::Create("Parent");
	Host& onChild = SceneObject::Create("Child", &parent).AddComponent<Host>();
	int frames = 0;
	const RoutineHandle handle = onChild.StartRoutine(CountFrames(frames));
	EXPECT_EQ(frames, 1) << "a routine runs at once up to its first wait";

	onChild.SetEnabled(false);
	app.Step();
	app.Step();
	// One pass at the start and one for each of the two steps, although the component is disabled.
	EXPECT_EQ(frames, 3);

	// Deactivating the parent is enough to end a routine on the child, and it does so within the
	// call, before any step.
	parent.SetActive(false);
	EXPECT_FALSE(app.GetEngine().Routines().IsRunning(handle.Id()));
	parent.SetActive(true);
	app.Step();
	EXPECT_EQ(frames, 3) << "reactivation does not bring ended routines back";
}

TEST_F(Routines, DestroyingTheOwnerEndsItsRoutinesAndFreesTheirFrames)
{
	struct Guard
	{
		int& Destroyed;
		~Guard() { ++Destroyed; }
	};
	int destroyed = 0;
	auto guarded = [&]() -> Routine
	{
		// Lives in the coroutine frame, so its destructor runs only when that frame is freed; the
		// loop never leaves the scope by itself.
		const Guard guard{destroyed};
		for (;;)
		{
			co_await WaitFrame{};
		}
	};
	Host& first = MakeHost("First");
	SceneObject& second = SceneObject::Create("Second");
	Host& onSecond = second.AddComponent<Host>();
	first.StartRoutine(guarded());
	onSecond.StartRoutine(guarded());
	onSecond.StartRoutine(guarded());
	app.Step();

	EngineObject::DestroyNow(first);
	EXPECT_EQ(destroyed, 1);
	// Unlike DestroyNow, this takes effect during the next step, so the count stays at 1 until
	// then and rises by both routines of the second object.
	EngineObject::Destroy(second);
	EXPECT_EQ(destroyed, 1);
	app.Step();
	EXPECT_EQ(destroyed, 3);
	EXPECT_EQ(app.GetEngine().Routines().RunningCount(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithALoggedError)
{
	SceneObject& object = SceneObject::Create("Sleeper");
	Host& host = object.AddComponent<Host>();
	object.SetActive(false);
	bool ran = false;
	auto body = [&]() -> Routine
	{
		ran = true;
		co_return;
	};
	const RoutineHandle handle = host.StartRoutine(body());
	// The refusal comes before the body runs, not even up to a first wait, and the caller gets an
	// invalid handle instead of an exception.
	EXPECT_FALSE(handle.IsValid());
	EXPECT_FALSE(ran);
	EXPECT_TRUE(logs.Contains(LogLevel::Error, "Host on Sleeper could not be started"));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineAndIsLogged)
{
	Host& host = MakeHost("Thrower");
	int frames = 0;
	auto failing = []() -> Routine
	{
		co_await WaitFrame{};
		throw std::runtime_error("routine broke");
	};
	const RoutineHandle failed = host.StartRoutine(failing());
	const RoutineHandle counting = host.StartRoutine(CountFrames(frames));
	app.Step();
	app.Step();
	app.Step();
	EXPECT_FALSE(app.GetEngine().Routines().IsRunning(failed.Id()));
	EXPECT_TRUE(app.GetEngine().Routines().IsRunning(counting.Id()));
	// One pass at the start and three steps: the counter missed no frame when the other routine
	// threw.
	EXPECT_EQ(frames, 4);
	EXPECT_EQ(logs.Count(LogLevel::Exception), 1u);
	EXPECT_TRUE(logs.Contains(LogLevel::Exception, "Host on Thrower"));
	EXPECT_TRUE(logs.Contains(LogLevel::Exception, "routine broke"));
}

TEST_F(Routines, ARoutineCanWaitForAnotherAndRoutinesCanBeStopped)
{
	Host& host = MakeHost("Host");
	Host& other = MakeHost("Other");
	std::vector<std::string> order;
	auto inner = [&]() -> Routine
	{
		co_await WaitFrame{};
		co_await WaitFrame{};
		order.push_back("inner done@" + std::to_string(Time::FrameCount()));
	};
	auto outer = [&]() -> Routine
	{
		// Starting inside the expression runs the inner routine up to its first wait before the
		// outer one begins to wait for it.
		co_await host.StartRoutine(inner());
		order.push_back("outer resumed@" + std::to_string(Time::FrameCount()));
	};
	host.StartRoutine(outer());
	for (int frame = 0; frame < 4; ++frame)
	{
		app.Step();
	}
	// The inner routine started later, so it ends after the outer one was checked in that pass.
	EXPECT_THAT(order, ElementsAre("inner done@1", "outer resumed@2"));

	int frames = 0;
	const RoutineHandle counting = host.StartRoutine(CountFrames(frames));
	EXPECT_FALSE(other.StopRoutine(counting)) << "only the owner stops its routines";
	auto waiter = [&]() -> Routine
	{
		// A stopped routine counts as finished for whoever waits on it; otherwise this waiter
		// would never resume.
		co_await counting;
		order.push_back("waiter resumed");
	};
	other.StartRoutine(waiter());
	EXPECT_TRUE(host.StopRoutine(counting));
	EXPECT_FALSE(host.StopRoutine(counting));
	app.Step();
	EXPECT_EQ(frames, 1);
	EXPECT_EQ(order.back(), "waiter resumed");

	host.StartRoutine(CountFrames(frames));
	host.StartRoutine(CountFrames(frames));
	host.StopAllRoutines();
	app.Step();
	// The stopped routine left the count at 1, and each new one adds its first pass before
	// StopAllRoutines ends both.
	EXPECT_EQ(frames, 3);
	EXPECT_EQ(app.GetEngine().Routines().RunningCount(), 0u);
}

TEST_F(Routines, ARoutineThatStopsItselfEndsAtItsNextWait)
{
	Host& host = MakeHost("Host");
	int after = 0;
	auto selfStopping = [&]() -> Routine
	{
		co_await WaitFrame{};
		host.StopAllRoutines();
		++after; // still runs: the frame cannot end while it executes
		co_await WaitFrame{};
		++after;
	};
	host.StartRoutine(selfStopping());
	app.Step();
	app.Step();
	app.Step();
	EXPECT_EQ(after, 1);
	EXPECT_EQ(app.GetEngine().Routines().RunningCount(), 0u);
}

TEST_F(Routines, DelayedCallsFollowTheirClockAndCanBeCancelled)
{
	std::vector<std::string> calls;
	// The returned closure copies the name but refers to "calls", which therefore has to outlive
	// the pending calls.
	auto record = [&](const char* name)
	{ return [&calls, name] { calls.push_back(std::string(name) + "@" + std::to_string(Time::FrameCount())); }; };
	Time::SetTimeScale(0.5f);
	DelayedCall::After(0.1f, record("cancelled by all"), DelayedCallOptions{});
	// With false as the second option, the call survives CancelAll and even Cancel with its own id
	// refuses it.
	const DelayedCallId kept =
		DelayedCall::After(0.1f, record("kept"), DelayedCallOptions{DelayClock::Unscaled, false});
	DelayedCall::CancelAll();
	EXPECT_TRUE(DelayedCall::IsPending(kept));
	EXPECT_FALSE(DelayedCall::Cancel(kept));

	DelayedCall::After(0.2f, record("scaled"), DelayedCallOptions{DelayClock::Scaled, true});
	DelayedCall::After(0.2f, record("unscaled"), DelayedCallOptions{DelayClock::Unscaled, true});
	const DelayedCallId cancelled = DelayedCall::After(0.1f, record("cancelled"), DelayedCallOptions{});
	EXPECT_TRUE(DelayedCall::Cancel(cancelled));
	EXPECT_FALSE(DelayedCall::Cancel(cancelled));
	for (int frame = 0; frame < 6; ++frame)
	{
		app.Step(Frame);
	}
	// At a time scale of 0.5 each 0.1 s step adds 0.05 s of scaled time, so 0.2 s is reached in
	// frame 4 on the scaled clock and in frame 2 on the unscaled one.
	EXPECT_THAT(calls, ElementsAre("kept@1", "unscaled@2", "scaled@4"));
	EXPECT_FALSE(DelayedCall::IsPending(kept));
}

} // namespace
} // namespace platform::core::testing
