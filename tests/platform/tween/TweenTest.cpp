/*
 * Exercises single tweens on a headless app: loops, easing, delays, clocks, killing, binding to
 * scene objects, rotation modes, delayed calls and shakes. A tween created through the system or a
 * DO shortcut is advanced by app.Step, reads its start through a getter and writes each new value
 * through a setter. The system keeps running tweens alive, so many tests drop the returned handle.
 * Step lengths are mostly binary fractions, which lets the expected values be computed by hand.
 */
#include "platform/tween/Tween.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Shake.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platform::tween
{
namespace
{

using math::Vector3;

class TweenFixture : public ::testing::Test
{
protected:
	/// A float tween from 0 to 10 over one second on value.
	std::shared_ptr<Tweener<float>> ValueTween(float end, float duration)
	{
		// The tween starts from whatever value holds when it begins, so tests set the member first
		// to choose the start.
		return tweens.To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
	}

	core::HeadlessApp app;
	TweenSystem tweens;
	float value = 0.0f;
};

struct LoopCase
{
	LoopType type;
	int loops;
	float time;
	float expected;
};

TEST_F(TweenFixture, LoopKindsGiveValuesAtTimes)
{
	// Linear 0 -> 10 in 1 s.
	const LoopCase cases[] = {
		{LoopType::Restart, 3, 0.25f, 2.5f},     {LoopType::Restart, 3, 1.25f, 2.5f},
		{LoopType::Restart, 3, 5.0f, 10.0f},     {LoopType::Yoyo, 3, 1.25f, 7.5f},
		{LoopType::Yoyo, 2, 2.0f, 0.0f},         {LoopType::Yoyo, 3, 2.5f, 5.0f},
		{LoopType::Incremental, 3, 1.5f, 15.0f}, {LoopType::Incremental, 3, 3.0f, 30.0f},
		{LoopType::Restart, -1, 7.75f, 7.5f},
	};
	// With 10 units per 1 s loop, Restart at 1.25 s is 0.25 into loop two, 2.5. Yoyo there is on
	// its way back, 7.5, and at 2.5 s goes forward again, 5. Incremental adds finished loops: 10 +
	// 5 = 15 at 1.5 s. Three Restart loops are over at 3 s, so 5 s still shows 10.
	for (const LoopCase& item : cases)
	{
		value = 0.0f;
		auto tween = ValueTween(10.0f, 1.0f);
		tween->SetEase(Ease::Linear).SetLoops(item.loops, item.type);
		// 0.25 is exact in binary, so the sum has no drift: a time of 1.25 takes exactly five
		// steps.
		for (float passed = 0.0f; passed < item.time; passed += 0.25f)
		{
			app.Step(0.25);
		}
		EXPECT_NEAR(value, item.expected, 1e-4f)
			<< "loop type " << static_cast<int>(item.type) << " x" << item.loops << " at " << item.time;
		// The endless case would otherwise go on writing to value; killing without completing
		// leaves it as it is.
		tween->Kill(false);
	}
}

TEST_F(TweenFixture, EaseAppliesPerLoopAndDefaultIsOutQuad)
{
	auto tween = ValueTween(10.0f, 1.0f);
	// At half time the default ease gives 1 - 0.5 * 0.5 = 0.75 of the way.
	app.Step(0.25);
	app.Step(0.25);
	EXPECT_NEAR(value, 7.5f, 1e-4f);
	tween->Kill(false);

	value = 0.0f;
	ValueTween(10.0f, 1.0f)->SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
	app.Step(0.25);
	app.Step(0.25);
	EXPECT_NEAR(value, 2.5f, 1e-4f);
	// Easing the way back afresh with InQuad would give 10 - 0.0625 * 10 = 9.375 at 1.25 s, so the
	// next check tells the two apart.
	app.Step(0.25);
	app.Step(0.25);
	app.Step(0.25);
	// Going back mirrors the forward path: at 1.25 s it is where it was at 0.75 s.
	EXPECT_NEAR(value, 5.625f, 1e-4f);
}

TEST_F(TweenFixture, DelayReadsStartValueWhenItEnds)
{
	value = 2.0f;
	auto tween = ValueTween(12.0f, 1.0f);
	tween->SetDelay(0.5f).SetEase(Ease::Linear);
	app.Step(0.25);
	EXPECT_EQ(value, 2.0f);
	value = 4.0f; // changed during the delay: the tween starts from here
	// The delay ends at 0.5 s, and the following step is a quarter of the run: 4 + (12 - 4) / 4 =
	// 6. A start read at creation would give 2 + 10 / 4 = 4.5.
	app.Step(0.25);
	app.Step(0.25);
	EXPECT_NEAR(value, 6.0f, 1e-4f);
	EXPECT_NEAR(tween->StartValue(), 4.0f, 1e-6f);
}

TEST_F(TweenFixture, RelativeEndIsAnOffsetFromTheStart)
{
	value = 3.0f;
	// The end becomes 3 + 2 = 5; taken as absolute, the tween would fall to 2.
	ValueTween(2.0f, 0.5f)->SetRelative(true);
	app.Step(0.25);
	app.Step(0.25);
	EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenFixture, ScaledClockStopsAtTimeScaleZeroUnscaledGoesOn)
{
	float unscaled = 0.0f;
	ValueTween(10.0f, 1.0f)->SetEase(Ease::Linear);
	tweens.To<float>([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 10.0f, 1.0f)
		->SetEase(Ease::Linear)
		.SetClock(TweenClock::Unscaled);
	core::Time::SetTimeScale(0.0f);
	app.Step(0.5);
	EXPECT_EQ(value, 0.0f);
	EXPECT_NEAR(unscaled, 5.0f, 1e-4f);
	// At double speed 0.125 s counts as 0.25 s on the scaled clock, giving 2.5. The unscaled tween
	// gets the plain 0.125 s on top of its 0.5 s, giving 6.25.
	core::Time::SetTimeScale(2.0f);
	app.Step(0.125);
	EXPECT_NEAR(value, 2.5f, 1e-4f);
	EXPECT_NEAR(unscaled, 6.25f, 1e-4f);
}

TEST_F(TweenFixture, KillWithoutCompletingKeepsValueAndSkipsCallback)
{
	int completions = 0;
	auto tween = ValueTween(10.0f, 1.0f);
	tween->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
	app.Step(0.25);
	tween->Kill(false);
	// Asks for completion on purpose: a tween that is already dead must neither jump to its end
	// nor call back.
	tween->Kill(true); // a second kill is harmless
	app.Step(0.25);
	EXPECT_NEAR(value, 2.5f, 1e-4f);
	EXPECT_EQ(completions, 0);
	EXPECT_FALSE(tween->IsActive());
	EXPECT_FALSE(tween->IsComplete());
}

TEST_F(TweenFixture, KillCompletingJumpsToEndAndCallsBackOnce)
{
	int completions = 0;
	auto tween = ValueTween(10.0f, 1.0f);
	tween->SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completions; });
	app.Step(0.25);
	// The end is that of the last loop, not the current one: three increments of 10 make 30. The
	// active count drops at once, without another step.
	tween->Kill(true);
	tween->Kill(true);
	EXPECT_FLOAT_EQ(value, 30.0f);
	EXPECT_EQ(completions, 1);
	EXPECT_TRUE(tween->IsComplete());
	EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, CompleteOfInfiniteLoopEndsTheCurrentLoop)
{
	auto tween = ValueTween(10.0f, 1.0f);
	tween->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
	for (int i = 0; i < 5; ++i)
	{
		app.Step(0.25); // 1.25 s: inside the second (backward) loop
	}
	// An endless tween has no last loop, so the current one supplies the end; this loop runs
	// backward and ends at 0.
	tween->Complete();
	EXPECT_FLOAT_EQ(value, 0.0f);
	EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenFixture, OnCompleteRunsAfterTheLastLoopOnly)
{
	std::vector<float> seenAtCompletion;
	// The callback records value itself, which shows that the final 10 is written before the
	// callback runs.
	ValueTween(10.0f, 0.5f)->SetLoops(2, LoopType::Restart).OnComplete([&] { seenAtCompletion.push_back(value); });
	app.Step(0.25);
	app.Step(0.25);
	app.Step(0.25);
	// At 0.75 s the first loop is over, yet nothing has been reported.
	EXPECT_TRUE(seenAtCompletion.empty());
	app.Step(0.25);
	// One step past the end shows that the callback does not repeat.
	app.Step(0.25);
	EXPECT_EQ(seenAtCompletion, std::vector<float>{10.0f});
}

TEST_F(TweenFixture, DestroyingTheTargetKillsBoundTweensWithoutCompleting)
{
	core::SceneObject& object = core::SceneObject::Create("Mover");
	int completions = 0;
	auto tween = DOLocalMove(object.GetTransform(), Vector3{4.0f, 0.0f, 0.0f}, 1.0f);
	tween->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
	app.Step(0.25);
	EXPECT_NEAR(object.GetTransform().LocalPosition().x, 1.0f, 1e-4f);
	// The tween's setter works on this object's transform, so the tween has to end with the
	// object; dying this way does not count as completion.
	core::EngineObject::Destroy(object);
	app.Step(0.25);
	app.Step(0.25);
	EXPECT_FALSE(tween->IsActive());
	EXPECT_EQ(completions, 0);
}

TEST_F(TweenFixture, KillByTargetLeavesOtherTweens)
{
	core::SceneObject& first = core::SceneObject::Create("First");
	core::SceneObject& second = core::SceneObject::Create("Second");
	auto a = DOScale(first.GetTransform(), 2.0f, 1.0f);
	auto b = DOLocalMoveX(second.GetTransform(), 3.0f, 1.0f);
	// Kill takes the scene object although the tween was made on its transform, and returns how
	// many tweens it ended. Completing brings the single scale factor 2 to all three axes.
	EXPECT_EQ(tweens.Kill(first, true), 1);
	EXPECT_EQ(first.GetTransform().LocalScale(), (Vector3{2.0f, 2.0f, 2.0f}));
	EXPECT_TRUE(b->IsActive());
	app.Step(1.0 / 3.0);
	app.Step(1.0 / 3.0);
	// The extra 0.01 s carries the tween past its end even if the thirds round down.
	app.Step(1.0 / 3.0 + 0.01);
	EXPECT_FLOAT_EQ(second.GetTransform().LocalPosition().x, 3.0f);
}

TEST_F(TweenFixture, RotateModes)
{
	core::SceneObject& object = core::SceneObject::Create("Spinner");
	core::Transform& transform = object.GetTransform();

	// 720 is a multiple of 360, so going the short way would not turn the object at all; this mode
	// keeps both turns, and a quarter of them is 180.
	DOLocalRotate(transform, Vector3{0.0f, 0.0f, 720.0f}, 1.0f, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
	app.Step(0.25); // 180 degrees of two full turns
	EXPECT_NEAR(math::Quaternion::Angle(transform.LocalRotation(), math::Quaternion::Euler(0, 0, 180)), 0.0f, 0.1f);
	// Ends the unfinished rotation so that it cannot write over the angles set for the next mode.
	tweens.KillAll(false);

	transform.SetLocalEulerAngles(Vector3{0.0f, 0.0f, 10.0f});
	// 270 is the same rotation as -90. The short way from 10 is 100 degrees down, and half of it
	// leads to -40.
	DOLocalRotate(transform, Vector3{0.0f, 0.0f, 270.0f}, 1.0f, RotateMode::Fast)->SetEase(Ease::Linear);
	app.Step(0.25);
	app.Step(0.25); // the short way from 10 to -90 passes -40
	EXPECT_NEAR(math::Quaternion::Angle(transform.LocalRotation(), math::Quaternion::Euler(0, 0, -40)), 0.0f, 0.1f);
	tweens.KillAll(false);

	transform.SetLocalEulerAngles(Vector3{0.0f, 0.0f, 30.0f});
	// The vector is added to the starting rotation: a quarter of -360 is -90, and 30 - 90 = -60.
	DOLocalRotate(transform, Vector3{0.0f, 0.0f, -360.0f}, 1.0f, RotateMode::LocalAxisAdd)->SetEase(Ease::Linear);
	app.Step(0.25);
	EXPECT_NEAR(math::Quaternion::Angle(transform.LocalRotation(), math::Quaternion::Euler(0, 0, -60)), 0.0f, 0.1f);
}

TEST_F(TweenFixture, DelayedCallsOnEitherClock)
{
	std::vector<int> calls;
	tweens.DelayedCall(
		0.5f, [&] { calls.push_back(1); }, TweenClock::Scaled);
	tweens.DelayedCall(
		0.5f, [&] { calls.push_back(2); }, TweenClock::Unscaled);
	auto cancelled = tweens.DelayedCall(
		0.25f, [&] { calls.push_back(3); }, TweenClock::Scaled);
	cancelled->Kill(false);
	// With the scaled clock stopped only the unscaled call comes due, so 2 is recorded before 1
	// although it was created later.
	core::Time::SetTimeScale(0.0f);
	app.Step(0.5);
	EXPECT_EQ(calls, std::vector<int>{2});
	core::Time::SetTimeScale(1.0f);
	// The scaled call still needs its full 0.5 s, as the stopped time did not count.
	app.Step(0.25);
	app.Step(0.25);
	EXPECT_EQ(calls, (std::vector<int>{2, 1}));
}

TEST_F(TweenFixture, TweensAdvanceInCreationOrderAndNewOnesWaitForTheNextPass)
{
	std::vector<int> order;
	std::shared_ptr<Tween> late;
	// A call with zero delay waits for a step instead of running at once. The one created inside
	// the callback appears while the pass is under way and must stay out of it, or the first check
	// would see 1, 2, 3.
	tweens.DelayedCall(
		0.0f,
		[&]
		{
			order.push_back(1);
			late = tweens.DelayedCall(
				0.0f, [&] { order.push_back(3); }, TweenClock::Scaled);
		},
		TweenClock::Scaled);
	tweens.DelayedCall(
		0.0f, [&] { order.push_back(2); }, TweenClock::Scaled);
	app.Step(0.1);
	EXPECT_EQ(order, (std::vector<int>{1, 2}));
	app.Step(0.1);
	EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TweenFixture, CallbackExceptionIsLoggedAndOtherTweensGoOn)
{
	// Created first, so it throws before the value tween gets its turn in the same pass; an
	// exception escaping the step would fail the test.
	tweens.DelayedCall(
		0.0f, [] { throw std::runtime_error("boom"); }, TweenClock::Scaled);
	ValueTween(10.0f, 0.1f);
	app.Step(0.25);
	EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenFixture, ShakeIsReproducibleBoundedAndReturnsToOrigin)
{
	ShakeOptions options;
	options.Strength = Vector3{10.0f, 5.0f, 0.0f};
	options.Vibrato = 10;
	const auto offsetsOfRun = [&](int seed)
	{
		// The shake draws from the system's shared generator, so seeding it before each run is
		// what makes equal seeds give equal paths.
		tweens.ShakeRandom().InitState(seed);
		// The tweener refers to this local, so the shake has to finish within the eight steps of
		// 0.125 s, before the lambda returns.
		Vector3 shaken{100.0f, 50.0f, 0.0f};
		std::vector<Vector3> seen;
		auto shake = tweens.Add(std::make_shared<ShakeTweener>(
			[&] { return shaken; }, [&](const Vector3& v) { shaken = v; }, 1.0f, options, tweens.ShakeRandom()));
		for (int i = 0; i < 8; ++i)
		{
			app.Step(0.125);
			seen.push_back(shaken);
			// Each axis has its own limit, taken from its Strength component, with a little slack
			// for rounding.
			EXPECT_LE(std::abs(shaken.x - 100.0f), 10.0f + 1e-3f);
			EXPECT_LE(std::abs(shaken.y - 50.0f), 5.0f + 1e-3f);
		}
		EXPECT_EQ(shaken, (Vector3{100.0f, 50.0f, 0.0f}));
		// A Vibrato of 10 over one second makes 10 offsets.
		EXPECT_EQ(shake->Offsets().size(), 10u);
		return seen;
	};
	const auto first = offsetsOfRun(7);
	const auto again = offsetsOfRun(7);
	const auto other = offsetsOfRun(8);
	EXPECT_EQ(first, again);
	EXPECT_NE(first, other);
	// After three steps the value is off its origin, so the shake really moved.
	EXPECT_NE(first[2], (Vector3{100.0f, 50.0f, 0.0f}));
}

} // namespace
} // namespace platform::tween
