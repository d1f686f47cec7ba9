/*
 * Tests the settings dialog against recorders and in-memory stores, so that each change can be
 * read back from where it should arrive. The dialog is opened through the flow controller, and its
 * sliders, toggles and buttons are driven directly. Volumes are restored as soon as it opens, but
 * the quality toggle follows one frame later, which is why the tests step once before they look at
 * it. The preference store is replaced for each test, and the clipboard and launcher are handed
 * over as static services that must be withdrawn again.
 */
#include "libs/utils/BuildVersionHelper.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Clipboard.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "tests/ui/framework/GuiTestSupport.h"
#include "ui/meta/settings/IMusicVolume.h"
#include "ui/meta/settings/MetaSettingsScreen.h"
#include "ui/meta/settings/SettingsTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zarnok::UI::testing
{
namespace
{

/// The music player's calls, in order: "mute", "unmute", "volume <v>".
class RecordingMusic final : public IMusicVolume
{
public:
	void SetMuted(bool muted) override { Calls.push_back(muted ? "mute" : "unmute"); }
	// std::to_string writes six decimals, so 0.75 is recorded as "volume 0.750000" and the
	// expected texts must match that form.
	void SetMasterVolume(float volume) override { Calls.push_back("volume " + std::to_string(volume)); }
	std::vector<std::string> Calls;
};

/// The settings dialog from its shipped template, with the shipped texts, an in-memory preference store, a
/// recording audio backend, music player, clipboard and browser launcher.
class MetaSettingsScreenTest : public GuiFixture
{
protected:
	MetaSettingsScreenTest()
	{
		RegisterSettingsTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		std::filesystem::copy_file(SourceRoot() / "data" / "Screens" / "MetaSettingsScreen.json",
		                           scratch.Path() / "Screens" / "MetaSettingsScreen.json");
		// An empty store, so no key from an earlier test passes for a saved setting.
		platform::core::Preferences::SetCurrent(std::make_unique<platform::core::Preferences>());
		// Level 2 is high; the first-start test expects that toggle to come on because nothing is
		// stored.
		platform::core::Application::Current().SetQualityLevel(2);
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		container.RegisterInstance<TavrikLib::Localization::ILocalization>(world.texts);
		// The container and the fixture share this object, which lets a test read the calls the
		// dialog made.
		container.RegisterInstance<IMusicVolume, RecordingMusic>(music);
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		flow->SetServices(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, static_cast<IGui*>(gui)), nullptr, nullptr);
		container.RegisterInstance<FlowController>(platform::core::Handle<FlowController>(flow));
		MetaSettingsScreen::SetPlatformServices(&clipboard, &spawner);
	}
	~MetaSettingsScreenTest() override
	{
		// The dialog keeps these two addresses in static state, and the clipboard and launcher are
		// members about to be destroyed.
		MetaSettingsScreen::SetPlatformServices(nullptr, nullptr);
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	// Throws when the dialog is missing or of another type, since a reference cannot express
	// failure.
	MetaSettingsScreen& Open()
	{
		auto* screen = dynamic_cast<MetaSettingsScreen*>(
			flow->Show<"MetaSettingsScreen">(GuiScreenType::Dialog));
		if (screen == nullptr)
		{
			throw std::runtime_error("the settings dialog did not open");
		}
		return *screen;
	}
	static platform::core::Preferences& Stored() { return platform::core::Preferences::Current(); }
	static bool IsOn(const platform::core::Handle<platform::ui::Toggle>& toggle) { return toggle->IsOn(); }

	ProfileWorld world;
	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(), 1};
	std::shared_ptr<RecordingMusic> music = std::make_shared<RecordingMusic>();
	platform::services::MemoryClipboard clipboard;
	platform::services::RecordingProcessSpawner spawner;
	FlowController* flow = nullptr;
};

TEST_F(MetaSettingsScreenTest, AFirstStartShowsTheDefaultsAndStoresNoVolume)
{
	MetaSettingsScreen& screen = Open();
	EXPECT_FLOAT_EQ(screen.soundSlider->Value(), 0.5f);
	EXPECT_FLOAT_EQ(screen.musicSlider->Value(), 0.2f);
	// Showing a default must not save it; the keys stay absent until the player moves a slider.
	EXPECT_FALSE(Stored().HasKey("Sounds"));
	EXPECT_FALSE(Stored().HasKey("Music"));
	EXPECT_TRUE(music->Calls.empty()) << "restoring the values applies nothing";
	EXPECT_FALSE(IsOn(screen.graphicsHighToggle)) << "the quality toggle waits one frame";

	app.Step();
	EXPECT_TRUE(IsOn(screen.graphicsHighToggle)) << "the engine's level while none is stored";
	EXPECT_FALSE(IsOn(screen.graphicsLowToggle));
	// The fallback of -1 tells a missing key from a stored level. Unlike the volumes, the quality
	// is restored through the ordinary change path, so it ends up stored although the player
	// touched nothing.
	EXPECT_EQ(Stored().GetInt("GraphicsQuality", -1), 2) << "switching it on stores it again";
	// The bar is drawn by moving the fill's right anchor, so its x equals the slider's value.
	const platform::ui::RectTransform* fill = platform::ui::RectOf(screen.soundSliderFill->Object());
	EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.5f) << "the sound bar drawn half full";
}

TEST_F(MetaSettingsScreenTest, EveryChangeIsAppliedAndStoredAtOnce)
{
	MetaSettingsScreen& screen = Open();
	// Lets the delayed quality toggle settle first, so it cannot override the choice made further
	// down.
	app.Step();

	screen.musicSlider->SetValue(0.0f);
	screen.musicSlider->SetValue(0.75f);
	// The order matters here: the mute state is sent before the volume on each change, and zero
	// counts as muted.
	EXPECT_EQ(music->Calls, (std::vector<std::string>{"mute", "volume 0.000000", "unmute", "volume 0.750000"}));
	EXPECT_FLOAT_EQ(Stored().GetFloat("Music", -1.0f), 0.75f);

	screen.soundSlider->SetValue(0.0f);
	EXPECT_TRUE(audio.IsMuted());
	screen.soundSlider->SetValue(0.3f);
	EXPECT_FALSE(audio.IsMuted());
	EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.3f);
	EXPECT_FLOAT_EQ(Stored().GetFloat("Sounds", -1.0f), 0.3f);

	screen.graphicsMediumToggle->SetIsOn(true);
	EXPECT_EQ(Stored().GetInt("GraphicsQuality", -1), 1);
	EXPECT_EQ(platform::core::Application::Current().QualityLevel(), 1);
	EXPECT_FALSE(IsOn(screen.graphicsHighToggle)) << "one quality at a time";

	flow->GoBack();
	EXPECT_FALSE(screen.Object().ActiveSelf()) << "back hides the dialog";
	// Makes the engine disagree with the store, 0 against 1, so a medium toggle after reopening
	// can only come from the stored value.
	platform::core::Application::Current().SetQualityLevel(0);
	MetaSettingsScreen& reopened = Open();
	EXPECT_FLOAT_EQ(reopened.musicSlider->Value(), 0.75f);
	app.Step();
	EXPECT_TRUE(IsOn(reopened.graphicsMediumToggle)) << "the stored level, not the engine's";
	EXPECT_FALSE(IsOn(reopened.graphicsLowToggle));
}

TEST_F(MetaSettingsScreenTest, AStoredQualityOutsideTheLevelsIsClampedToOne)
{
	// Levels run from 0 to 2, so 7 becomes 2 and -3 becomes 0.
	for (const auto& [stored, expected] : {std::pair{7, 2}, std::pair{-3, 0}})
	{
		Stored().SetInt("GraphicsQuality", stored);
		MetaSettingsScreen& screen = Open();
		app.Step();
		EXPECT_TRUE(IsOn(screen[expected])) << "stored " << stored;
		// The corrected level replaces the bad one in the store.
		EXPECT_EQ(Stored().GetInt("GraphicsQuality", -1), expected);
		// Closing the dialog makes the next round open it again and read the newly stored value.
		flow->Hide("MetaSettingsScreen", true);
		app.Step();
	}
	// Index 3 is one past the last toggle. The cast discards the result, as only the exception
	// matters.
	EXPECT_THROW((void)Open()[3], std::out_of_range);
}

TEST_F(MetaSettingsScreenTest, TheVersionIsCopiedAndTheLegalPagesOpenInTheBrowser)
{
	MetaSettingsScreen& screen = Open();
	const std::string version = BuildVersionHelper::GetBuildVersion();
	// Searching backwards from position 0 can match only at the very start, so this tests for a
	// prefix.
	ASSERT_EQ(version.rfind("v. ", 0), 0u);
	EXPECT_EQ(screen.buildVersionText->GetText(), "Version:" + version);

	screen.buildVersionButton->OnClick().Invoke();
	EXPECT_EQ(clipboard.GetText(), version) << "exactly the text after the caption and the colon";

	screen.termsOfUseButton->OnClick().Invoke();
	screen.privacyPolicyButton->OnClick().Invoke();
	// Fatal, because the two lines below index into the list.
	ASSERT_EQ(spawner.Spawned().size(), 2u);
	// The last argument is the address; the launcher's command before it is not compared here.
	EXPECT_EQ(spawner.Spawned()[0].back(), MetaSettingsScreen::TermsOfUseUrl);
	EXPECT_EQ(spawner.Spawned()[1].back(), MetaSettingsScreen::PrivacyPolicyUrl);
	EXPECT_NE(std::string(MetaSettingsScreen::TermsOfUseUrl).find("/terms-of-use/"), std::string::npos);
	EXPECT_NE(std::string(MetaSettingsScreen::PrivacyPolicyUrl).find("/privacy-policy/"), std::string::npos);

	screen.backgroundButton->OnClick().Invoke();
	EXPECT_FALSE(screen.Object().ActiveSelf()) << "tapping the background goes back";
}

} // namespace
} // namespace Zarnok::UI::testing
