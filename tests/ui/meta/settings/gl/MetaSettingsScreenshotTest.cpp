/*
 * Draws the settings dialog with one stored volume and an engine quality level, then samples the
 * colours of its bars and toggles. The music volume comes from the store, the sound volume from
 * its default and the quality from the engine, so the picture covers three sources of a value.
 */
#include "platform/core/Application.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/meta/settings/MetaSettingsScreen.h"
#include "ui/meta/settings/SettingsTypes.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

constexpr Color32 Panel{0x1A, 0x26, 0x36, 255};
constexpr Color32 Track{0x2B, 0x3A, 0x4E, 255};
constexpr Color32 Amber{0xE0, 0xA0, 0x30, 255};

class MetaSettingsScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	void SetUp() override
	{
		RegisterSettingsTypes();
		testing::MetaScreenshotTest::SetUp();
		// Replaced after the base set-up and before the test body, so the test writes its one key
		// into an empty store.
		platform::core::Preferences::SetCurrent(std::make_unique<platform::core::Preferences>());
	}
};

TEST_F(MetaSettingsScreenshotTest, TheDialogDrawsItsVolumesQualityAndVersion)
{
	if (IsSkipped())
	{
		return;
	}
	// Stored before the dialog is shown, because it reads the volumes on opening.
	platform::core::Preferences::Current().SetFloat(MetaSettingsScreen::MusicKey, 0.8f);
	platform::core::Application::Current().SetQualityLevel(1);
	auto* screen = dynamic_cast<MetaSettingsScreen*>(flow->Show<"MetaSettingsScreen">(GuiScreenType::Dialog));
	ASSERT_NE(screen, nullptr);
	// The dialog fades in over half a second.
	for (int frame = 0; frame < 60; ++frame)
	{
		app->Step();
	}
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-meta-settings.png");

	const Rect panel = RectOf(*screen, "Panel");
	// Half a pixel per canvas unit, so 1000 units become 500 pixels.
	EXPECT_NEAR(panel.width, 500.0f, 1.0f) << "1000 of 1920 canvas units";
	Fixture::ExpectColor(At(panel, 0.02f, 0.5f), Panel, "the panel");
	const Rect sound = RectOf(*screen->soundSlider);
	// Samples on both sides of each bar's end: 0.25 and 0.75 around the sound's 0.5, and 0.75 and
	// 0.9 around the music's 0.8.
	Fixture::ExpectColor(At(sound, 0.25f, 0.5f), Amber, "the sound bar's filled half (0.5 by default)");
	Fixture::ExpectColor(At(sound, 0.75f, 0.5f), Track, "its empty half");
	const Rect music = RectOf(*screen->musicSlider);
	Fixture::ExpectColor(At(music, 0.75f, 0.5f), Amber, "the stored music volume 0.8");
	Fixture::ExpectColor(At(music, 0.9f, 0.5f), Track, "above 0.8");
	// Sampled near the left edge, away from the middle of the toggle.
	Fixture::ExpectColor(At(RectOf(*screen->graphicsMediumToggle), 0.05f, 0.5f), Amber, "medium, the engine's level");
	Fixture::ExpectColor(At(RectOf(*screen->graphicsHighToggle), 0.05f, 0.5f), Track, "high is off");
	EXPECT_GT(PixelsUnlike(RectOf(*screen, "Panel/Title"), Panel), 200) << "the title";
	EXPECT_GT(PixelsUnlike(RectOf(*screen->buildVersionText), Panel), 100) << "the version";
	EXPECT_GT(PixelsUnlike(RectOf(*screen, "Panel/Links/TermsOfUse/Label"), Track), 100) << "a legal link";
}

} // namespace
} // namespace Zarnok::UI
