/*
 * Checks when a footstep event becomes a sound, how loud it is and how far away it is still heard.
 * Steps come either from the run clip while the room pumps frames or from a direct FootstepEvent
 * call, and one recording backend collects the cues of both peers. Steps() empties that record, so
 * a test calls it once to throw earlier cues away and again to read the ones it asks about.
 */
#include "match/combat/weapons/FootstepsSoundController.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"
#include "tests/match/combat/weapons/ArmedHeroesRoom.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using platform::math::Vector3;

// Has to equal the Sound_FootSteps of the shipped heroes, as Steps() keeps only cues of this
// group.
constexpr const char* StepSound = "steps";

/// The shipped heroes on the two-peer room with the footstep sound recorded; A is the listener on peer 0.
class FootstepsSoundTest : public WeaponsTest::ArmedHeroesRoom
{
protected:
	void SetUp() override
	{
		ArmedHeroesRoom::SetUp();
		audio.AddGroup({StepSound, {"Sounds/ui_click"}, "Master", 1.0f, false});
		// Drops whatever the room's set-up played, so the first Steps() call starts from an empty
		// record.
		audio.ClearCues();
	}

	Zarnok::FootstepsSoundController& LayerOf(size_t peer, int32_t viewId)
	{
		return *UnitOn(peer, viewId).Visuals->GetComponent<Zarnok::FootstepsSoundController>();
	}

	/// The footstep sounds played since the last call.
	std::vector<platform::audio::AudioCue> Steps()
	{
		std::vector<platform::audio::AudioCue> played;
		for (const platform::audio::AudioCue& cue : audio.Cues())
		{
			if (cue.kind == "play" && cue.group == StepSound)
			{
				played.push_back(cue);
			}
		}
		// Clears cues of other groups too, so the copies in played are taken first.
		audio.ClearCues();
		return played;
	}

	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(), 1};
};

TEST_F(FootstepsSoundTest, ARunningHeroPlaysItsStepsFromTheRunClipLouderTheFasterItRuns)
{
	// B listens on its own peer (one audio system serves both): out of the range of A's steps there.
	PlaceBInFrontOfA(45.0f);
	room.PeerAt(0).Activate();
	Zarnok::Unit& hero = UnitOn(0, heroA);
	ASSERT_NE(hero.visualsDef, nullptr);
	EXPECT_EQ(hero.visualsDef->Sound_FootSteps, StepSound) << "the shipped heroes' step sound";
	Zarnok::UnitMovementController& movement = *hero.MovementController();
	movement.input.moveDirection = {0.0f, 0.0f, -1.0f};
	movement.input.lookDirection = {0.0f, 0.0f, -1.0f};
	movement.input.gaz = 1.0f;
	ASSERT_TRUE(room.Pump([&] { return movement.CurrentSpeedNormalized() > 0.99f; }));
	// Steps made while speeding up are quieter and would fail the volume check below, so they are
	// dropped.
	Steps();

	const float start = platform::core::Time::GameTime();
	// A window of 1.2 s holds two cycles of 0.6 s, so about four steps; one more or less is
	// accepted because the window can start anywhere in the cycle.
	room.Pump([&] { return platform::core::Time::GameTime() - start >= 1.2f; });
	room.PeerAt(0).Activate();
	const std::vector<platform::audio::AudioCue> played = Steps();
	// The run clip (0.6 s) steps twice a cycle.
	EXPECT_GE(played.size(), 3u);
	EXPECT_LE(played.size(), 5u);
	for (const platform::audio::AudioCue& cue : played)
	{
		ASSERT_TRUE(cue.position.has_value());
		EXPECT_NEAR(cue.volume, 1.0f, 0.02f) << "full speed";
	}

	// Standing: no run clip, no steps.
	movement.input.moveDirection = {};
	movement.input.gaz = 0.0f;
	ASSERT_TRUE(room.Pump([&] { return movement.CurrentSpeedNormalized() == 0.0f; }));
	// Drops the steps made while slowing down; the speed is exactly 0 from here on.
	Steps();
	const float stopped = platform::core::Time::GameTime();
	room.Pump([&] { return platform::core::Time::GameTime() - stopped >= 1.0f; });
	room.PeerAt(0).Activate();
	EXPECT_TRUE(Steps().empty());
}

TEST_F(FootstepsSoundTest, StepsCloserThanTheMinimumIntervalPlayOnce)
{
	room.PeerAt(0).Activate();
	Zarnok::FootstepsSoundController& layer = LayerOf(0, heroA);
	const platform::anim::AnimationEvent step{0.0f, Zarnok::FootstepsSoundController::EventName};
	// No frame runs between the two calls, so both happen at the same game time and the second is
	// too early.
	layer.FootstepEvent(step);
	layer.FootstepEvent(step);
	EXPECT_EQ(Steps().size(), 1u);

	// No frame has run since the step that played, so this is its time, and both waits below count
	// from it.
	const float first = platform::core::Time::GameTime();
	room.Pump([&] { return platform::core::Time::GameTime() - first >= 0.1f; });
	room.PeerAt(0).Activate();
	Steps();
	layer.FootstepEvent(step);
	EXPECT_TRUE(Steps().empty()) << "0.1 s after the last step";

	room.Pump(
		[&] { return platform::core::Time::GameTime() - first >= Zarnok::FootstepsSoundController::MinStepInterval; });
	room.PeerAt(0).Activate();
	Steps();
	// The interval counts from the last step that played. Had the refused step at 0.1 s restarted
	// it, this one would be refused as well.
	layer.FootstepEvent(step);
	const std::vector<platform::audio::AudioCue> played = Steps();
	ASSERT_EQ(played.size(), 1u);
	// Silence shows as a cue with volume 0, not as a missing cue, which is why the count above is
	// still 1.
	EXPECT_EQ(played[0].volume, 0.0f) << "a standing hero's step is silent";
}

TEST_F(FootstepsSoundTest, AnotherUnitsStepsPlayOnlyWithinTheListenersStepsRange)
{
	const platform::anim::AnimationEvent step{0.0f, Zarnok::FootstepsSoundController::EventName};
	// The distances 39 m and 41 m lie one metre to either side of the range. B stands still, so
	// its step has no volume but is recorded all the same.
	PlaceBInFrontOfA(39.0f);
	room.PeerAt(0).Activate();
	LayerOf(0, heroB).FootstepEvent(step);
	const std::vector<platform::audio::AudioCue> near = Steps();
	ASSERT_EQ(near.size(), 1u);
	ASSERT_TRUE(near[0].position.has_value());
	EXPECT_NEAR((*near[0].position - UnitOn(0, heroB).GetTransform().Position()).Magnitude(), 0.0f, 1e-3f)
		<< "at the stepping unit";

	PlaceBInFrontOfA(41.0f);
	room.PeerAt(0).Activate();
	Steps();
	LayerOf(0, heroB).FootstepEvent(step);
	EXPECT_TRUE(Steps().empty()) << "beyond the 40 m Steps range of the listener";
}

} // namespace
