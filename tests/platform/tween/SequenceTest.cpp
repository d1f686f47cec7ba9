/*
 * Runs sequences of float tweens on a headless app and checks when each child starts, what it
 * writes and when callbacks fire. Tweens are first created in the tween system and then handed to
 * a sequence, which from then on places them on its own timeline. Time moves only through
 * app.Step, in binary fractions of a second, so the expected values can be worked out by hand.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/HeadlessApp.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::tween
{
namespace
{

class SequenceFixture : public ::testing::Test
{
protected:
	std::shared_ptr<Tweener<float>> Linear(float& target, float end, float duration)
	{
		// The getter and setter refer to target, which must outlive the tween. The start value is
		// not passed in; it is read through the getter.
		auto tween =
			tweens.To<float>([&target] { return target; }, [&target](const float& v) { target = v; }, end, duration);
		tween->SetEase(Ease::Linear);
		return tween;
	}
	void StepTimes(int count, double seconds)
	{
		for (int i = 0; i < count; ++i)
		{
			app.Step(seconds);
		}
	}

	core::HeadlessApp app;
	TweenSystem tweens;
	float a = 0.0f;
	float b = 0.0f;
	std::vector<std::string> events;
};

TEST_F(SequenceFixture, AppendRunsOneAfterAnotherAndReadsStartOnStart)
{
	auto sequence = tweens.NewSequence();
	// Both tweens are appended while a is 0. Had the second read its start then, it would run from
	// 0 to 0 and give 0 at 1.5 s instead of 5.
	sequence->Append(Linear(a, 10.0f, 1.0f)).Append(Linear(a, 0.0f, 1.0f));
	EXPECT_FLOAT_EQ(sequence->Duration(), 2.0f);
	StepTimes(2, 0.25);
	EXPECT_NEAR(a, 5.0f, 1e-4f);
	StepTimes(4, 0.25); // 1.5 s: the second tween started from 10
	EXPECT_NEAR(a, 5.0f, 1e-4f);
	StepTimes(2, 0.25);
	EXPECT_NEAR(a, 0.0f, 1e-4f);
	EXPECT_FALSE(sequence->IsActive());
}

TEST_F(SequenceFixture, InsertJoinIntervalAndCallbacks)
{
	auto sequence = tweens.NewSequence();
	// Timeline: a and the joined b run from 0 to 0.5 s, the interval reaches 1.0 s, and the last
	// callback sits there. The inserted b tween covers 0.75 to 1.0 s, so it does not lengthen the
	// sequence.
	sequence->AppendCallback([&] { events.push_back("begin"); })
		.Append(Linear(a, 10.0f, 0.5f))
		.Join(Linear(b, 4.0f, 0.5f))
		.AppendInterval(0.5f)
		.AppendCallback([&] { events.push_back("after interval"); })
		.InsertCallback(0.25f, [&] { events.push_back("quarter"); })
		.Insert(0.75f, Linear(b, 2.0f, 0.25f));
	sequence->OnComplete([&] { events.push_back("done"); });
	EXPECT_FLOAT_EQ(sequence->Duration(), 1.0f);
	app.Step(0.125);
	EXPECT_EQ(events, std::vector<std::string>{"begin"});
	EXPECT_NEAR(a, 2.5f, 1e-4f);
	// Time is now exactly 0.25 s, and a callback placed at that very time has to fire.
	app.Step(0.125);
	EXPECT_EQ(events, (std::vector<std::string>{"begin", "quarter"}));
	StepTimes(2, 0.25);
	EXPECT_NEAR(a, 10.0f, 1e-4f);
	EXPECT_EQ(events.size(), 2u);
	// This step passes the end by 0.25 s; the pending callback still comes before the completion
	// callback.
	app.Step(0.5);
	EXPECT_EQ(events, (std::vector<std::string>{"begin", "quarter", "after interval", "done"}));
	EXPECT_NEAR(b, 2.0f, 1e-4f); // inserted at 0.75 s, starting from the joined tween's end
}

TEST_F(SequenceFixture, RestartLoopsReplayChildrenAndCallbacks)
{
	int callbacks = 0;
	auto sequence = tweens.NewSequence();
	sequence->Append(Linear(a, 10.0f, 0.5f)).AppendCallback([&] { ++callbacks; });
	sequence->SetLoops(3, LoopType::Restart);
	StepTimes(3, 0.25); // 0.75 s: second loop, a restarted from 0
	EXPECT_EQ(callbacks, 1);
	EXPECT_NEAR(a, 5.0f, 1e-4f);
	// At 1.5 s the callback at the end of each 0.5 s loop has run, the last one included.
	StepTimes(3, 0.25);
	EXPECT_EQ(callbacks, 3);
	EXPECT_NEAR(a, 10.0f, 1e-4f);
	EXPECT_TRUE(sequence->IsComplete());
}

TEST_F(SequenceFixture, YoyoSequencePlaysBackwards)
{
	auto sequence = tweens.NewSequence();
	sequence->Append(Linear(a, 10.0f, 1.0f));
	sequence->SetLoops(2, LoopType::Yoyo);
	// 1.25 s is a quarter of the way back: 10 - 2.5 = 7.5.
	StepTimes(5, 0.25);
	EXPECT_NEAR(a, 7.5f, 1e-4f);
	StepTimes(3, 0.25);
	EXPECT_NEAR(a, 0.0f, 1e-4f);
}

TEST_F(SequenceFixture, KillAndCompleteOfSequence)
{
	auto sequence = tweens.NewSequence();
	auto inner = Linear(a, 10.0f, 1.0f);
	int innerDone = 0;
	inner->OnComplete([&] { ++innerDone; });
	sequence->Append(inner).Append(Linear(b, 5.0f, 1.0f));
	app.Step(0.25);
	// Completing also covers the second child, which has not started yet: b jumps to 5.
	sequence->Kill(true);
	EXPECT_FLOAT_EQ(a, 10.0f);
	EXPECT_FLOAT_EQ(b, 5.0f);
	EXPECT_EQ(innerDone, 1);

	a = 0.0f;
	auto killed = tweens.NewSequence();
	killed->Append(Linear(a, 10.0f, 1.0f));
	app.Step(0.25);
	killed->Kill(false);
	app.Step(0.25);
	EXPECT_NEAR(a, 2.5f, 1e-4f);
}

TEST_F(SequenceFixture, SequencedTweenIsNotAdvancedTwiceAndCannotJoinTwoSequences)
{
	auto tween = Linear(a, 10.0f, 1.0f);
	auto first = tweens.NewSequence();
	auto second = tweens.NewSequence();
	first->Append(tween);
	second->Append(tween); // refused: already sequenced
	EXPECT_FLOAT_EQ(second->Duration(), 0.0f);
	// The tween was registered with the system before it was sequenced. If both advanced it, a
	// would be 5 here.
	app.Step(0.25);
	EXPECT_NEAR(a, 2.5f, 1e-4f);
}

} // namespace
} // namespace platform::tween
