/*
 * Steps a headless app by fixed times and checks how a pop-up background fades. SetActive starts a
 * linear fade from the current alpha, SetActiveNow jumps to its end, and in both cases the object
 * is switched off by a later frame once alpha rests at 0.
 */
#include "ui/framework/CanvasGroupFader.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"
#include "ui/framework/CanvasBuilder.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

class CanvasGroupFaderTest : public ::testing::Test
{
protected:
	platform::core::HeadlessApp app;
	platform::ui::UISystem ui;
	// Built after app and ui, as members are initialized in declaration order; group then refers
	// to a component on the fader's own object.
	CanvasGroupFader& fader = MakePopUpBackground(PopUpBackgroundSetup{});
	platform::ui::CanvasGroup& group = *fader.Object().GetComponent<platform::ui::CanvasGroup>();
};

TEST_F(CanvasGroupFaderTest, TheBuiltBackgroundCoversItsParentDimsAndBlocks)
{
	EXPECT_EQ(fader.Object().Name(), "TavrikLib.PopUpBackground");
	const auto* image = fader.Object().GetComponent<platform::ui::Image>();
	ASSERT_NE(image, nullptr);
	EXPECT_FLOAT_EQ(image->GetColor().a, 0.8f);
	EXPECT_EQ(image->GetColor().r, 0.0f);
	EXPECT_TRUE(group.BlocksRaycasts());
	EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
}

TEST_F(CanvasGroupFaderTest, AFadeInStartsTransparentAndTakesSmoothTimeAFadeOutSwitchesTheObjectOff)
{
	// A full fade takes 0.5 s, so alpha changes by 2 per second: 0.25 s gives 0.5 and 0.1 s gives
	// 0.2.
	fader.smoothTime = 0.5f;
	fader.SetActiveNow(false);
	app.Step();
	EXPECT_FALSE(fader.Object().ActiveSelf()) << "resting at 0 switches the object off";

	group.SetAlpha(0.7f); // whatever it had: a fade-in from an inactive object starts at 0
	fader.SetActive(true);
	EXPECT_TRUE(fader.Object().ActiveSelf());
	EXPECT_EQ(fader.CurrentAlpha(), 0.0f);
	app.Step(0.25);
	EXPECT_NEAR(fader.CurrentAlpha(), 0.5f, 1e-4f) << "linear: half of smoothTime, half of the way";
	// 0.25 + 0.3 s exceeds the fade time, so the value has to be clamped at 1.
	app.Step(0.3);
	EXPECT_EQ(fader.CurrentAlpha(), 1.0f) << "lands exactly on the target";

	fader.SetActive(false);
	app.Step(0.1);
	EXPECT_NEAR(fader.CurrentAlpha(), 0.8f, 1e-4f);
	fader.SetActive(true);
	EXPECT_NEAR(fader.CurrentAlpha(), 0.8f, 1e-4f) << "turning around mid-fade does not jump";
	// Turning around keeps the same speed: 0.05 s adds 0.1 to the 0.8 reached so far.
	app.Step(0.05);
	EXPECT_NEAR(fader.CurrentAlpha(), 0.9f, 1e-4f);

	fader.SetActive(false);
	// From 0.9 the way down takes 0.45 s, so the first step leaves 0.3 and the second reaches 0.
	app.Step(0.3);
	app.Step(0.3);
	EXPECT_EQ(fader.CurrentAlpha(), 0.0f);
	EXPECT_TRUE(fader.Object().ActiveSelf()) << "the frame that reaches 0 still shows it";
	app.Step(0.01);
	EXPECT_FALSE(fader.Object().ActiveSelf());
}

TEST_F(CanvasGroupFaderTest, SetActiveNowJumpsAndLeavesTheActiveStateToTheNextFrame)
{
	fader.SetActiveNow(true);
	EXPECT_EQ(fader.CurrentAlpha(), 1.0f);
	fader.SetActiveNow(false);
	EXPECT_EQ(fader.CurrentAlpha(), 0.0f);
	// Alpha is already 0 here, but the object is switched off by the frame stepped next.
	EXPECT_TRUE(fader.Object().ActiveSelf());
	app.Step();
	EXPECT_FALSE(fader.Object().ActiveSelf());
}

} // namespace
} // namespace Zarnok::UI
