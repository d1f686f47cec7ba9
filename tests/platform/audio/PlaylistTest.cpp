/*
 * Checks playlists from their JSON text up to the songs that start. Parsing is tested on strings
 * alone. The fixture writes two short songs, their groups and one playlist to a scratch directory,
 * starts an AudioSystem on a recording backend and steps a headless app, so song changes follow
 * simulated time and can be read back from the recorded cues. The last test applies the parser and
 * the audio system to the shipped data instead.
 */
#include "platform/audio/PlaylistController.h"

#include "AudioTestSupport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Playlist.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace platform::audio::testing
{
namespace
{

constexpr float Tolerance = 1e-4f;

TEST(Playlists, ReadNamedSongListsAndRefuseBadOnes)
{
	const PlaylistsResult good =
		ParsePlaylists(R"({"playlists": [{"name": "Menu", "songs": ["a", "b"]}, {"name": "Raid", "songs": ["c"]}]})");
	ASSERT_TRUE(good.playlists) << good.error;
	ASSERT_EQ(good.playlists->size(), 2u);
	EXPECT_EQ((*good.playlists)[0].name, "Menu");
	EXPECT_EQ((*good.playlists)[0].songs, (std::vector<std::string>{"a", "b"}));

	// Each pair holds a document and a piece of the error it must cause. Matching a fragment
	// leaves the rest of the wording free to change, yet still shows that the document failed for
	// the intended reason.
	const std::pair<const char*, const char*> bad[] = {
		{"not json", "not valid JSON"},
		{R"([])", "must be an object"},
		{R"({"lists": []})", "unknown key \"lists\""},
		{R"({"playlists": [{"songs": ["a"]}]})", "\"name\" must be a non-empty string"},
		{R"({"playlists": [{"name": "Menu", "songs": []}]})", "\"songs\" must be a non-empty array"},
		{R"({"playlists": [{"name": "Menu", "songs": ["a", ""]}]})", "every song must be a non-empty string"},
		{R"({"playlists": [{"name": "Menu", "songs": ["a"], "loop": true}]})", "unknown key \"loop\""},
		{R"({"playlists": [{"name": "Menu", "songs": ["a"]}, {"name": "Menu", "songs": ["b"]}]})", "used twice"},
	};
	for (const auto& [json, message] : bad)
	{
		const PlaylistsResult result = ParsePlaylists(json);
		EXPECT_FALSE(result.playlists) << json;
		EXPECT_NE(result.error.find(message), std::string::npos) << json << ": " << result.error;
	}
}

class PlaylistControllerTest : public ::testing::Test
{
protected:
	// The files are written before the resource root is set and the AudioSystem is made, so
	// whichever of them reads first finds complete data. The songs last 1 s and 2 s, and the step
	// lengths in the tests depend on that.
	PlaylistControllerTest()
	{
		core::Application::SetCurrent(nullptr);
		scratch.Write("Sounds/first.wav", MakeWav(1.0));
		scratch.Write("Sounds/second.wav", MakeWav(2.0));
		scratch.Write("Sounds/Music.json", std::string(R"({"groups": [
			{"name": "first", "variations": ["Sounds/first"], "bus": "Music"},
			{"name": "second", "variations": ["Sounds/second"], "bus": "Music"}]})"));
		scratch.Write("Sounds/Playlists.json",
		              std::string(R"({"playlists": [{"name": "Menu", "songs": ["first", "second"]}]})"));
		core::Resources::SetRoot(scratch.Path());
		auto recording = std::make_unique<RecordingAudioBackend>(8);
		audio = std::make_unique<AudioSystem>(std::move(recording), 1);
	}
	~PlaylistControllerTest() override
	{
		// The audio system goes first, while the app and the scratch files it was used with still
		// exist.
		audio.reset();
		core::Application::SetCurrent(nullptr);
	}

	/// The group of every "play" cue, in order.
	std::vector<std::string> PlayedSongs() const
	{
		// Cues of other kinds are skipped, so the result lists song starts and can be compared
		// with a plain list of names.
		std::vector<std::string> songs;
		for (const AudioCue& cue : audio->Cues())
		{
			if (cue.kind == "play")
			{
				songs.push_back(cue.group);
			}
		}
		return songs;
	}

	ScratchDirectory scratch;
	core::HeadlessApp app;
	std::unique_ptr<AudioSystem> audio;
};

TEST_F(PlaylistControllerTest, SongsPlayInTurnOnTheMusicBusAndStartOverAfterTheLast)
{
	PlaylistController& music = core::SceneObject::Create("Music").AddComponent<PlaylistController>();
	ASSERT_TRUE(music.StartPlaylist("Menu"));
	EXPECT_EQ(music.CurrentPlaylist(), "Menu");
	EXPECT_EQ(music.CurrentSong(), 0);
	EXPECT_TRUE(music.IsPlaying());
	// Stops the test here when nothing was played, since front() on an empty list is undefined.
	ASSERT_FALSE(audio->Cues().empty());
	EXPECT_EQ(audio->Cues().front().bus, "Music");

	// Each step runs 0.1 s past the end of the current song: 1.1 s for the 1 s song, then 2.1 s
	// for the 2 s one, which wraps the index from 1 back to 0.
	app.StepFor(1.1);
	EXPECT_EQ(music.CurrentSong(), 1) << "the first song (1 s) ended";
	app.StepFor(2.1);
	EXPECT_EQ(music.CurrentSong(), 0) << "after the last song, the first again";
	EXPECT_EQ(PlayedSongs(), (std::vector<std::string>{"first", "second", "first"}));

	music.StopPlaylist();
	// 1.5 s is longer than the first song, so a playlist that was still running would have started
	// a fourth song by now.
	app.StepFor(1.5);
	EXPECT_FALSE(music.IsPlaying());
	EXPECT_EQ(music.CurrentSong(), -1);
	EXPECT_EQ(PlayedSongs().size(), 3u) << "a stopped playlist plays nothing more";
}

TEST_F(PlaylistControllerTest, VolumeMuteAndMasterVolumeScaleTheSong)
{
	PlaylistController& music = core::SceneObject::Create("Music").AddComponent<PlaylistController>();
	PlaylistController::SetPlaylistMasterVolume(0.2f);
	EXPECT_NEAR(PlaylistController::PlaylistMasterVolume(), 0.2f, Tolerance);
	ASSERT_TRUE(music.StartPlaylist("Menu"));
	music.SetVolume(1.0f);
	// The gain is read after a frame has run. The expected value is the product of both volumes:
	// 1.0 * 0.2 = 0.2 here, and 0.5 * 0.2 = 0.1 at the end.
	app.Step();
	EXPECT_NEAR(audio->Gains(audio->Cues().front().handle).first, 0.2f, Tolerance) << "the bus volume applies";

	music.SetMuted(true);
	app.Step();
	EXPECT_NEAR(audio->Gains(audio->Cues().front().handle).first, 0.0f, Tolerance);
	app.StepFor(1.1);
	ASSERT_EQ(music.CurrentSong(), 1);
	// The handle is kept in a local so that the later checks still refer to the second song even
	// if more cues are recorded.
	const SoundHandle second = audio->Cues().back().handle;
	EXPECT_NEAR(audio->Gains(second).first, 0.0f, Tolerance) << "the next song starts muted too";

	music.SetMuted(false);
	music.SetVolume(0.5f);
	app.Step();
	EXPECT_NEAR(audio->Gains(second).first, 0.1f, Tolerance);
}

TEST_F(PlaylistControllerTest, AnUnknownPlaylistOrBrokenListChangesNothing)
{
	PlaylistController& music = core::SceneObject::Create("Music").AddComponent<PlaylistController>();
	ASSERT_TRUE(music.StartPlaylist("Menu"));
	{
		// The block ends this capture before the next one begins, so the two error checks cannot
		// see each other's messages.
		core::LogCapture log;
		EXPECT_FALSE(music.StartPlaylist("Raid"));
		EXPECT_TRUE(log.Contains(core::LogLevel::Error, "no playlist \"Raid\""));
	}
	EXPECT_EQ(music.CurrentPlaylist(), "Menu");
	EXPECT_TRUE(music.IsPlaying());

	// Overwrites the file on disk with an entry that has no songs, then loads again. Unlike an
	// unknown name, which leaves the current list usable, a failed load drops the old playlists,
	// so even "Menu" can no longer be started.
	scratch.Write("Sounds/Playlists.json", std::string(R"({"playlists": [{"name": "Menu"}]})"));
	core::LogCapture log;
	EXPECT_FALSE(music.Load());
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "\"songs\" must be a non-empty array"));
	EXPECT_FALSE(music.StartPlaylist("Menu")) << "a broken list keeps no playlists";
}

TEST(ShippedPlaylists, TheMenuPlaylistNamesMusicGroupsWhoseSongsAreShipped)
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	// Without the environment variable the path is relative, so the test must then run from the
	// source root.
	core::Resources::SetRoot(std::filesystem::path(source != nullptr ? source : ".") / "data");
	const std::optional<std::string> text = core::Resources::ReadText("Sounds/Playlists", ".json");
	ASSERT_TRUE(text);
	const PlaylistsResult shipped = ParsePlaylists(*text);
	ASSERT_TRUE(shipped.playlists) << shipped.error;
	AudioSystem audio(std::make_unique<RecordingAudioBackend>(8), 1);
	ASSERT_TRUE(audio.LoadGroups("Sounds/Music"));
	// Becomes true once some playlist is called "Menu" and stays true, whatever the order of the
	// list.
	bool menu = false;
	for (const Playlist& playlist : *shipped.playlists)
	{
		menu = menu || playlist.name == "Menu";
		for (const std::string& song : playlist.songs)
		{
			const SoundGroup* group = audio.FindGroup(song);
			// An assertion rather than an expectation, because the next line dereferences the
			// group.
			ASSERT_NE(group, nullptr) << song;
			EXPECT_EQ(group->bus, PlaylistController::MusicBus) << song;
			EXPECT_TRUE(audio.Play2D(song, 1.0f).IsPlaying()) << song << " has a readable sound";
		}
	}
	EXPECT_TRUE(menu);
}

} // namespace
} // namespace platform::audio::testing
