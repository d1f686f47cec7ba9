/*
 * Plays UI tweeners on one element and checks the values they write at chosen moments. A test sets
 * a tweener's public fields, starts it with PlaySingle or PlayLooped, and steps the app; the sum
 * of the steps says how far the tween has come. Alpha and scale tweeners write their start values
 * at once, before any step. Stopping a tween leaves the values where they are, and so does
 * switching the object off.
 */
#include "ui/framework/tweeners/UITweener.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticles.h"
#include "platform/ui/UISystem.h"
#include "ui/framework/tweeners/ColorSequenceTweener.h"
#include "ui/framework/tweeners/GenericTweeners.h"
#include "ui/framework/tweeners/UITweenerGroup.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color;
using platform::tween::Ease;
using platform::tween::LoopType;

class UITweenerTest : public ::testing::Test
{
protected:
	platform::core::HeadlessApp app;
	platform::ui::UISystem ui;
	platform::tween::TweenSystem tweens;
	platform::ui::RectTransform& element = platform::ui::CreateRect("Element", nullptr);
	// Initialisers run in the order of declaration, so element must stay above the two components
	// added to its object.
	platform::ui::Image& image = element.Object().AddComponent<platform::ui::Image>();
	platform::ui::CanvasGroup& group = element.Object().AddComponent<platform::ui::CanvasGroup>();

	/// Two frames: one frame's scaled time is capped at a third of a second.
	void HalfSecond()
	{
		// One step of 0.5 would count as about 0.333 because of the cap, while two of 0.25 pass
		// whole.
		app.Step(0.25);
		app.Step(0.25);
	}
};

TEST_F(UITweenerTest, AnAlphaTweenerResetsBothTargetsAndAnimatesTheNamedOne)
{
	auto& fade = element.Object().AddComponent<GenericAlphaTweener>();
	fade.targetCanvasGroup = &group;
	fade.targetGraphic = &image;
	// The type picks the target that is animated. The other one gets the start value and then
	// stays there.
	fade.targetType = GenericAlphaTweener::TargetType::Graphic;
	fade.fromAlpha = 0.2f;
	fade.toAlpha = 1.0f;
	fade.duration = 1.0f;
	fade.ease = Ease::Linear;
	// Differs from fromAlpha, so that the reset to 0.2 can be seen.
	group.SetAlpha(0.7f);
	fade.PlaySingle();
	EXPECT_FLOAT_EQ(group.Alpha(), 0.2f);
	EXPECT_FLOAT_EQ(image.GetColor().a, 0.2f);
	HalfSecond();
	// Linear from 0.2 to 1.0 in one second: after half a second it is 0.2 + 0.8 * 0.5 = 0.6.
	EXPECT_NEAR(image.GetColor().a, 0.6f, 1e-3f);
	EXPECT_FLOAT_EQ(group.Alpha(), 0.2f) << "only the graphic is animated";
	EXPECT_FLOAT_EQ(image.GetColor().r, 1.0f) << "the colour keeps its red, green and blue";
}

TEST_F(UITweenerTest, AGroupRestartsEveryMemberAndAStopLeavesTheValuesWhereTheyAre)
{
	auto& scale = element.Object().AddComponent<GenericScaleTweener>();
	scale.pivot = &element;
	scale.fromScaleScalar = 1.0f;
	scale.toScaleScalar = 2.0f;
	scale.duration = 1.0f;
	scale.ease = Ease::Linear;
	auto& fade = element.Object().AddComponent<GenericAlphaTweener>();
	// The alpha range and target type keep their defaults; the checks below rest on a run from 0
	// to 1 on the canvas group.
	fade.targetCanvasGroup = &group;
	fade.duration = 1.0f;
	fade.ease = Ease::Linear;
	auto& members = element.Object().AddComponent<UITweenerGroup>();
	members.members = {&scale, &fade};
	EXPECT_EQ(members[1], &fade);

	members.PlayLooped(LoopType::Yoyo);
	HalfSecond();
	EXPECT_NEAR(element.LocalScale().x, 1.5f, 1e-3f);
	EXPECT_NEAR(group.Alpha(), 0.5f, 1e-3f);
	// Called while the looped run is still under way: the new run takes its place and both members
	// jump back to their start.
	members.PlaySingle();
	EXPECT_FLOAT_EQ(element.LocalScale().x, 1.0f) << "replaying starts from the set-up values";
	EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
	app.Step(0.25);
	members.Stop();
	const float stoppedScale = element.LocalScale().x;
	const float stoppedAlpha = group.Alpha();
	EXPECT_NEAR(stoppedScale, 1.25f, 1e-3f);
	// A tween still running would reach a scale of 1.75 here.
	HalfSecond();
	EXPECT_FLOAT_EQ(element.LocalScale().x, stoppedScale) << "stopped, not completed";
	EXPECT_FLOAT_EQ(group.Alpha(), stoppedAlpha);
	EXPECT_EQ(scale.RunningTween(), nullptr);

	// Disabling the object kills the tween where it is.
	scale.PlaySingle();
	HalfSecond();
	element.Object().SetActive(false);
	const float hidden = element.LocalScale().x;
	element.Object().SetActive(true);
	// The tween had half its time left, so the scale would move now if switching the object on
	// resumed it.
	HalfSecond();
	EXPECT_FLOAT_EQ(element.LocalScale().x, hidden);
}

TEST_F(UITweenerTest, AColourSequenceOfWaitsChangesNothingAndALoopReturnsToTheOriginalColour)
{
	auto& sequence = element.Object().AddComponent<ColorSequenceTweener>();
	sequence.graphic = &image;
	image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
	using Node = ColorSequenceTweener::NodeConfig;
	// A wait takes time but applies no colour, so the white here is never seen. The two waits add
	// up to the 0.5 seconds checked below.
	sequence.nodes = {{ColorSequenceTweener::NodeMode::Wait, Color::White(), 0.3f, Ease::Linear},
	                  {ColorSequenceTweener::NodeMode::Wait, Color::White(), 0.2f, Ease::Linear}};
	sequence.PlaySingle();
	ASSERT_NE(sequence.RunningTween(), nullptr);
	EXPECT_NEAR(sequence.RunningTween()->FullDuration(), 0.5, 1e-6);
	// Counts as a third of a second under the cap, which is past the first wait of 0.3 and inside
	// the second.
	app.Step(0.4);
	EXPECT_FLOAT_EQ(image.GetColor().g, 0.4f);

	// Half a second to red, then half a second back. The second node ignores its white and uses
	// the colour the image had at play: red goes 0.2, 1.0, 0.2.
	sequence.nodes = {Node{ColorSequenceTweener::NodeMode::ExactColor, {1.0f, 0.0f, 0.0f, 1.0f}, 0.5f, Ease::Linear},
	                  Node{ColorSequenceTweener::NodeMode::OriginalColor, Color::White(), 0.5f, Ease::Linear}};
	sequence.PlaySingle();
	HalfSecond();
	EXPECT_NEAR(image.GetColor().r, 1.0f, 1e-3f);
	HalfSecond();
	EXPECT_NEAR(image.GetColor().r, 0.2f, 1e-3f) << "back to the colour it had when play started";
	EXPECT_NEAR(image.GetColor().b, 0.6f, 1e-3f);

	// One loop is both nodes, one second. At 1.25 seconds the second loop has run backwards for
	// 0.25, half way from 0.2 to 1.0: 0.2 + 0.8 * 0.5 = 0.6.
	sequence.PlayLooped(LoopType::Yoyo);
	HalfSecond();
	HalfSecond();
	app.Step(0.25);
	EXPECT_NEAR(image.GetColor().r, 0.6f, 1e-3f) << "the second loop runs back: half way from red";
	EXPECT_TRUE(sequence.RunningTween()->IsActive()) << "looping without end";
}

TEST_F(UITweenerTest, AParticlesTweenerLastsTheEmittersDurationAndItsStopStopsTheEmitter)
{
	auto& emitter = element.Object().AddComponent<platform::ui::UIParticles>();
	platform::ui::UIParticles::Settings settings;
	settings.duration = 0.75f;
	settings.rate = 40.0f;
	// Longer than the emitter's duration, so particles are still alive when the emitter is stopped
	// half a second in.
	settings.lifetime = 2.0f;
	emitter.SetSettings(settings);
	auto& burst = element.Object().AddComponent<GenericParticlesTweener>();
	burst.particles = &emitter;

	burst.PlaySingle();
	ASSERT_NE(burst.RunningTween(), nullptr);
	EXPECT_NEAR(burst.RunningTween()->FullDuration(), 0.75, 1e-6);
	app.Step(0.25);
	EXPECT_TRUE(emitter.IsPlaying()) << "the callback starts the emitter";
	app.Step(0.25);
	EXPECT_TRUE(burst.RunningTween()->IsActive());
	ASSERT_GT(emitter.LiveCount(), 0);

	burst.Stop();
	EXPECT_EQ(burst.RunningTween(), nullptr);
	EXPECT_FALSE(emitter.IsPlaying());
	EXPECT_GT(emitter.LiveCount(), 0) << "live particles are not cleared";

	// Played again, it runs to its end.
	burst.PlaySingle();
	// Held so that the end can be checked on this very tween. The four steps make one second, more
	// than the 0.75 it needs.
	const auto tween = burst.RunningTween();
	for (int frame = 0; frame < 4; ++frame)
	{
		app.Step(0.25);
	}
	EXPECT_TRUE(tween->IsComplete());
}

} // namespace
} // namespace Zarnok::UI
