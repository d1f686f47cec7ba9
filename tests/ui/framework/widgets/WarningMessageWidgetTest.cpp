/*
 * Plays a warning label's sequence and checks it at chosen moments against the label's alpha and
 * the widget's x scale. Play starts the sequence, and stepping the frame loop moves it through the
 * fade in, the pulsing stay and the fade out. The tests change durations and switches on the
 * shared widget before they call Play.
 */
#include "ui/framework/widgets/WarningMessageWidget.h"

#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

class WarningMessageWidgetTest : public platform::ui::testing::UiFixture
{
protected:
	WarningMessageWidgetTest()
	{
		platform::ui::RectTransform& rect = Child(root, "Warning", {800, 120});
		label = &rect.Object().AddComponent<platform::ui::Text>();
		widget = &rect.Object().AddComponent<WarningMessageWidget>();
		widget->SetLabel(label);
		// With linear eases an expected value is just the elapsed share of a stage, so the tests
		// can work theirs out by hand.
		widget->inColorEase = platform::tween::Ease::Linear;
		widget->stayScaleEase = platform::tween::Ease::Linear;
		widget->outColorEase = platform::tween::Ease::Linear;
		widget->durationIn = 0.5f;
		widget->durationOut = 0.5f;
		widget->scalePeriod = 1.0f;
		widget->stayMaxScale = 1.5f;
	}

	float Scale() const { return widget->GetTransform().LocalScale().x; }

	platform::tween::TweenSystem tweens;
	platform::ui::Text* label = nullptr;
	WarningMessageWidget* widget = nullptr;
};

TEST_F(WarningMessageWidgetTest, PlayFadesInPulsesForTheStayThenFadesOut)
{
	widget->durationStay = 2.5f; // two whole pulses: out to the largest scale and back
	label->SetAlpha(0.6f);
	widget->Play();
	EXPECT_FLOAT_EQ(label->Alpha(), 0.0f) << "resetColor starts from a transparent label";
	app.StepFor(0.25);
	EXPECT_NEAR(label->Alpha(), 0.5f, 0.05f) << "fading in over durationIn";
	EXPECT_FLOAT_EQ(Scale(), 1.0f) << "no pulse while fading in";
	// One second has now passed, 0.5 of it in the pulse. Half of a 1 s period gives 1 + 0.5 * (1.5
	// - 1) = 1.25.
	app.StepFor(0.75);
	EXPECT_FLOAT_EQ(label->Alpha(), 1.0f);
	EXPECT_NEAR(Scale(), 1.25f, 0.03f) << "half way out to the largest scale";
	app.StepFor(0.5);
	EXPECT_NEAR(Scale(), 1.5f, 0.03f) << "the largest scale after one period";
	app.StepFor(1.0);
	EXPECT_NEAR(Scale(), 1.0f, 0.03f) << "back to rest after the second period";
	EXPECT_FLOAT_EQ(label->Alpha(), 1.0f) << "still showing until the stay ends";
	// The stay runs for whole periods, so 2.5 s at 1 s each lasts 2 s. The fade out therefore
	// begins at 2.5 s, and 2.75 s is its middle.
	app.StepFor(0.25);
	EXPECT_NEAR(label->Alpha(), 0.5f, 0.05f) << "fading out over durationOut";
	app.StepFor(0.5);
	EXPECT_FLOAT_EQ(label->Alpha(), 0.0f);
	EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(WarningMessageWidgetTest, WithoutPlayInOrPlayOutTheLabelKeepsItsAlpha)
{
	widget->playIn = false;
	widget->playOut = false;
	widget->durationStay = 1.0f;
	label->SetAlpha(1.0f);
	widget->Play();
	app.StepFor(0.5);
	EXPECT_NEAR(Scale(), 1.25f, 0.03f) << "the pulse starts at once";
	app.StepFor(2.0);
	EXPECT_FLOAT_EQ(label->Alpha(), 1.0f) << "no fade out: the last stage stays on screen";
	EXPECT_NEAR(Scale(), 1.5f, 0.03f) << "one pulse out ends at the largest scale";

	// playIn without resetColor fades in from the alpha the label has.
	widget->playIn = true;
	widget->resetColor = false;
	widget->durationStay = 0.0f;
	label->SetAlpha(0.5f);
	widget->Play();
	EXPECT_FLOAT_EQ(label->Alpha(), 0.5f);
	EXPECT_FLOAT_EQ(Scale(), 1.0f) << "a new stage pulses from the rest scale";
	// Half of the 0.5 s fade covers half of the way from 0.5 to 1, which is 0.75.
	app.StepFor(0.25);
	EXPECT_NEAR(label->Alpha(), 0.75f, 0.05f);
}

TEST_F(WarningMessageWidgetTest, PlayingAgainReplacesTheRunningSequence)
{
	widget->durationStay = 10.0f;
	widget->Play();
	app.StepFor(1.0);
	widget->playIn = false;
	widget->durationStay = 0.0f;
	widget->durationOut = 1.0f;
	widget->Play();
	// Longer than the new 1 s fade but far short of the first play's 10 s stay, so alpha 0 can
	// only come from the second sequence.
	app.StepFor(1.5);
	EXPECT_FLOAT_EQ(label->Alpha(), 0.0f) << "the second play faded out";
	EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the first play's pulse no longer runs";

	// The size is rounded to the nearest integer; truncation would give 63.
	widget->SetFontSize(63.6f);
	EXPECT_EQ(label->FontSize(), 64);
}

} // namespace
} // namespace Zarnok::UI
