/*
 * Plays sounds through an AudioSystem that sits on a recording backend, then checks handles, cues,
 * gains and the backend's log. The fixture writes small WAV files to a scratch directory, makes it
 * the resource root and registers sound groups that refer to them. Play calls return handles, the
 * system records what happened as cues, and Update advances fades and sound ends by the seconds it
 * is given. AudioFrameTest adds a HeadlessApp so that frames do the updating, and the last test
 * runs without the fixture to check how the current system is tracked.
 */
#include "platform/audio/AudioSystem.h"

#include "AudioTestSupport.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform::audio::testing
{
namespace
{

using math::Vector3;

constexpr float Tolerance = 1e-4f;

class AudioSystemTest : public ::testing::Test
{
protected:
	AudioSystemTest()
	{
		// Without a current application the system made below is not driven by a frame loop, so
		// time passes only through explicit Update calls.
		core::Application::SetCurrent(nullptr);
		scratch.Write("Sounds/short.wav", MakeWav(0.1));
		scratch.Write("Sounds/long.wav", MakeWav(1.0));
		scratch.Write("Sounds/other.wav", MakeWav(1.0));
		// The file exists but holds no usable sound, which separates a failed decode from a
		// missing file.
		scratch.Write("Sounds/broken.wav", std::string("RIFF....WAVEjunk"));
		core::Resources::SetRoot(scratch.Path());
		audio = MakeSystem(32, 7);
		// The values are the name, the sound variations, the bus, the volume, whether it loops,
		// and the minimum and maximum distance.
		audio->AddGroup({"short", {"Sounds/short"}, "UI", 0.8f, false, 1.0f, 11.0f});
		audio->AddGroup({"long", {"Sounds/long"}, "World", 1.0f, false, 1.0f, 11.0f});
		audio->AddGroup({"hum", {"Sounds/long"}, "World", 1.0f, true, 1.0f, 11.0f});
	}
	~AudioSystemTest() override
	{
		audio.reset();
		core::Application::SetCurrent(nullptr);
	}

	std::unique_ptr<AudioSystem> MakeSystem(int channels, int seed)
	{
		auto recording = std::make_unique<RecordingAudioBackend>(channels);
		// The raw pointer is taken before ownership moves into the system. It is valid only while
		// that system lives, and the next call to MakeSystem points it at another backend.
		backend = recording.get();
		return std::make_unique<AudioSystem>(std::move(recording), seed);
	}

	std::vector<std::string> CueKinds() const
	{
		std::vector<std::string> kinds;
		for (const AudioCue& cue : audio->Cues())
		{
			kinds.push_back(cue.kind + " " + cue.group);
		}
		return kinds;
	}

	ScratchDirectory scratch;
	RecordingAudioBackend* backend = nullptr;
	std::unique_ptr<AudioSystem> audio;
};

TEST_F(AudioSystemTest, GroupsPlayByNameAndUnknownNamesLogOnce)
{
	core::LogCapture log;
	const SoundHandle handle = audio->Play2D("short", 0.5f);
	EXPECT_TRUE(handle.IsPlaying());
	ASSERT_EQ(audio->Cues().size(), 1u);
	const AudioCue& cue = audio->Cues()[0];
	EXPECT_EQ(cue.kind, "play");
	EXPECT_EQ(cue.group, "short");
	EXPECT_EQ(cue.bus, "UI");
	EXPECT_FLOAT_EQ(cue.volume, 0.4f) << "the play volume times the group volume";
	EXPECT_FALSE(cue.position);
	EXPECT_EQ(cue.handle, handle);
	EXPECT_EQ(backend->Log().back(), "play 0 Sounds/short loop=0");

	EXPECT_FALSE(audio->Play2D("ui_missing", 1.0f).IsPlaying());
	EXPECT_FALSE(audio->Play2D("ui_missing", 1.0f).IsPlaying());
	// Counted before the broken and absent groups are played, so their errors cannot blur the rule
	// of one error for each unknown name.
	EXPECT_EQ(log.Count(core::LogLevel::Error), 1u);
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "ui_missing"));

	audio->AddGroup({"broken", {"Sounds/broken"}, "UI", 1.0f, false, 1.0f, 2.0f});
	audio->AddGroup({"absent", {"Sounds/nothing_here"}, "UI", 1.0f, false, 1.0f, 2.0f});
	// A sound that cannot be loaded gives a default handle and takes no voice, so the first sound
	// is still the only active one.
	EXPECT_EQ(audio->Play2D("broken", 1.0f), SoundHandle{});
	EXPECT_EQ(audio->Play2D("absent", 1.0f), SoundHandle{});
	EXPECT_EQ(audio->ActiveVoiceCount(), 1);
}

TEST_F(AudioSystemTest, VariationsComeFromTheSystemsOwnSeededGenerator)
{
	const auto sequence = [this](int seed)
	{
		// Each run gets a fresh system, so the picks depend on the seed alone and not on earlier
		// plays.
		std::unique_ptr<AudioSystem> system = MakeSystem(32, seed);
		system->AddGroup({"steps", {"Sounds/short", "Sounds/long", "Sounds/other"}, "World", 1.0f, false, 1.0f, 5.0f});
		std::vector<int> picks;
		for (int i = 0; i < 12; ++i)
		{
			system->Play2D("steps", 1.0f);
			picks.push_back(system->Cues().back().variation);
		}
		return picks;
	};
	const std::vector<int> first = sequence(99);
	EXPECT_EQ(sequence(99), first);
	// Twelve picks out of three allow 531441 sequences, so two seeds giving the same one by chance
	// is very unlikely.
	EXPECT_NE(sequence(100), first);
	for (int variation = 0; variation < 3; ++variation)
	{
		EXPECT_NE(std::count(first.begin(), first.end(), variation), 0) << variation;
	}
}

TEST_F(AudioSystemTest, ThreeDimensionalSoundsAttenuateLinearlyAndPanFromTheListener)
{
	struct Case
	{
		const char* label;
		Vector3 position;
		// Both gains start from the attenuation 1 - (distance - 1) / 10, and panning lowers only
		// the far side. At distance 3 straight to the right, the right side gets 0.8 and the left
		// 0. For the front right case the attenuation is 0.675736, which the right side keeps,
		// while the left gets 0.675736 * (1 - 0.707107) = 0.197918.
		float left;
		float right;
	};
	// Listener at the origin looking along +z (right is +x); min distance 1, max 11.
	const Case cases[] = {
		{"inside min distance", {0, 0, 0.5f}, 1.0f, 1.0f},
		{"half way", {0, 0, 6}, 0.5f, 0.5f},
		{"at max distance", {0, 0, 11}, 0.0f, 0.0f},
		{"beyond max", {0, 0, 40}, 0.0f, 0.0f},
		{"right side", {3, 0, 0}, 0.0f, 0.8f},
		{"left side", {-6, 0, 0}, 0.5f, 0.0f},
		// distance sqrt(18): attenuation 1 - (sqrt(18) - 1) / 10; 45 degrees right: pan sqrt(1/2)
		{"front right", {3, 0, 3}, 0.197918f, 0.675736f},
	};
	for (const Case& c : cases)
	{
		const SoundHandle handle = audio->Play3D("long", c.position, 1.0f);
		ASSERT_TRUE(handle.IsPlaying()) << c.label;
		const auto [left, right] = audio->Gains(handle);
		EXPECT_NEAR(left, c.left, Tolerance) << c.label;
		EXPECT_NEAR(right, c.right, Tolerance) << c.label;
		// A handle's voice number is also the backend channel, so this checks that the computed
		// gain really reached the output.
		EXPECT_NEAR(backend->GetChannel(static_cast<int>(handle.voice)).right, c.right, Tolerance) << c.label;
		handle.Stop();
	}
	// Turning the listener round swaps the sides.
	audio->SetListenerPose({0, 0, 0}, math::Quaternion::Euler(0, 180, 0));
	// The same spot at distance 3 is now on the left, so the gain of 0.8 moves to that side.
	const SoundHandle turned = audio->Play3D("long", {3, 0, 0}, 1.0f);
	EXPECT_NEAR(audio->Gains(turned).first, 0.8f, Tolerance);
	EXPECT_NEAR(audio->Gains(turned).second, 0.0f, Tolerance);
	EXPECT_EQ(audio->Cues().back().position, Vector3(3, 0, 0));
}

TEST_F(AudioSystemTest, HandlesFadeOutThenStopAndStayHarmless)
{
	// A looping group, so the sound cannot end by itself and only the fade can stop it.
	const SoundHandle hum = audio->Play2D("hum", 1.0f);
	hum.FadeOut(0.3f);
	audio->Update(0.1);
	EXPECT_NEAR(audio->Gains(hum).first, 2.0f / 3.0f, Tolerance);
	audio->Update(0.1);
	EXPECT_NEAR(audio->Gains(hum).first, 1.0f / 3.0f, Tolerance);
	EXPECT_TRUE(hum.IsPlaying());
	// The third 0.1 completes the 0.3 second fade, and reaching silence releases the voice.
	audio->Update(0.1);
	EXPECT_FALSE(hum.IsPlaying());
	EXPECT_EQ(backend->Log().back(), "stop 0");
	EXPECT_EQ(CueKinds(), (std::vector<std::string>{"play hum", "fadeOut hum", "stop hum"}));
	hum.Stop();
	hum.FadeTo(1.0f, 1.0f);
	hum.SetLooping(false);
	EXPECT_EQ(audio->Cues().size(), 3u) << "a dead handle does nothing";

	const SoundHandle next = audio->Play2D("long", 1.0f);
	// The voice number is the same but the old handle stays dead, so a handle must carry a second
	// value that tells successive sounds on one voice apart.
	EXPECT_EQ(next.voice, hum.voice) << "the voice is reused";
	EXPECT_FALSE(hum.IsPlaying()) << "the old handle does not reach the new sound";
	// A fade to a level above zero leaves the sound playing, whereas a fade-out of zero length
	// stops it at once, without waiting for an Update.
	next.FadeTo(0.5f, 0.2f);
	audio->Update(0.2);
	EXPECT_TRUE(next.IsPlaying());
	EXPECT_NEAR(audio->Gains(next).first, 0.5f, Tolerance);
	next.FadeOut(0.0f);
	EXPECT_FALSE(next.IsPlaying());
}

TEST_F(AudioSystemTest, OneShotsEndWithTheirSoundWhileLoopsGoOn)
{
	const SoundHandle click = audio->Play2D("short", 1.0f);
	const SoundHandle hum = audio->Play2D("hum", 1.0f);
	audio->Update(0.05);
	EXPECT_TRUE(click.IsPlaying());
	// The total is now 0.11 seconds, just past the 0.1 second clip.
	audio->Update(0.06);
	EXPECT_FALSE(click.IsPlaying());
	audio->Update(5.0);
	EXPECT_TRUE(hum.IsPlaying());
	// The one-second loop has run for 5.11 seconds, so about 0.89 seconds of the current pass are
	// left and the next Update covers them.
	hum.SetLooping(false);
	audio->Update(1.0);
	EXPECT_FALSE(hum.IsPlaying()) << "a sound that stops looping ends after its pass";
	// A sound that runs out is recorded as "end", while one that is faded out or stopped is
	// recorded as "stop".
	EXPECT_EQ(CueKinds(), (std::vector<std::string>{"play short", "play hum", "end short", "loop hum", "end hum"}));
}

TEST_F(AudioSystemTest, BusesMasterVolumeAndMuteScaleEveryVoice)
{
	const SoundHandle click = audio->Play2D("short", 1.0f); // UI, group volume 0.8
	const SoundHandle world = audio->Play2D("long", 1.0f);  // World
	audio->SetBusVolume("UI", 0.5f);
	audio->SetMasterVolume(0.5f);
	// An update of zero seconds passes the new volumes on to the channels without advancing the
	// sounds. The click then has 0.8 * 0.5 * 0.5 = 0.2 and the world sound 1 * 1 * 0.5 = 0.5.
	audio->Update(0.0);
	EXPECT_NEAR(backend->GetChannel(static_cast<int>(click.voice)).left, 0.2f, Tolerance);
	EXPECT_NEAR(backend->GetChannel(static_cast<int>(world.voice)).left, 0.5f, Tolerance);
	audio->SetMuted(true);
	audio->Update(0.0);
	EXPECT_EQ(backend->GetChannel(static_cast<int>(world.voice)).left, 0.0f);
	EXPECT_TRUE(world.IsPlaying()) << "muted voices keep playing";
	audio->SetMuted(false);
	// Volumes above 1 are clamped.
	audio->SetMasterVolume(3.0f);
	EXPECT_EQ(audio->MasterVolume(), 1.0f);

	audio->FadeOutBus("UI", 0.02f);
	// No time has passed before this, so the 0.1 second clip is far from its end and only the bus
	// fade can have stopped it.
	audio->Update(0.02);
	EXPECT_FALSE(click.IsPlaying());
	EXPECT_TRUE(world.IsPlaying());
	// A bus that was never set reads as full volume.
	EXPECT_EQ(audio->BusVolume("Unknown"), 1.0f);
}

TEST_F(AudioSystemTest, FullVoicesStealTheOldestOneShotButNeverALoop)
{
	// Three voices are few enough to fill by hand. The new system starts with no groups, so they
	// are added again.
	audio = MakeSystem(3, 1);
	audio->AddGroup({"long", {"Sounds/long"}, "World", 1.0f, false, 1.0f, 11.0f});
	audio->AddGroup({"hum", {"Sounds/long"}, "World", 1.0f, true, 1.0f, 11.0f});
	const SoundHandle loop = audio->Play2D("hum", 1.0f);
	const SoundHandle oldest = audio->Play2D("long", 1.0f);
	const SoundHandle newer = audio->Play2D("long", 1.0f);
	// All three voices are taken. The loop is older than any of the others, but it is passed over
	// and the first one-shot gives up its voice.
	const SoundHandle newest = audio->Play2D("long", 1.0f);
	EXPECT_TRUE(loop.IsPlaying());
	EXPECT_FALSE(oldest.IsPlaying());
	EXPECT_TRUE(newer.IsPlaying());
	EXPECT_TRUE(newest.IsPlaying());
	EXPECT_EQ(newest.voice, oldest.voice);
	EXPECT_EQ(audio->Cues()[3].kind, "steal") << "the oldest one-shot is stopped before the new sound starts";
	EXPECT_EQ(audio->Cues()[4].kind, "play");

	core::LogCapture log;
	audio->Play2D("hum", 1.0f); // steals newer
	audio->Play2D("hum", 1.0f); // steals newest
	// With no one-shot left to steal, the play is refused with a default handle. That refusal
	// gives the single warning, so the two steals before it log none.
	EXPECT_EQ(audio->Play2D("hum", 1.0f), SoundHandle{}) << "every voice loops";
	EXPECT_EQ(log.Count(core::LogLevel::Warning), 1u);
	EXPECT_EQ(audio->ActiveVoiceCount(), 3);
}

// The base constructor runs before the app member is created, so the system made there has no
// frame loop. Tests here must make another one in their body.
class AudioFrameTest : public AudioSystemTest
{
protected:
	core::HeadlessApp app;
};

TEST_F(AudioFrameTest, FollowersTrackTheirTransformAndTheListenerComponentWins)
{
	audio = MakeSystem(32, 3); // hooked into this test's frame loop
	audio->AddGroup({"hum", {"Sounds/long"}, "World", 1.0f, true, 1.0f, 11.0f});
	core::SceneObject& ear = core::SceneObject::Create("Ear");
	ear.GetTransform().SetPosition({10, 0, 0});
	ear.AddComponent<AudioListener>();
	core::SceneObject& drone = core::SceneObject::Create("Drone");
	// Six units in front of the ear gives a gain of 0.5, and 3.5 units gives 1 - 2.5 / 10 = 0.75.
	drone.GetTransform().SetPosition({10, 0, 6});
	const SoundHandle buzz = audio->PlayFollowing("hum", drone.GetTransform(), 1.0f);
	EXPECT_NEAR(audio->Gains(buzz).first, 0.5f, Tolerance);
	drone.GetTransform().SetPosition({10, 0, 3.5f});
	// The voice takes up the new position during a frame, so the gain must be read after a step.
	app.Step();
	EXPECT_NEAR(audio->Gains(buzz).first, 0.75f, Tolerance);
	core::EngineObject::DestroyNow(drone);
	app.Step();
	EXPECT_TRUE(buzz.IsPlaying()) << "the sound stays where its target was last";
	EXPECT_NEAR(audio->Gains(buzz).first, 0.75f, Tolerance);
	EXPECT_EQ(audio->ListenerPosition(), Vector3(10, 0, 0));
	// Once the component is disabled, the system falls back to its own listener pose, which is
	// still at the origin.
	ear.GetComponent<AudioListener>()->SetEnabled(false);
	EXPECT_EQ(audio->ListenerPosition(), Vector3(0, 0, 0));
}

TEST_F(AudioFrameTest, FadesRunOnUnscaledFrameTime)
{
	audio = MakeSystem(32, 3);
	audio->AddGroup({"hum", {"Sounds/long"}, "World", 1.0f, true, 1.0f, 11.0f});
	// Scaled time now stands still, so a fade that used it would never move.
	core::Time::SetTimeScale(0.0f);
	const SoundHandle hum = audio->Play2D("hum", 1.0f);
	hum.FadeOut(0.3f);
	app.StepFor(0.2);
	EXPECT_TRUE(hum.IsPlaying());
	// After 0.2 of 0.3 seconds the gain should be near one third; the looser bound leaves room for
	// how the frames divide the time.
	EXPECT_LT(audio->Gains(hum).first, 0.4f);
	app.StepFor(0.15);
	EXPECT_FALSE(hum.IsPlaying());
}

TEST(AudioSystemRegistry, TheCurrentSystemIsRestoredAndHandlesWithoutOneAreHarmless)
{
	EXPECT_EQ(AudioSystem::Current(), nullptr);
	{
		AudioSystem outer(std::make_unique<RecordingAudioBackend>(4), 1);
		{
			// Systems nest: creating one makes it current, and destroying it brings back the one
			// before.
			AudioSystem inner(std::make_unique<RecordingAudioBackend>(4), 1);
			EXPECT_EQ(AudioSystem::Current(), &inner);
		}
		EXPECT_EQ(AudioSystem::Current(), &outer);
	}
	// Made-up numbers that belong to no sound, used while no system exists at all.
	const SoundHandle stale{3, 9};
	EXPECT_FALSE(stale.IsPlaying());
	stale.FadeOut(1.0f);
	// Current returns null when there is no system, while Require treats that as an error.
	EXPECT_THROW(AudioSystem::Require(), core::AssertionException);
}

} // namespace
} // namespace platform::audio::testing
