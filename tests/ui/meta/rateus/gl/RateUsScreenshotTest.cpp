/*
 * Draws the rate window as the manager opens it and samples its colours before and after four
 * stars are chosen. The run flags are prepared before the test and cleared afterwards, and two
 * extractions bring the profile to the threshold. The first picture must show unlit stars and no
 * rate button, the second four lit stars and the button in its place.
 */
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/rateus/RateUsManager.h"
#include "ui/meta/rateus/RateUsRatingButton.h"
#include "ui/meta/rateus/RateUsTypes.h"
#include "ui/meta/rateus/RateUsWindow.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

constexpr Color32 Panel{0x1A, 0x26, 0x36, 255};
constexpr Color32 StarOff{0x3A, 0x4A, 0x5E, 255};
constexpr Color32 StarOn{0xF2, 0xB2, 0x33, 255};
constexpr Color32 Secondary{0x2B, 0x3A, 0x4E, 255};
constexpr Color32 Rate{0x2F, 0x9E, 0x5B, 255};

class RateUsScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	RateUsScreenshotTest() { registerScreenTypes = &RegisterRateUsTypes; }
	void Prepare() override
	{
		RateUsManager::ExtractedThisSession = true;
		RateUsManager::NotShowThisSession = false;
	}
	void TearDown() override
	{
		// The flags are static and outlive the fixture; left set, they would change what the
		// manager does in a later test of the same process.
		RateUsManager::ExtractedThisSession = false;
		RateUsManager::NotShowThisSession = false;
		testing::MetaScreenshotTest::TearDown();
	}
};

TEST_F(RateUsScreenshotTest, TheWindowAsksForStarsAndLightsThoseChosen)
{
	if (IsSkipped())
	{
		return;
	}
	SharedLogicCommand::GameStatisticModule::AddExtraction();
	SharedLogicCommand::GameStatisticModule::AddExtraction();
	platform::core::SceneObject::Create("MetaScene").AddComponent<RateUsManager>();
	app->Step(); // the manager shows the window on entering the meta scene
	auto* window = AfterFadeIn<RateUsWindow>("RateUsWindow");
	ASSERT_NE(window, nullptr) << "the manager showed the window on entering the meta scene";
	KeepShot("zarnok-rate-us.png");

	const Rect panel = RectOf(*window, "Panel");
	// Half a pixel per canvas unit: 900 units become 450 pixels, and the 1920 units of the full
	// width become 960.
	EXPECT_NEAR(panel.width, 450.0f, 1.0f) << "900 of 1920 canvas units";
	Fixture::ExpectColor(At(panel, 0.03f, 0.5f), Panel, "the panel");
	EXPECT_GT(PixelsUnlike(RectOf(*window, "Panel/RateState/Title"), Panel), 200) << "the question";
	for (const auto& star : window->_StarsButtons)
	{
		Fixture::ExpectColor(At(RectOf(*star), 0.5f, 0.5f), StarOff, star->Object().Name().c_str());
	}
	Fixture::ExpectColor(At(RectOf(*window->_RateLaterButton), 0.05f, 0.5f), Secondary, "later");
	Fixture::ExpectColor(At(RectOf(*window->_RefuseButton), 0.05f, 0.5f), Secondary, "refuse");
	EXPECT_GT(PixelsUnlike(RectOf(*window->_RefuseButton, "Label"), Secondary), 50) << "refuse's label";
	// Between the later and refuse buttons, where rate shows once a star is chosen.
	Fixture::ExpectColor(At(RectOf(*window->_RateButton), 0.5f, 0.15f), Panel, "rate waits for a star");

	// Index 3 is the fourth star, so indices 0 to 3 are expected lit and index 4 stays off.
	window->_StarsButtons[3]->OnButtonClick();
	// One and a half seconds at 60 frames per second, for the stars to light in turn and the
	// button to fade in.
	Frames(90);
	for (int star = 0; star < 5; ++star)
	{
		Fixture::ExpectColor(At(RectOf(*window->_StarsButtons[star]), 0.5f, 0.5f), star < 4 ? StarOn : StarOff,
		                     window->_StarsButtons[star]->Object().Name().c_str());
	}
	Fixture::ExpectColor(At(RectOf(*window->_RateButton), 0.5f, 0.15f), Rate, "rate after a star");
	EXPECT_GT(PixelsUnlike(RectOf(*window->_RateButton, "Label"), Rate), 50) << "rate's label";
	KeepShot("zarnok-rate-us-four-stars.png");
}

} // namespace
} // namespace Zarnok::UI
