/*
 * Checks the evaluation of AnimationCurve and Gradient against values worked out by hand. Curves
 * are sampled through ExpectSamples and gradients through ExpectColor, both with a small tolerance
 * for float rounding. The tests also cover the edges: times outside the keys, empty key lists,
 * keys at the same time, and input that must be refused without changing the object.
 */
#include "platform/core/AnimationCurve.h"
#include "platform/core/Assert.h"
#include "platform/core/Gradient.h"
#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace platform::core
{
namespace
{

struct Sample
{
	float time;
	float expected;
};

// Adds the sample time to each failure, since the samples share one source line.
void ExpectSamples(const AnimationCurve& curve, const std::vector<Sample>& samples)
{
	for (const Sample& sample : samples)
	{
		EXPECT_NEAR(curve.Evaluate(sample.time), sample.expected, 1e-5f) << "t=" << sample.time;
	}
}

TEST(AnimationCurve, HermiteSegmentsMatchHandComputedValues)
{
	// Keys given out of order; they are sorted by time.
	const AnimationCurve curve({{2.0f, 4.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 2.0f}, {3.0f, 1.0f, 0.0f, 0.0f}});
	ASSERT_EQ(curve.Length(), 3);
	EXPECT_EQ(curve.Keys().front().time, 0.0f);
	// A key is time, value, incoming tangent, outgoing tangent. At t = 0.5 the segment from 0 to 2
	// has s = 0.25, and its tangents scale to 2 * 2 = 4 and -1 * 2 = -2. The sum is 0.140625 * 4 +
	// 0.15625 * 4 + 0.046875 * 2 = 1.28125. A NaN time must still give a finite value.
	ExpectSamples(curve, {
							 {0.0f, 0.0f},
							 {2.0f, 4.0f},
							 {3.0f, 1.0f}, // at the keys
							 {0.5f, 1.28125f},
							 {1.0f, 2.75f},
							 {2.5f, 2.5f}, // s = 0.25 and 0.5 with tangents scaled by the span
							 {-5.0f, 0.0f},
							 {10.0f, 1.0f}, // clamped outside
							 {std::numeric_limits<float>::quiet_NaN(), 0.0f},
						 });
}

TEST(AnimationCurve, HelpersAndDegenerateCurves)
{
	// The slope is (9 - 1) / (4 - 0) = 2, so t = 1 gives 3; outside the keys the end values hold.
	ExpectSamples(AnimationCurve::Linear(0.0f, 1.0f, 4.0f, 9.0f),
	              {{1.0f, 3.0f}, {3.0f, 7.0f}, {-1.0f, 1.0f}, {6.0f, 9.0f}});
	// Flat tangents at both ends reduce the curve to 10 * (3s² - 2s³), which is 1.5625 at s =
	// 0.25.
	ExpectSamples(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f),
	              {{0.25f, 1.5625f}, {0.5f, 5.0f}, {0.75f, 8.4375f}, {1.0f, 10.0f}});
	// Both keys lie at time 2, so the span is zero. The curve jumps from 3 to 5 and must not
	// divide by that span.
	ExpectSamples(AnimationCurve::Linear(2.0f, 3.0f, 2.0f, 5.0f), {{1.0f, 3.0f}, {3.0f, 5.0f}});

	const float infinity = std::numeric_limits<float>::infinity();
	// An infinite tangent turns the segment into a step: the value stays 1 until the next key is
	// reached.
	ExpectSamples(AnimationCurve({{0.0f, 1.0f, 0.0f, infinity}, {1.0f, 5.0f, 0.0f, 0.0f}}),
	              {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.999f, 1.0f}, {1.0f, 5.0f}});

	// With a single key the tangents have no effect and the value is constant.
	ExpectSamples(AnimationCurve({{1.0f, 7.0f, 3.0f, 3.0f}}), {{-1.0f, 7.0f}, {1.0f, 7.0f}, {5.0f, 7.0f}});
	EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRejectsNonFiniteTimes)
{
	AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
	EXPECT_EQ(curve.AddKey(0.5f, 2.0f), 1);
	// A key already exists at time 1. The new one goes after it, giving the times 0, 0.5, 1, 1 and
	// the index 3.
	EXPECT_EQ(curve.AddKey(1.0f, 3.0f), 3);
	EXPECT_EQ(curve.AddKey(-1.0f, 0.0f), 0);
	EXPECT_NEAR(curve.Evaluate(0.5f), 2.0f, 1e-6f);

	LogCapture capture;
	EXPECT_THROW(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.0f), AssertionException);
	EXPECT_THROW(AnimationCurve({{std::numeric_limits<float>::infinity(), 1.0f, 0.0f, 0.0f}}), AssertionException);
	// Two initial keys plus three added ones; the refused NaN key left nothing behind.
	EXPECT_EQ(curve.Length(), 5);
}

void ExpectColor(math::Color actual, math::Color expected, float time)
{
	EXPECT_NEAR(actual.r, expected.r, 1e-6f) << "t=" << time;
	EXPECT_NEAR(actual.g, expected.g, 1e-6f) << "t=" << time;
	EXPECT_NEAR(actual.b, expected.b, 1e-6f) << "t=" << time;
	EXPECT_NEAR(actual.a, expected.a, 1e-6f) << "t=" << time;
}

TEST(Gradient, BlendModeInterpolatesColourAndAlphaSeparatelyWithClamping)
{
	// The colour keys are given out of time order, and the alpha 0.2 inside one of them must be
	// ignored, since alpha comes from its own keys. At 0.25 red has fallen to 0.75, while alpha is
	// halfway from 1 to 0 over its shorter span and gives 0.5.
	const Gradient gradient({{math::Color::Blue(), 1.0f}, {math::Color(1.0f, 0.0f, 0.0f, 0.2f), 0.0f}},
	                        {{1.0f, 0.0f}, {0.0f, 0.5f}}, GradientMode::Blend);
	const struct
	{
		float time;
		math::Color expected;
	} table[] = {
		{0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},    {0.25f, {0.75f, 0.0f, 0.25f, 0.5f}}, {0.5f, {0.5f, 0.0f, 0.5f, 0.0f}},
		{0.75f, {0.25f, 0.0f, 0.75f, 0.0f}}, {1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},    {-3.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
		{7.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
	};
	for (const auto& row : table)
	{
		ExpectColor(gradient.Evaluate(row.time), row.expected, row.time);
	}
}

TEST(Gradient, FixedModeTakesTheFirstKeyAtOrAfterTime)
{
	// Nothing is mixed here. Time 0.2 still belongs to the red key and 0.21 already takes green.
	// Alpha switches on its own after 0.5, and past the last key the last one holds.
	const Gradient gradient({{math::Color::Red(), 0.2f}, {math::Color::Green(), 0.6f}, {math::Color::Blue(), 1.0f}},
	                        {{0.5f, 0.5f}, {1.0f, 0.9f}}, GradientMode::Fixed);
	const struct
	{
		float time;
		math::Color expected;
	} table[] = {
		{0.0f, {1.0f, 0.0f, 0.0f, 0.5f}},  {0.2f, {1.0f, 0.0f, 0.0f, 0.5f}},  {0.21f, {0.0f, 1.0f, 0.0f, 0.5f}},
		{0.5f, {0.0f, 1.0f, 0.0f, 0.5f}},  {0.51f, {0.0f, 1.0f, 0.0f, 1.0f}}, {0.6f, {0.0f, 1.0f, 0.0f, 1.0f}},
		{0.61f, {0.0f, 0.0f, 1.0f, 1.0f}}, {2.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
	};
	for (const auto& row : table)
	{
		ExpectColor(gradient.Evaluate(row.time), row.expected, row.time);
	}
}

TEST(Gradient, DefaultsEmptyListsAndKeyLimits)
{
	ExpectColor(Gradient().Evaluate(0.3f), math::Color::White(), 0.3f);
	ExpectColor(Gradient({}, {}, GradientMode::Blend).Evaluate(0.3f), math::Color::White(), 0.3f);
	// A missing alpha list counts as fully opaque.
	ExpectColor(Gradient({{math::Color::Red(), 0.5f}}, {}, GradientMode::Blend).Evaluate(0.9f), math::Color::Red(),
	            0.9f);

	std::vector<GradientAlphaKey> eight(8, GradientAlphaKey{1.0f, 0.5f});
	Gradient gradient;
	EXPECT_NO_THROW(gradient.SetKeys({}, eight));
	// Eight keys are accepted above, so the ninth tests the limit exactly.
	eight.push_back({1.0f, 0.5f});
	LogCapture capture;
	EXPECT_THROW(gradient.SetKeys({}, eight), AssertionException);
	EXPECT_THROW(gradient.SetKeys({{math::Color::Red(), 1.5f}}, {}), AssertionException);
	EXPECT_THROW(gradient.SetKeys({{math::Color::Red(), std::nanf("")}}, {}), AssertionException);
	// The last two refused calls passed an empty alpha list, so eight remaining keys show that a
	// failed SetKeys changes neither list.
	EXPECT_EQ(gradient.AlphaKeys().size(), 8u);
}

} // namespace
} // namespace platform::core
