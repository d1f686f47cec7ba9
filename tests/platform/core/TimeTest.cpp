/*
 * Checks the engine's clocks by stepping frames of chosen length and reading the values inside and
 * after each frame. Probe components record what Time reports during their callbacks, since some
 * values differ there from what is seen between frames. The clocks carry over from one step to the
 * next, so the rows of a table build on each other and can't be reordered.
 */
#include "platform/core/Time.h"

#include "CoreTestSupport.h"
#include "platform/core/Assert.h"

#include <gmock/gmock.h>

namespace platform::core::testing
{
namespace
{

// Samples the time state inside FixedUpdate, as it can't be observed from outside: once the step
// returns, the fixed phase is over.
class FixedCounter : public Component
{
public:
	int Steps = 0;
	float DeltaSeen = 0.0f;
	bool InsideSeen = false;

protected:
	void FixedUpdate() override
	{
		++Steps;
		DeltaSeen = Time::DeltaTime();
		InsideSeen = Time::InFixedTimeStep();
	}
};

class Clocks : public CoreTest
{
};

TEST_F(Clocks, StartUpValues)
{
	// Exact comparison is intended here. Both the quotient and the decimal literal must give the
	// same float.
	EXPECT_EQ(Time::FixedDeltaTime(), 1.0f / 30.0f);
	EXPECT_EQ(Time::FixedDeltaTime(), 0.033333335f);
	EXPECT_EQ(Time::MaximumDeltaTime(), 1.0f / 3.0f);
	EXPECT_EQ(Time::TargetFrameRate(), 60);
	EXPECT_EQ(Time::TimeScale(), 1.0f);
	EXPECT_EQ(Time::FrameCount(), 0);
	EXPECT_EQ(Time::GameTime(), 0.0f);
}

TEST_F(Clocks, FixedStepsFollowTheAccumulatedScaledTime)
{
	// The remainder is carried from row to row. After 106.7 ms and three steps of 33.3 ms, 6.7 ms
	// are left; the halved row makes that 56.7 ms, so one step and 23.3 ms left. The capped row
	// adds 333.3 ms for 356.7 ms in total, which is ten steps with 23.3 ms over, too little for
	// the last row.
	FixedCounter& counter = SceneObject::Create("Fixed").AddComponent<FixedCounter>();
	const struct
	{
		double Delta;
		float TimeScale;
		int ExpectedSteps;
	} frames[] = {
		{0.02, 1.0f, 0}, // 20 ms accumulated
		{0.02, 1.0f, 1}, // 40 ms: one step, 6.7 ms left
		{0.1, 1.0f, 3},  // 106.7 ms: three steps
		{0.1, 0.0f, 0},  // time scale 0: none
		{0.1, 0.5f, 1},  // 50 ms scaled + 6.7 ms
		{5.0, 1.0f, 10}, // capped: the scaled delta stops at 1/3 s, at most 10 steps
		{0.0, 1.0f, 0},
	};
	for (const auto& frame : frames)
	{
		SCOPED_TRACE(::testing::Message() << "delta " << frame.Delta << " scale " << frame.TimeScale);
		Time::SetTimeScale(frame.TimeScale);
		const int before = counter.Steps;
		app.Step(frame.Delta);
		EXPECT_EQ(counter.Steps - before, frame.ExpectedSteps);
	}
	EXPECT_EQ(counter.DeltaSeen, Time::FixedDeltaTime()) << "the delta inside a fixed step is the fixed delta";
	EXPECT_TRUE(counter.InsideSeen);
	EXPECT_FALSE(Time::InFixedTimeStep());
}

class DeltaProbe : public Component
{
public:
	// The fields start at -1, which no frame in this test produces, so a probe that was never
	// updated fails the checks.
	float Delta = -1.0f;
	float UnscaledDelta = -1.0f;
	float GameTime = -1.0f;
	int Frame = -1;

protected:
	void Update() override
	{
		Delta = Time::DeltaTime();
		UnscaledDelta = Time::UnscaledDeltaTime();
		GameTime = Time::GameTime();
		Frame = Time::FrameCount();
	}
};

TEST_F(Clocks, ScaledAndUnscaledClocks)
{
	DeltaProbe& probe = SceneObject::Create("Probe").AddComponent<DeltaProbe>();
	const struct
	{
		double Delta;
		float TimeScale;
		float ExpectedDelta;
		float ExpectedGameTimeAfter;
		float ExpectedUnscaledTimeAfter;
	} frames[] = {
		{0.1, 1.0f, 0.1f, 0.1f, 0.1f},
		{0.1, 2.0f, 0.2f, 0.3f, 0.2f},
		{0.1, 0.0f, 0.0f, 0.3f, 0.3f},
		{1.0, 1.0f, 1.0f / 3.0f, 0.6333333f, 1.3f}, // the scaled delta is capped, the unscaled one is not
	};
	for (int index = 0; index < 4; ++index)
	{
		const auto& frame = frames[index];
		SCOPED_TRACE(index);
		Time::SetTimeScale(frame.TimeScale);
		// Read before the step, because Update must still see the total of the frames before it.
		// The new delta is added only after the callbacks.
		const float before = Time::GameTime();
		app.Step(frame.Delta);
		EXPECT_FLOAT_EQ(probe.Delta, frame.ExpectedDelta);
		EXPECT_FLOAT_EQ(probe.UnscaledDelta, static_cast<float>(frame.Delta));
		EXPECT_FLOAT_EQ(probe.GameTime, before) << "totals advance at the end of the frame";
		EXPECT_EQ(probe.Frame, index);
		// In the last row the scaled total grows by the capped third of a second, from 0.3 to
		// 0.6333, while the unscaled total takes the full second, from 0.3 to 1.3.
		EXPECT_FLOAT_EQ(Time::GameTime(), frame.ExpectedGameTimeAfter);
		EXPECT_FLOAT_EQ(Time::UnscaledTime(), frame.ExpectedUnscaledTimeAfter);
	}
	EXPECT_EQ(Time::FrameCount(), 4);
	// The clock moves by 250 million nanoseconds without a frame. Real time becomes 1.3 + 0.25 =
	// 1.55 seconds.
	app.Clock().Advance(250'000'000);
	EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 1.55f) << "real time reads the clock now";
	// Zero is a valid time scale and is used above as a pause; only a negative one is refused
	// here. The fixed step must not even be zero.
	EXPECT_THROW(Time::SetTimeScale(-1.0f), AssertionException);
	EXPECT_THROW(Time::SetFixedDeltaTime(0.0f), AssertionException);
}

TEST_F(Clocks, LongSessionsKeepExactTotals)
{
	// 100,000 frames of exactly 10 ms: a float accumulator would drift here.
	for (int frame = 0; frame < 100000; ++frame)
	{
		app.Step(0.01);
	}
	EXPECT_DOUBLE_EQ(Time::GameTimeAsDouble(), 1000.0);
	EXPECT_DOUBLE_EQ(Time::UnscaledTimeAsDouble(), 1000.0);
}

} // namespace
} // namespace platform::core::testing
