/*
 * Pins the easing functions to known values, exact end points, fixed enum numbers and overall
 * shape, and samples an animation curve used as an ease. Each value check calls Evaluate with an
 * ease or curve and a progress and compares the float it returns. The table of known points allows
 * a small tolerance, while the end points must match exactly.
 */
#include "platform/tween/Ease.h"

#include "platform/core/AnimationCurve.h"

#include <gtest/gtest.h>

namespace platform::tween
{
namespace
{

struct EaseCase
{
	Ease ease;
	float progress;
	float expected;
};

TEST(Ease, NamedEasesAtKnownPoints)
{
	// Out eases mirror the in ones as 1 - in(1 - p): InBounce at 0.5 is 1 - 0.765625 = 0.234375.
	// InOut eases fit both into halves: InOutQuad at 0.25 is InQuad(0.5) / 2 = 0.125. InCirc at
	// 0.6 is 1 - sqrt(1 - 0.36) = 0.2.
	const EaseCase cases[] = {
		{Ease::Linear, 0.3f, 0.3f},
		{Ease::InQuad, 0.5f, 0.25f},
		{Ease::OutQuad, 0.5f, 0.75f},
		{Ease::InOutQuad, 0.25f, 0.125f},
		{Ease::InOutQuad, 0.75f, 0.875f},
		{Ease::InCubic, 0.5f, 0.125f},
		{Ease::OutCubic, 0.5f, 0.875f},
		{Ease::InOutCubic, 0.75f, 0.9375f},
		{Ease::InQuart, 0.5f, 0.0625f},
		{Ease::OutQuart, 0.5f, 0.9375f},
		{Ease::InQuint, 0.5f, 0.03125f},
		{Ease::OutQuint, 0.5f, 0.96875f},
		{Ease::InSine, 0.5f, 0.29289322f},
		{Ease::OutSine, 0.5f, 0.70710678f},
		{Ease::InOutSine, 0.25f, 0.14644661f},
		{Ease::InExpo, 0.5f, 0.03125f},
		{Ease::OutExpo, 0.5f, 0.96875f},
		{Ease::InCirc, 0.6f, 0.2f},
		{Ease::OutCirc, 0.4f, 0.8f},
		{Ease::InBack, 0.5f, -0.0876975f},
		{Ease::OutBack, 0.5f, 1.0876975f},
		{Ease::OutBounce, 0.5f, 0.765625f},
		{Ease::InBounce, 0.5f, 0.234375f},
		{Ease::Unset, 0.5f, 0.75f}, // the default ease is OutQuad
		{Ease::Flash, 0.4f, 0.4f},
	};
	for (const EaseCase& item : cases)
	{
		EXPECT_NEAR(Evaluate(item.ease, item.progress), item.expected, 1e-5f)
			<< "ease " << static_cast<int>(item.ease) << " at " << item.progress;
	}
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneAndClampsProgress)
{
	// Walks the enum by number, so an ease placed after InOutFlash would not be visited.
	for (int value = static_cast<int>(Ease::Linear); value <= static_cast<int>(Ease::InOutFlash); ++value)
	{
		const Ease ease = static_cast<Ease>(value);
		// Exact equality matters: a bare 2^(10(p - 1)) gives about 0.001 at progress 0 and would
		// fail.
		EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << value;
		EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << value;
		EXPECT_EQ(Evaluate(ease, -2.0f), 0.0f) << value;
		EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f) << value;
	}
}

TEST(Ease, NumberingMatchesStoredValues)
{
	EXPECT_EQ(static_cast<int>(Ease::InSine), 2);
	EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6);
	EXPECT_EQ(static_cast<int>(Ease::InOutElastic), 25);
	EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
	EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
}

TEST(Ease, ElasticOvershootsAndFlashFamilyIsMonotonic)
{
	bool overshoots = false;
	for (int step = 1; step < 100; ++step)
	{
		const float p = static_cast<float>(step) / 100.0f;
		overshoots = overshoots || Evaluate(Ease::OutElastic, p) > 1.0f;
		for (const Ease ease : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash})
		{
			// Neighbours 0.01 apart may be equal but must not fall; at step 1 the previous point
			// is progress 0.
			const float previous = Evaluate(ease, p - 0.01f);
			EXPECT_GE(Evaluate(ease, p), previous) << static_cast<int>(ease) << " at " << p;
		}
	}
	EXPECT_TRUE(overshoots);
}

TEST(Ease, CurveAsEase)
{
	// The curve ends at 2, not 1: progress 0.25 gives 0.5, and progress 4 holds the value of the
	// last key.
	const core::AnimationCurve curve = core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
	EXPECT_FLOAT_EQ(Evaluate(curve, 0.25f), 0.5f);
	EXPECT_FLOAT_EQ(Evaluate(curve, 4.0f), 2.0f);
}

} // namespace
} // namespace platform::tween
