/*
 * Checks the match sound cues against the shipped data: each cue must name a group on the UI bus,
 * its clips must load and playing it must start a sound. The data folder is made the resource root
 * for the run, because groups and clips are both loaded through it.
 */
#include "ui/match/MatchSoundCues.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SoundAsset.h"
#include "ui/framework/UiRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Zarnok::UI
{
namespace
{

// Falls back to the working directory when the variable is unset, so the test then has to be
// started from the source root.
std::filesystem::path DataFolder()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

TEST(MatchSoundCues, EveryCueIsAShippedUiSoundGroupWhoseClipsPlay)
{
	const std::filesystem::path previousRoot = platform::core::Resources::Root();
	platform::core::Resources::SetRoot(DataFolder());
	{
		// This scope destroys the audio system and the app before the previous root is set again.
		platform::core::HeadlessApp app;
		platform::audio::AudioSystem audio(std::make_unique<platform::audio::RecordingAudioBackend>(), 1);
		ASSERT_TRUE(audio.LoadGroups(UiRuntime::SoundGroups));
		for (const std::string_view cue : MatchSoundCues::All)
		{
			const platform::audio::SoundGroup* group = audio.FindGroup(cue);
			ASSERT_NE(group, nullptr) << "no sound group " << cue;
			EXPECT_EQ(group->bus, "UI") << cue;
			// Loading the clips one by one lets a failure name the missing variation and not just
			// the cue.
			for (const std::string& variation : group->variations)
			{
				EXPECT_NE(platform::core::Resources::Load<platform::core::SoundAsset>(variation), nullptr)
					<< variation << " of " << cue << " (run tools/make_sounds.py)";
			}
			EXPECT_TRUE(audio.Play2D(cue, 1.0f).IsPlaying()) << cue;
		}
	}
	platform::core::Resources::SetRoot(previousRoot);
}

} // namespace
} // namespace Zarnok::UI
