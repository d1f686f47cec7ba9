/*
 * Checks that entering the meta scene opens the main menu, starts the menu playlist and applies
 * the stored sound and music volumes. Each test goes through Enter, which writes preferences,
 * builds the controller with its playlist and steps frames until the load succeeds. Results are
 * read from the flow state, the playlist and the audio system, whose recorded cues give the gain a
 * song really plays at. Preferences are reset around each test, since they are reached through a
 * static current object.
 */
#include "ui/meta/mainmenu/MetaSceneController.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/PlaylistController.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"
#include "tests/ui/meta/MetaTestSupport.h"
#include "tests/ui/meta/mainmenu/MenuTestSupport.h"
#include "ui/meta/mainmenu/MainMenuTypes.h"
#include "ui/meta/settings/IMusicVolume.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Zarnok::UI::testing
{
namespace
{

using platform::audio::PlaylistController;

// Absolute, so for a volume such as 1e-9 the volume check cannot tell it from zero and the mute
// flag has to.
constexpr float Tolerance = 1e-5f;

/// The meta scene's controller and music over the shipped songs, with a recording mixer.
class MetaSceneControllerTest : public MetaFixture
{
protected:
	MetaSceneControllerTest()
	{
		RegisterMainMenuTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		// Copied without the recursive option, so the files directly in the folder are taken and
		// its subfolders are not.
		std::filesystem::copy(std::filesystem::path(source != nullptr ? source : ".") / "data" / "Sounds",
		                      scratch.Path() / "Sounds");
		platform::core::Preferences::SetCurrent(nullptr);
	}
	~MetaSceneControllerTest() override { platform::core::Preferences::SetCurrent(nullptr); }

	/// Loads the scene's controller with the given preferences and runs its load to success.
	void Enter(std::optional<float> sounds, std::optional<float> music)
	{
		if (sounds)
		{
			platform::core::Preferences::Current().SetFloat("Sounds", *sounds);
		}
		if (music)
		{
			platform::core::Preferences::Current().SetFloat("Music", *music);
		}
		platform::core::SceneObject& scene = platform::core::SceneObject::Create("MetaScene");
		playlist = &platform::core::SceneObject::Create("Music").AddComponent<PlaylistController>();
		controller = &scene.AddComponent<MetaSceneController>();
		// Linked before Load, so the controller has its playlist from the start of loading.
		controller->playlistController = playlist;
		controller->Load();
		// Bounded to five frames, so a load that never succeeds fails the assertion below instead
		// of hanging.
		for (int frame = 0; frame < 5 && controller->LoadStatus() != SceneLoadStatus::Success; ++frame)
		{
			app.Step();
		}
		ASSERT_EQ(controller->LoadStatus(), SceneLoadStatus::Success);
		controller->OnLoadSucceded();
	}

	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(8), 1};
	MenuProfile profile;
	// Plain pointers to components owned by their scene objects. Every Enter overwrites both.
	MetaSceneController* controller = nullptr;
	PlaylistController* playlist = nullptr;
};

TEST_F(MetaSceneControllerTest, TheLoadOpensTheMainMenuAndTheUnloadClosesTheMetaScreens)
{
	ASSERT_NO_FATAL_FAILURE(Enter(std::nullopt, std::nullopt));
	EXPECT_EQ(StateName(), "ToMainMenu");
	EXPECT_NE(LayerOf("MainMenuScreen"), nullptr);
	EXPECT_NE(LayerOf("CurrencyOverlay"), nullptr);

	// The screens are checked after two frames, not straight after the call.
	controller->Unload();
	app.Step();
	app.Step();
	EXPECT_FALSE(IsOpen("MainMenuScreen")) << "the meta screens are closed, not only hidden";
	EXPECT_FALSE(IsOpen("CurrencyOverlay"));
}

TEST_F(MetaSceneControllerTest, MissingPreferencesGiveAnUnmutedMixerAtHalfAndTheMenuMusicAtAFifth)
{
	ASSERT_NO_FATAL_FAILURE(Enter(std::nullopt, std::nullopt));
	EXPECT_FALSE(audio.IsMuted());
	EXPECT_NEAR(audio.MasterVolume(), 0.5f, Tolerance);
	EXPECT_NEAR(PlaylistController::PlaylistMasterVolume(), 0.2f, Tolerance);
	EXPECT_EQ(playlist->CurrentPlaylist(), MetaSceneController::MenuPlaylist);
	EXPECT_TRUE(playlist->IsPlaying());
	EXPECT_FALSE(playlist->IsMuted());
	EXPECT_NEAR(playlist->Volume(), 1.0f, Tolerance);
	ASSERT_FALSE(audio.Cues().empty());
	// The newest cue is the menu song, as nothing else has been played since it started.
	const platform::audio::SoundHandle song = audio.Cues().back().handle;
	EXPECT_NEAR(audio.Gains(song).first, 0.5f * 0.2f, Tolerance) << "master times music";
}

TEST_F(MetaSceneControllerTest, StoredPreferencesSetTheMixerAndTheMusic)
{
	// The last two columns pin down where muting begins: 5e-45 is not zero but still mutes, while
	// 1e-9 does not.
	const struct
	{
		float Sounds;
		float Music;
		bool MixerMuted;
		bool MusicMuted;
	} rows[] = {{0.8f, 0.0f, false, true},
	            {0.0f, 0.6f, true, false},
	            {1e-9f, 0.3f, false, false},
	            {5e-45f, 0.3f, true, false},
	            {0.3f, 0.7f, false, false}};
	for (const auto& row : rows)
	{
		ASSERT_NO_FATAL_FAILURE(Enter(row.Sounds, row.Music));
		EXPECT_EQ(audio.IsMuted(), row.MixerMuted) << row.Sounds;
		EXPECT_NEAR(audio.MasterVolume(), row.Sounds, Tolerance);
		EXPECT_NEAR(PlaylistController::PlaylistMasterVolume(), row.Music, Tolerance);
		EXPECT_EQ(playlist->CurrentPlaylist(), "Menu") << "the playlist starts even when muted";
		EXPECT_TRUE(playlist->IsPlaying());
		EXPECT_EQ(playlist->IsMuted(), row.MusicMuted) << row.Music;
		// Stopped while the pointer still refers to this row's playlist. With the screens cleared
		// too, the next row enters afresh.
		playlist->StopPlaylist();
		flow->ClearScreens_Meta();
	}
}

TEST_F(MetaSceneControllerTest, TheSettingsMusicVolumeReachesTheMenuPlaylist)
{
	ASSERT_NO_FATAL_FAILURE(Enter(std::nullopt, std::nullopt));
	const std::shared_ptr<IMusicVolume> music =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<IMusicVolume>();
	ASSERT_NE(music, nullptr) << "the scene registers its playlist for the settings screen";
	music->SetMasterVolume(0.7f);
	EXPECT_NEAR(PlaylistController::PlaylistMasterVolume(), 0.7f, Tolerance);
	ASSERT_FALSE(audio.Cues().empty());
	const platform::audio::SoundHandle song = audio.Cues().back().handle;
	// The cue is the song already playing, so the new volume must reach it without a restart: 0.5
	// * 0.7 = 0.35.
	EXPECT_NEAR(audio.Gains(song).first, 0.5f * 0.7f, Tolerance) << "master times the new music volume";
	music->SetMuted(true);
	EXPECT_TRUE(playlist->IsMuted());
	EXPECT_NEAR(audio.Gains(song).first, 0.0f, Tolerance) << "muted";
	music->SetMuted(false);
	EXPECT_FALSE(playlist->IsMuted());
}

} // namespace
} // namespace Zarnok::UI::testing
