/*
 * Shows the scene loading window through the flow controller and checks the drawn frame at two
 * progress values. Positions come from the window's own transforms, while colours are compared
 * with the constants below. Progress is set before a step, because the picture changes when a
 * frame is drawn.
 */
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/meta/SceneLoadingWindow.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

constexpr Color32 Backdrop{0x10, 0x18, 0x22, 255};
constexpr Color32 BarTrack{0x2B, 0x3A, 0x4E, 255};
constexpr Color32 BarFill{0xE0, 0xA0, 0x30, 255};

class SceneLoadingScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	/// The shipped English texts of the window.
	SceneLoadingScreenshotTest()
		: MetaScreenshotTest({{"Loading/Title", "Loading"},
	                          {"Loading/Hint_1", "Extract before the timer runs out, or lose what you carry."},
	                          {"Loading/Hint_2", "Heavier armour slows you down: pack for the raid you plan."},
	                          {"Loading/Hint_3", "Break down loot you do not need for crafting materials."}})
	{
	}

	void SetUp() override
	{
		MetaScreenshotTest::SetUp();
		SceneLoadingWindow::RegisterTypes();
	}
};

TEST_F(SceneLoadingScreenshotTest, TheWindowCoversTheScreenWithItsTitleHintAndAHalfFilledBar)
{
	auto* window = dynamic_cast<SceneLoadingWindow*>(flow->ShowSceneLoading(true));
	ASSERT_NE(window, nullptr);
	window->SetProgress(0.5f);
	app->Step();
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-scene-loading.png");

	Fixture::ExpectColor(shot->GetPixel(10, 10), Backdrop, "the backdrop, at full alpha at once");
	const Rect bar = RectOf(*window, "Bar");
	EXPECT_NEAR(bar.width, 500.0f, 1.0f) << "1000 of 1920 canvas units";
	// At half progress the fill ends 250 pixels into the 500 pixel bar. Sampling at 125 and 375
	// keeps well away from that edge.
	Fixture::ExpectColor(At(bar, 0.25f, 0.5f), BarFill, "the filled half");
	Fixture::ExpectColor(At(bar, 0.75f, 0.5f), BarTrack, "the empty half");
	const Rect fill = RectOf(*window, "Bar/Fill");
	EXPECT_NEAR(fill.width, bar.width / 2.0f, 1.0f);
	EXPECT_GT(BrightPixels(RectOf(*window, "Title")), 200) << "the localised title";
	EXPECT_GT(BrightPixels(RectOf(*window, "Hint")), 200) << "the hint";
	// The table holds three hints, so the test accepts any key with the common prefix and does not
	// depend on which one was picked.
	EXPECT_NE(window->HintKey().find("Loading/Hint_"), std::string::npos);

	window->SetProgress(1.0f);
	app->Step();
	// The sample lies 475 pixels into the bar, which was still track at half progress. The bar
	// rect from the first frame is reused, since only the fill changes.
	Fixture::ExpectColor(At(bar, 0.95f, 0.5f), BarFill, "the full bar");
}

} // namespace
} // namespace Zarnok::UI
