/*
 * Drives the countdown that ends a raid: staged warnings, sounds, effects, and finally the kill or
 * extraction of the remaining units. Each of two peers has its own manager, and both read one room
 * clock that the tests set by hand. A test starts the countdown, jumps the clock, runs a frame and
 * looks at the recorded events, widget plays and sounds. The countdown reads the time left minus
 * one second, so a trigger 200 seconds away reads 120 at 79 seconds. Jumps in the clock do not
 * lengthen a frame, which stays 0.05 seconds of game time.
 */
#include "match/world/ExterminationManager.h"

#include "ExtractionTestMap.h"
#include "WorldTestRoom.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/LocalizationData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using WorldTest::ExtractionTestMap;
using WorldTest::WorldTestRoom;
using Zarnok::ExterminationManager;
using Zarnok::NotificationSettings;

constexpr float Frame = 0.05f;
// An arbitrary room time away from zero, so that code confusing absolute time with elapsed time
// would fail.
constexpr double Start = 1000.0;

/// The big warning widget as the countdown drives it: every play and the last text.
class RecordedWarning final : public Zarnok::IBigWarningWidget
{
public:
	float ExitDuration() const override { return 0.5f; }
	void Play(const NotificationSettings& settings, float stayDuration) override
	{
		// Stores the stay in tenths of a second, rounded, to compare it as text: 29.4 seconds
		// becomes "294".
		Plays.push_back(settings.textKey + " " + std::to_string(static_cast<int>(stayDuration * 10.0f + 0.5f)));
	}
	void SetText(const std::string& value) override { Text = value; }

	std::vector<std::string> Plays;
	std::string Text;
};

// The span is in seconds of countdown, lower end first. With playOut set, the widget's exit time
// is taken off the stay.
NotificationSettings Stage(int from, int to, const char* key, bool playOut)
{
	NotificationSettings settings;
	settings.span = {from, to};
	settings.textKey = key;
	settings.playOut = playOut;
	return settings;
}

class ExterminationManagerTest : public testing::Test
{
protected:
	// Sets up both peers alike, so that a difference between them comes from the test itself. The
	// managers are initialized before the heroes start.
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		map = std::make_unique<ExtractionTestMap>(room);
		TavrikLib::SharedLogic::Defs::LocalizationDef left;
		left.Id = "raid_left";
		// The one text defined; {0} takes the whole seconds left.
		left.en_US = "{0} s left";
		localization = TavrikLib::Localization::LocalizationData::Create<TavrikLib::Localization::ZarnokLocalizationData>(
			{left}, preferences, platform::core::SystemLanguage::English);
		// Both groups use the same clip. The tests tell them apart by group name, not by file.
		audio.AddGroup({ExterminationManager::CountdownSound, {"Sounds/ui_click"}});
		audio.AddGroup({ExterminationManager::RambleSound, {"Sounds/ui_click"}});
		for (size_t peer = 0; peer < 2; ++peer)
		{
			room.PeerAt(peer).Activate();
			auto& manager = platform::core::SceneObject::Create("Extermination").AddComponent<ExterminationManager>();
			// The spans meet at 60 and 30, so each stage hands over to the next without a gap. The
			// cancel stage shares the fatal span and replaces it in a fake run.
			manager.warningSettings = Stage(60, 120, "raid_left", false);
			manager.dangerSettings = Stage(30, 60, "raid_left", true);
			manager.fatalSettings = Stage(0, 30, "raid_fatal", false);
			manager.cancelSettings = Stage(0, 30, "raid_cancel", false);
			// The preparation effect begins at 8 seconds on the countdown and the explosion at 3.
			manager.startTimeLeft_Prepare = 8.0f;
			manager.startTimeLeft_Explosion = 3.0f;
			Zarnok::ExterminationManager::Dependencies dependencies;
			dependencies.Units = room.PeerAt(peer).Units;
			dependencies.Vitality = room.PeerAt(peer).Vitality;
			dependencies.Extraction = &map->ManagerOf(peer);
			// Reads the fixture's clock at each call, so one assignment moves the time for both
			// peers.
			dependencies.RoomTime = [this] { return roomTime; };
			dependencies.Localization = localization.get();
			dependencies.Warning = &warnings[peer];
			manager.Initialize(std::move(dependencies));
			// Each event adds a word to the peer's own list, which records both the order and any
			// repeats.
			manager.onWarning.AddCallable([this, peer] { stages[peer].push_back("warning"); });
			manager.onDanger.AddCallable([this, peer] { stages[peer].push_back("danger"); });
			manager.onFatal.AddCallable([this, peer] { stages[peer].push_back("fatal"); });
			manager.onCancel.AddCallable([this, peer] { stages[peer].push_back("cancel"); });
			manager.onFired.AddCallable([this, peer] { stages[peer].push_back("fired"); });
			managers.push_back(&manager);
		}
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
	}

	/// Every peer starts its countdown at Start towards Start + seconds.
	void StartCountdown(double seconds)
	{
		roomTime = Start;
		for (ExterminationManager* manager : managers)
		{
			// Takes the absolute room time of the trigger, not a duration.
			manager->StartCountdown(Start + seconds);
		}
	}

	/// Sets the room clock and runs one frame.
	void At(double time)
	{
		// The clock is set before the frame, because the managers read it while updating.
		roomTime = time;
		room.RunFrame(Frame);
	}

	// Both peers play through the one audio system, so a sound made once by each manager appears
	// here twice.
	std::vector<std::string> SoundsPlayed() const
	{
		std::vector<std::string> played;
		for (const platform::audio::AudioCue& cue : audio.Cues())
		{
			if (cue.kind == "play")
			{
				played.push_back(cue.group);
			}
		}
		return played;
	}

	WorldTestRoom room;
	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(), 1};
	platform::core::Preferences preferences;
	std::shared_ptr<TavrikLib::Localization::ZarnokLocalizationData> localization;
	std::unique_ptr<ExtractionTestMap> map;
	std::vector<ExterminationManager*> managers;
	RecordedWarning warnings[2];
	std::vector<std::string> stages[2];
	double roomTime = 0.0;
};

TEST_F(ExterminationManagerTest, TheCountdownReadsOneSecondShortAndFiresWithOneSecondLeft)
{
	StartCountdown(300.0);
	At(Start);
	EXPECT_FLOAT_EQ(managers[0]->CountdownTimer(), 299.0f);
	At(Start + 298.9);
	EXPECT_FALSE(managers[0]->HasFired());
	// The time to the trigger is the true remainder, 300 - 298.9 = 1.1, without the second that
	// the countdown takes off.
	EXPECT_NEAR(managers[0]->GetTimeLeftToTrigger(), 1.1f, 1e-3f);
	At(Start + 299.0);
	EXPECT_TRUE(managers[0]->HasFired()) << "the delay starts at -1";
	EXPECT_FALSE(managers[0]->CountdownRunning());
	EXPECT_EQ(stages[0].back(), "fired");
}

TEST_F(ExterminationManagerTest, ADelayHoldsTheCountdownAfterTheTriggerTimeThenRunsDownInGameTime)
{
	StartCountdown(20.0);
	// Given to the first manager alone. The second keeps the starting delay of -1 and serves as
	// the comparison.
	managers[0]->SetDelay(5.0f);
	At(Start + 21.0);
	// The room clock is past the trigger, so the delay is what remains, less the one frame just
	// run: 4.95.
	EXPECT_FLOAT_EQ(managers[0]->CountdownTimer(), 5.0f - Frame);
	EXPECT_TRUE(managers[1]->HasFired()) << "the other peer had no delay";
	// The room clock stands still here. Just the frames count: 90 of them take off 4.5 seconds and
	// leave 0.45, and the ten that follow cover the rest.
	for (int frame = 0; frame < 90; ++frame)
	{
		At(Start + 21.0);
	}
	EXPECT_FALSE(managers[0]->HasFired());
	EXPECT_NEAR(managers[0]->CountdownTimer(), 0.45f, 1e-3f);
	for (int frame = 0; frame < 10; ++frame)
	{
		At(Start + 21.0);
	}
	EXPECT_TRUE(managers[0]->HasFired());
}

TEST_F(ExterminationManagerTest, EachStageIsAnnouncedOnceInsideItsSpanWithTheWholeSecondsLeft)
{
	StartCountdown(200.0); // the countdown reads the time left minus one second
	At(Start + 78.5);      // 120.5
	EXPECT_TRUE(stages[0].empty()) << "above the warning span";
	// The upper end belongs to the span: 120.5 was still too early, 120 announces. The stay is 120
	// - 60 = 60 seconds.
	At(Start + 79.0); // 120
	EXPECT_EQ(stages[0], (std::vector<std::string>{"warning"}));
	EXPECT_EQ(warnings[0].Plays, (std::vector<std::string>{"raid_left 600"})) << "stays until the span's end";
	At(Start + 139.1); // 59.9
	EXPECT_EQ(stages[0], (std::vector<std::string>{"warning", "danger"}));
	EXPECT_EQ(warnings[0].Plays.back(), "raid_left 294") << "stay: 29.9 s less the widget's exit of 0.5 s";
	// 45.9 is shown as 45: the seconds are cut, not rounded.
	At(Start + 153.1); // 45.9
	EXPECT_EQ(warnings[0].Text, "45 s left");
	// Enters the fatal span, which adds the third play checked at the end.
	At(Start + 170.0); // 29
	At(Start + 185.5); // 13.5
	EXPECT_TRUE(SoundsPlayed().empty());
	// The ramble starts at 13, not yet at 13.5, and the frame at 11 must not start it again.
	At(Start + 186.0); // 13
	At(Start + 188.0); // 11
	EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{ExterminationManager::RambleSound,
	                                                     ExterminationManager::RambleSound}))
		<< "once per peer";
	At(Start + 188.5); // 10.5
	At(Start + 190.0);
	// Two rambles and two countdown sounds, one of each per peer, although two frames were run in
	// this stretch.
	EXPECT_EQ(SoundsPlayed().size(), 4u);
	EXPECT_EQ(SoundsPlayed().back(), ExterminationManager::CountdownSound);
	EXPECT_EQ(stages[0], (std::vector<std::string>{"warning", "danger", "fatal"}));
	EXPECT_EQ(warnings[0].Plays.size(), 3u);
	EXPECT_EQ(stages[1], stages[0]) << "both clients count on the room clock";
}

TEST_F(ExterminationManagerTest, AWarningSetLaterTakesTheStagesFromThenOnAndNoneKeepsOnlyTheEvents)
{
	RecordedWarning overlay;
	managers[0]->SetWarning(&overlay, nullptr);
	StartCountdown(200.0);
	At(Start + 100.0); // 99: inside the warning span
	EXPECT_EQ(overlay.Plays, (std::vector<std::string>{"raid_left 390"}));
	EXPECT_EQ(overlay.Text, "raid_left") << "without texts the key is shown";
	EXPECT_TRUE(warnings[0].Plays.empty()) << "the widget given at the start no longer hears the stages";
	// Also drops the pointer to the local overlay before the test body ends.
	managers[0]->SetWarning(nullptr, nullptr);
	At(Start + 150.0); // 49: the danger span
	EXPECT_EQ(stages[0], (std::vector<std::string>{"warning", "danger"}));
	EXPECT_EQ(overlay.Plays.size(), 1u) << "no widget: the stage is only raised";
}

TEST_F(ExterminationManagerTest, ALateStartAnnouncesOnlyTheStageItIsInAndOnlyTheLaterEffect)
{
	StartCountdown(200.0);
	// The clock jumps straight over the warning span. A stage that was missed is skipped, not made
	// up for.
	At(Start + 159.0); // 40: inside the danger span
	EXPECT_EQ(stages[0], (std::vector<std::string>{"danger"}));
	At(Start + 197.0); // 2: below both effect starts
	EXPECT_EQ(managers[0]->RunningEffect(), ExterminationManager::Effect::Explosion)
		<< "the preparation effect never starts";
}

TEST_F(ExterminationManagerTest, TheExterminationExtractsTheLoneContestantAndKillsTheOthersOwnUnits)
{
	// The ids are noted while both units exist, since the extracted hero's unit is later gone from
	// the other peer.
	const int32_t hero = room.PeerAt(0).Controlled->ViewId();
	const int32_t other = room.PeerAt(1).Controlled->ViewId();
	map->PlaceHero(0, ExtractionTestMap::ZoneX);
	StartCountdown(30.0);
	// One frame at the start of the countdown, with the hero already in the zone, before the clock
	// jumps to the end.
	At(Start);
	At(Start + 29.0);
	ASSERT_TRUE(managers[0]->HasFired());
	// Waits for both outcomes to cross the network: the first peer sees the other hero dead, and
	// the second no longer has the extracted hero. The null check comes first because the copy may
	// be missing.
	ASSERT_TRUE(room.Pump([this, hero, other]
	                      {
		                      const Zarnok::Unit* copy = room.PeerAt(0).Units->TryGetUnit(other);
		                      return copy != nullptr && copy->Vitality()->IsDead() &&
		                             room.PeerAt(1).Units->TryGetUnit(hero) == nullptr;
	                      },
	                      Frame, 60));
	EXPECT_TRUE(room.PeerAt(1).Controlled->Vitality()->IsDead()) << "each owner kills its own units";
	EXPECT_TRUE(map->ManagerOf(0).LocalHeroExtracted()) << "the lone contestant got out, whatever its progress";
	EXPECT_EQ(map->EndsOf(0), (std::vector<bool>{true}));
	EXPECT_FALSE(map->ManagerOf(1).LocalHeroExtracted());
}

TEST_F(ExterminationManagerTest, AFakeExterminationCancelsAndHarmsNobody)
{
	for (ExterminationManager* manager : managers)
	{
		// Set before the countdown starts, on both peers, as each runs its own ending.
		manager->isFake = true;
	}
	StartCountdown(30.0);
	At(Start + 24.0); // 5: the prepare effect
	// At 2 seconds a real run would show the explosion; here the cancel effect takes its place.
	At(Start + 27.0); // 2: the cancel effect
	EXPECT_EQ(managers[0]->RunningEffect(), ExterminationManager::Effect::CancelExplosion);
	At(Start + 29.0);
	// The countdown passed through the fatal span as well, yet "fatal" is absent: the cancel stage
	// stands in for it. The firing event is still raised.
	EXPECT_EQ(stages[0], (std::vector<std::string>{"cancel", "fired"}));
	// Another second of frames, so that a kill sent by either peer would have time to arrive
	// before the heroes are checked.
	for (int frame = 0; frame < 20; ++frame)
	{
		At(Start + 29.0);
	}
	EXPECT_TRUE(room.PeerAt(0).Controlled->Vitality()->IsAlive());
	EXPECT_TRUE(room.PeerAt(1).Controlled->Vitality()->IsAlive());
}

} // namespace
