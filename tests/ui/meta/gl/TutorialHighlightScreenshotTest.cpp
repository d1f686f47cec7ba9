/*
 * Checks by pixels that the tutorial overlay darkens the screen beneath it while a highlighted
 * control keeps its colour and place. SetUp builds a plain blue panel with a red control on a
 * canvas ordered below the gui's. The test then samples the same points before the highlight,
 * during it and after it is removed.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/meta/TutorialHighlightOverlay.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color;
using platform::math::Color32;
using platform::math::Rect;

constexpr Color32 Backdrop{0x30, 0x60, 0xC0, 255};
constexpr Color32 Control{0xE0, 0x40, 0x30, 255};

class TutorialHighlightScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	TutorialHighlightScreenshotTest()
		: MetaScreenshotTest({{"Tutorial/Skip", "Skip tutorial"}, {"Tutorial/DontShowAgain", "Do not show again"}})
	{
	}

	void SetUp() override
	{
		MetaScreenshotTest::SetUp();
		if (IsSkipped())
		{
			return;
		}
		TutorialHighlightOverlay::RegisterTypes();
		// A screen of its own canvas beneath the screen manager's.
		platform::ui::Canvas& beneath = platform::ui::CreateCanvas("Beneath", -10);
		platform::ui::RectTransform& panel = platform::ui::CreateRect("Panel", &beneath.GetTransform());
		// Anchors at opposite corners with no extra size stretch the panel over the whole canvas,
		// so the fixed sample point is sure to hit it.
		panel.SetAnchorMin({0, 0});
		panel.SetAnchorMax({1, 1});
		panel.SetSizeDelta({0, 0});
		panel.Object().AddComponent<platform::ui::Image>().SetColor(Color(Backdrop));
		control = &platform::ui::CreateRect("Control", &panel);
		control->SetSizeDelta({400, 200});
		control->Object().AddComponent<platform::ui::Image>().SetColor(Color(Control));
	}

	platform::ui::RectTransform* control = nullptr;
};

TEST_F(TutorialHighlightScreenshotTest, TheTintDarkensEverythingButTheLiftedControl)
{
	auto* overlay = gui->Show<TutorialHighlightOverlay>(GuiScreenType::Tooltip, false);
	ASSERT_NE(overlay, nullptr);
	// Four steps of 0.2 let 0.8 seconds pass, so a missing tint is not just a fade that has yet to
	// begin.
	for (int frame = 0; frame < 4; ++frame)
	{
		app->Step(0.2); // the overlay's fade-in
	}
	ASSERT_NE(shot, nullptr);
	// The control covers columns 380 to 580, so column 20 shows the backdrop alone.
	Fixture::ExpectColor(shot->GetPixel(20, 270), Backdrop, "nothing lifted: no tint");

	overlay->Highlight(*control);
	app->Step();
	KeepShot("zarnok-tutorial-highlight.png");
	const Rect lifted = platform::ui::RectTransformUtility::PixelRect(*control);
	EXPECT_NEAR(lifted.width, 200.0f, 1.0f) << "400 of 1920 canvas units, where it was";
	// The control was created centred, so its middle must still be at column 480 once it is
	// lifted.
	EXPECT_NEAR(lifted.x + lifted.width / 2, Width / 2.0f, 1.0f);
	Fixture::ExpectColor(At(lifted, 0.5f, 0.5f), Control, "the lifted control, above the tint");
	const Color32 dimmed = shot->GetPixel(20, 270);
	// The backdrop's blue is 192, so the dimmed value must lie between 1 and 63.
	EXPECT_LT(dimmed.b, Backdrop.b / 3) << "the backdrop beneath the tint";
	EXPECT_GT(dimmed.b, 0) << "darkened, not hidden";
	EXPECT_GT(BrightPixels(RectOf(*overlay, "SkipControls/Skip")), 100) << "the skip button's label";

	overlay->DehighlightAll();
	app->Step();
	Fixture::ExpectColor(shot->GetPixel(20, 270), Backdrop, "all put back: the tint is off");
	// Uses the rect measured while the control was lifted, so it also shows that the control did
	// not end up elsewhere.
	Fixture::ExpectColor(At(lifted, 0.5f, 0.5f), Control, "the control back in its place");
}

} // namespace
} // namespace Zarnok::UI
