/*
 * Drives a container through its sensed flag, inspection state and inspection timer, then reads
 * back what the attached indicator would draw and play. The fixture builds the container from a
 * look that already carries the indicator, so the two are linked without a call to Attach, and the
 * last test links a pair by hand instead. State changes show at once, while fades move only when
 * the app is stepped. The sound test judges the indicator by the cue log of a recording audio
 * backend.
 */
#include "match/world/LootableIndicator.h"

#include "match/world/LootContainersManager.h"
#include "match/world/Lootable.h"
#include "match/world/StorageManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using platform::core::SceneObject;
using Zarnok::Lootable;
using Zarnok::LootableIndicator;
using State = Lootable::InspectionState;

/// A container made with a look that carries the indicator, as stashes and bags are.
class LootableIndicatorTest : public testing::Test
{
protected:
	// Storage 7 is created before the container that refers to it by id, and the indicator is
	// already on the look when CreateLootable receives it. Both orders matter, because the tests
	// on this container never attach the indicator themselves.
	LootableIndicatorTest()
	{
		containers.Initialize(storage, definitions);
		storage.Storages().Create(7, 4, -1);
		// The three times are whole multiples of the 0.05 s step, so a fade ends on a frame: four
		// steps for 0.2 s and two for 0.1 s.
		indicator.frameAnimationTime = 0.2f;
		indicator.inspectionCompleteInTime = 0.1f;
		indicator.inspectionCompleteOutTime = 0.2f;
		lootable = &containers.CreateLootable(7, {}, 0, 0, &look, {3.0f, 0.0f, 1.0f},
		                                      platform::math::Quaternion::Euler(0.0f, 40.0f, 0.0f));
	}
	void Run(float seconds)
	{
		// The small slack keeps float rounding from adding a step. Run(0.1f) steps at 0 and 0.05
		// and then stops, so it takes exactly two steps.
		for (float passed = 0.0f; passed < seconds - 1e-4f; passed += 0.05f)
		{
			app.Step(0.05);
		}
	}

	// Declared first so that it is constructed before the member initialisers below create scene
	// objects, and destroyed after the other members.
	platform::core::HeadlessApp app;
	Zarnok::Definitions definitions;
	Zarnok::StorageManager& storage = SceneObject::Create("Storage").AddComponent<Zarnok::StorageManager>();
	Zarnok::LootContainersManager& containers =
		SceneObject::Create("Lootables").AddComponent<Zarnok::LootContainersManager>();
	SceneObject& look = SceneObject::Create("Look");
	LootableIndicator& indicator = look.AddComponent<LootableIndicator>();
	Lootable* lootable = nullptr;
};

TEST_F(LootableIndicatorTest, TheFrameFadesInWhileSensedAndOut)
{
	EXPECT_FLOAT_EQ(indicator.FrameColor().a, 0.0f) << "unsensed: no frame";
	EXPECT_FALSE(indicator.BarShown());
	lootable->SetLocalSensed(true);
	Run(0.1f);
	EXPECT_NEAR(indicator.FrameColor().a, indicator.frameColor.a / 2.0f, 0.02f) << "half way in";
	// With the 0.1 s before it this makes 0.3 s, past the 0.2 s fade, so the alpha has to stop at
	// the configured value and not overshoot.
	Run(0.2f);
	EXPECT_FLOAT_EQ(indicator.FrameColor().a, indicator.frameColor.a);
	lootable->SetLocalSensed(false);
	Run(0.25f);
	EXPECT_FLOAT_EQ(indicator.FrameColor().a, 0.0f);
	EXPECT_FLOAT_EQ(indicator.FrameColor().r, indicator.frameColor.r) << "the colour is kept";
}

TEST_F(LootableIndicatorTest, TheBarFollowsTheInspectionAndFlashesOutWhenItEnds)
{
	lootable->SetLocalInspectionState(State::InProgress);
	EXPECT_TRUE(indicator.BarShown());
	lootable->SetLocalInspectionTimer(1.5f);
	EXPECT_FLOAT_EQ(indicator.Fill(), 0.5f) << "half of 3 s";
	// The bar goes without a step being run: only a finished inspection gets the flash and the
	// fade.
	lootable->SetLocalInspectionState(State::Uninspected);
	EXPECT_FALSE(indicator.BarShown()) << "an interrupted inspection hides the bar";

	lootable->SetLocalInspectionState(State::InProgress);
	// The timer is filled before the state changes, so the closing flash starts from a full bar.
	lootable->SetLocalInspectionTimer(3.0f);
	lootable->SetLocalInspectionState(State::Inspected);
	EXPECT_TRUE(indicator.BarShown());
	EXPECT_FLOAT_EQ(indicator.Fill(), 1.0f);
	// Exactly the completion-in time, so the colour can be compared for equality. The next 0.1 s
	// ends half way through the 0.2 s fade out, and the last 0.15 s covers the remaining half with
	// one step to spare.
	Run(0.1f);
	EXPECT_EQ(indicator.FillColor(), indicator.inspectionCompleteInFillColor) << "flashed to the completion colour";
	Run(0.1f);
	EXPECT_TRUE(indicator.BarShown());
	EXPECT_LT(indicator.FillColor().a, indicator.inspectionCompleteInFillColor.a) << "fading out";
	EXPECT_GT(indicator.FillColor().a, 0.0f);
	Run(0.15f);
	EXPECT_FALSE(indicator.BarShown()) << "gone once faded";
}

TEST_F(LootableIndicatorTest, TheSearchSoundPlaysWhileTheInspectionRunsAndFadesWhenItStops)
{
	// Nothing hands this system to the indicator, so it has to exist before the first state change
	// that should be heard.
	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(), 1};
	audio.AddGroup({LootableIndicator::InspectionSoundId, {"Sounds/ui_click"}, "Master", 1.0f, true});
	// Reads the whole log anew on each call, so the expected lists below grow from check to check.
	// Cues of other groups and of other kinds are dropped.
	const auto cues = [&audio]
	{
		std::vector<std::string> kinds;
		for (const auto& cue : audio.Cues())
		{
			if (cue.group == LootableIndicator::InspectionSoundId && (cue.kind == "play" || cue.kind == "fadeOut"))
			{
				kinds.push_back(cue.kind);
			}
		}
		return kinds;
	};
	lootable->SetLocalInspectionState(State::InProgress);
	lootable->SetLocalInspectionTimer(1.0f);
	// Setting the same state again must not start a second sound.
	lootable->SetLocalInspectionState(State::InProgress);
	EXPECT_EQ(cues(), (std::vector<std::string>{"play"})) << "one sound for one inspection";
	lootable->SetLocalInspectionState(State::Uninspected);
	EXPECT_EQ(cues(), (std::vector<std::string>{"play", "fadeOut"})) << "an interrupted search fades out";
	lootable->SetLocalInspectionState(State::InProgress);
	lootable->SetLocalInspectionState(State::Inspected);
	EXPECT_EQ(cues(), (std::vector<std::string>{"play", "fadeOut", "play", "fadeOut"})) << "a finished one too";
	// Starts a third sound, so the log ends in "play" and a "fadeOut" at its end can only come
	// from Detach.
	lootable->SetLocalInspectionState(State::InProgress);
	indicator.Detach();
	EXPECT_EQ(cues().back(), "fadeOut") << "a container no longer shown stops its sound";
}

TEST_F(LootableIndicatorTest, AContainerMadeAlreadySensedShowsItsFrameAtOnce)
{
	storage.Storages().Create(8, 2, -1);
	SceneObject& other = SceneObject::Create("OtherLook");
	LootableIndicator& second = other.AddComponent<LootableIndicator>();
	// No look is given, so this container has no indicator while its state is set up. Everything
	// the indicator shows below must be read from the container at the moment of Attach.
	Lootable& container = containers.CreateLootable(8, {}, 0, 0, nullptr, {}, platform::math::Quaternion::Identity());
	container.SetLocalSensed(true);
	container.SetLocalInspectionState(State::InProgress);
	container.SetLocalInspectionTimer(0.75f);
	second.Attach(container);
	// No step has run since Attach, so the full alpha shows that the fade in was skipped. The fill
	// is 0.75 s of 3 s, a quarter.
	EXPECT_FLOAT_EQ(second.FrameColor().a, second.frameColor.a);
	EXPECT_TRUE(second.BarShown());
	EXPECT_FLOAT_EQ(second.Fill(), 0.25f);
}

} // namespace
