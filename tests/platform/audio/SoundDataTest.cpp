/*
 * Checks sound data at three levels: the WAV header reader, the parser for sound groups, and
 * playback through SDL_mixer. The first two work on bytes and JSON built in the test, damaged in
 * one place at a time, and expect a refusal. The mixer tests open SDL's dummy driver, feed it the
 * shipped files, first directly by channel and sound number and then through an AudioSystem that
 * takes over the backend.
 */
#include "AudioTestSupport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/audio/SoundGroup.h"
#include "platform/audio/internal/WavHeader.h"
#include "platform/core/Application.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"

#include <cstdlib>

namespace platform::audio::testing
{
namespace
{

// A file that cannot be opened gives an empty vector rather than an error, so callers have to
// check for that.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file)
{
	std::ifstream stream(file, std::ios::binary);
	return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Falls back to the working directory when the variable is unset, so the tests then need to run
// from the source root.
std::filesystem::path ShippedData()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

TEST(WavHeader, ReadsFormatAndLengthAndRefusesDamagedFiles)
{
	const std::vector<std::uint8_t> good = MakeWav(0.5);
	const std::optional<internal::WavInfo> info = internal::ReadWavHeader(good);
	ASSERT_TRUE(info);
	EXPECT_EQ(info->channels, 1);
	EXPECT_EQ(info->sampleRate, 8000);
	EXPECT_EQ(info->bitsPerSample, 16);
	EXPECT_DOUBLE_EQ(info->Duration(), 0.5);

	// The header takes 44 bytes. Cutting at 40 leaves the "data" tag but removes its size field.
	std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 40);
	std::vector<std::uint8_t> notRiff = good;
	notRiff[0] = 'X';
	std::vector<std::uint8_t> hugeChunk = good;
	// Bytes 16 to 19 hold the fmt chunk size, lowest byte first. The edits turn 16 into
	// 0x7F0000FF, which is still positive as a signed 32-bit number, so a check for negative sizes
	// alone would not catch it.
	hugeChunk[16] = 0xFF; // fmt chunk size far past the end
	hugeChunk[19] = 0x7F;
	std::vector<std::uint8_t> badRate = good;
	// The bytes per second stay at 16000, while 7937 Hz with two-byte samples would need 15874, so
	// the header contradicts itself.
	badRate[24] = 1; // 8000 -> 7937 Hz
	badRate[25] = 0x1F;
	std::vector<std::uint8_t> dataFirst = good;
	// Offset 12 holds the "fmt " tag. Renaming it makes the first chunk a data chunk with no
	// format before it.
	std::copy_n("data", 4, dataFirst.begin() + 12);
	for (const auto& [label, bytes] :
	     std::vector<std::pair<const char*, std::vector<std::uint8_t>>>{{"empty", {}},
	                                                                    {"truncated", truncated},
	                                                                    {"not riff", notRiff},
	                                                                    {"huge chunk", hugeChunk},
	                                                                    {"bad rate", badRate},
	                                                                    {"data before fmt", dataFirst}})
	{
		EXPECT_FALSE(internal::ReadWavHeader(bytes)) << label;
	}
}

TEST(SoundGroups, ParseChecksEveryField)
{
	const SoundGroupsResult good = ParseSoundGroups(R"json({"groups": [
	    {"name": "ui_aidkit", "variations": ["Sounds/ui_click", "Sounds/ui_click_alt"], "bus": "UI", "volume": 0.5},
	    {"name": "raid_extraction_in_progress", "variations": ["Sounds/hum_loop"], "loop": true,
	     "minDistance": 2, "maxDistance": 20}]})json");
	ASSERT_TRUE(good.groups) << good.error;
	ASSERT_EQ(good.groups->size(), 2u);
	EXPECT_EQ((*good.groups)[0].bus, "UI");
	EXPECT_EQ((*good.groups)[0].variations.size(), 2u);
	EXPECT_FLOAT_EQ((*good.groups)[0].volume, 0.5f);
	// The second group names no bus, so this checks the default.
	EXPECT_EQ((*good.groups)[1].bus, "Master");
	EXPECT_TRUE((*good.groups)[1].loop);
	EXPECT_FLOAT_EQ((*good.groups)[1].maxDistance, 20.0f);

	struct Case
	{
		const char* json;
		const char* fragment;
	};
	// The cases include limits as well as missing keys: a volume of 2 lies above the range 0..1,
	// equal distances of 5 and 5 fail because the minimum must be strictly smaller, and a path
	// that climbs out with ".." is refused while parsing, before any file is opened.
	const Case cases[] = {
		{"nope", "not valid JSON"},
		{R"({"groups": [], "more": 1})", "must be {\"groups\""},
		{R"({"groups": [{"variations": ["Sounds/a"]}]})", "\"name\" must be"},
		{R"({"groups": [{"name": "a", "variations": []}]})", "non-empty array"},
		{R"({"groups": [{"name": "a", "variations": ["../secret"]}]})", "not a valid resource path"},
		{R"({"groups": [{"name": "a", "variations": ["Sounds/a"], "volume": 2}]})", "within 0..1"},
		{R"({"groups": [{"name": "a", "variations": ["Sounds/a"], "minDistance": 5, "maxDistance": 5}]})",
	     "minDistance < maxDistance"},
		{R"({"groups": [{"name": "a", "variations": ["Sounds/a"], "pitch": 1}]})", "unknown key \"pitch\""},
		{R"({"groups": [{"name": "a", "variations": ["Sounds/a"]}, {"name": "a", "variations": ["Sounds/b"]}]})",
	     "appears twice"},
	};
	for (const Case& c : cases)
	{
		const SoundGroupsResult result = ParseSoundGroups(c.json);
		EXPECT_FALSE(result.groups) << c.json;
		EXPECT_NE(result.error.find(c.fragment), std::string::npos) << c.json << "\n  error: " << result.error;
	}
}

TEST(SoundGroups, LoadGroupsAddsNothingFromABrokenFile)
{
	core::Application::SetCurrent(nullptr);
	ScratchDirectory scratch;
	// Group "a" is valid and comes first; "b" fails on its negative volume. Finding no "a"
	// afterwards shows that the file is taken as a whole or not at all, and the logged error must
	// name the group at fault.
	scratch.Write("Sounds/Groups.json", std::string(R"({"groups": [{"name": "a", "variations": ["Sounds/a"]},
	    {"name": "b", "variations": ["Sounds/b"], "volume": -1}]})"));
	core::Resources::SetRoot(scratch.Path());
	AudioSystem audio(std::make_unique<RecordingAudioBackend>(4), 1);
	core::LogCapture log;
	EXPECT_FALSE(audio.LoadGroups("Sounds/Groups"));
	EXPECT_EQ(audio.FindGroup("a"), nullptr);
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "\"b\""));
	EXPECT_FALSE(audio.LoadGroups("Sounds/Missing"));
	core::Application::SetCurrent(nullptr);
}

/// The real mixer on SDL's dummy driver plays the shipped sounds without an audio device.
class SdlMixerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Has to be set before the backend opens, since SDL reads the variable when it starts
		// audio. The last argument replaces a value already present, so a developer's own setting
		// cannot send the test to a real device.
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		backend = SdlMixerBackend::Open(8);
		if (!backend)
		{
			// Skipping in SetUp keeps the test body from running, so the tests can use the backend
			// without a null check.
			GTEST_SKIP() << "SDL audio with the dummy driver could not be opened on this machine";
		}
	}

	std::unique_ptr<SdlMixerBackend> backend;
};

TEST_F(SdlMixerTest, ShippedSoundsDecodeAndPlay)
{
	EXPECT_EQ(backend->Name(), "SDL_mixer (dummy)");
	EXPECT_EQ(backend->ChannelCount(), 8);
	for (const char* name : {"ui_click.wav", "ui_click_alt.wav", "hum_loop.wav"})
	{
		const std::vector<std::uint8_t> bytes = ReadFile(ShippedData() / "Sounds" / name);
		ASSERT_FALSE(bytes.empty()) << name;
		// Keeps each shipped sound below 20480 bytes.
		EXPECT_LT(bytes.size(), 20u * 1024u) << name;
		EXPECT_TRUE(internal::ReadWavHeader(bytes)) << name;
		EXPECT_GE(backend->LoadSound(bytes, name), 0) << name;
	}
	// The arguments are channel, sound number and loop. Sound 2 must exist by now, so this relies
	// on the three loads above. Looping keeps the channel busy until Stop, whatever the length of
	// the sound.
	ASSERT_TRUE(backend->Play(2, 2, true));
	EXPECT_TRUE(backend->IsPlaying(2));
	backend->SetGains(2, 0.25f, 1.0f);
	backend->Stop(2);
	EXPECT_FALSE(backend->IsPlaying(2));
	// With 8 channels the valid numbers are 0 to 7, so 8 is the first one out of range.
	EXPECT_FALSE(backend->Play(8, 0, false)) << "no such channel";
	EXPECT_FALSE(backend->Play(0, 99, false)) << "no such sound";
	// Capturing starts after the refused Play calls, so the count of one error belongs to the junk
	// load alone.
	core::LogCapture log;
	const std::vector<std::uint8_t> junk(64, 0x5A);
	EXPECT_EQ(backend->LoadSound(junk, "junk"), -1);
	EXPECT_EQ(log.Count(core::LogLevel::Error), 1u);
}

TEST_F(SdlMixerTest, AnAudioSystemPlaysGroupsThroughTheMixer)
{
	core::Application::SetCurrent(nullptr);
	core::Resources::SetRoot(ShippedData());
	// Ownership moves to the AudioSystem, so the fixture's pointer is null from here on.
	AudioSystem audio(std::move(backend), 5);
	audio.AddGroup({"ui_click", {"Sounds/ui_click", "Sounds/ui_click_alt"}, "UI", 1.0f, false, 1.0f, 10.0f});
	audio.AddGroup({"hum", {"Sounds/hum_loop"}, "World", 1.0f, true, 1.0f, 10.0f});
	const SoundHandle hum = audio.Play2D("hum", 1.0f);
	const SoundHandle click = audio.Play3D("ui_click", {2, 0, 0}, 1.0f);
	EXPECT_TRUE(hum.IsPlaying());
	EXPECT_TRUE(click.IsPlaying());
	audio.Update(0.0);
	// A fade of zero length must stop the sound at once: the handle is checked without another
	// Update. The group loops, so the sound would not have ended by itself.
	hum.FadeOut(0.0f);
	EXPECT_FALSE(hum.IsPlaying());
	core::Application::SetCurrent(nullptr);
}

} // namespace
} // namespace platform::audio::testing
