/*
 * Runs a two-peer room against one extraction zone per peer and checks who is extracted, when, and
 * what either peer learns of it. SetUp builds peers, map and heroes; the tests then warp a hero
 * with PlaceHero, let time pass through RunSeconds or room.Pump, and read zone entries, notices,
 * sound cues and EndMatch calls. Progress belongs to the peer that owns the hero, so it is read
 * there, while the despawn is awaited on the other peer. Calls that change a peer's state directly
 * come after Activate on that peer.
 */
#include "match/world/ExtractionManager.h"

#include "ExtractionTestMap.h"
#include "WorldTestRoom.h"
#include "match/world/ExtractionZone.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using WorldTest::ExtractionTestMap;
using WorldTest::WorldTestRoom;
using Zarnok::ExtractionZone;
using Zarnok::Objective;
using Zarnok::Unit;

constexpr float Frame = 0.05f;

class ExtractionManagerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Peers come first because the map's constructor walks the peers present at that moment,
		// and the map comes before the heroes because a zone is placed when a hero spawns.
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		map = std::make_unique<ExtractionTestMap>(room);
		audio.AddGroup({ExtractionZone::ExtractionSoundId, {"Sounds/ui_click"}, "Master", 1.0f, true});
		for (size_t peer = 0; peer < 2; ++peer)
		{
			// The peer index is captured by value, so either manager writes to its own list, in
			// order of arrival; back() is therefore the latest notice.
			map->ManagerOf(peer).onUnitEntersBounds.AddCallable(
				[this, peer](Objective&, Unit& unit) { notices[peer].push_back("enter " + std::to_string(unit.ViewId())); });
			map->ManagerOf(peer).onUnitExitsBounds.AddCallable(
				[this, peer](Objective&, Unit& unit) { notices[peer].push_back("exit " + std::to_string(unit.ViewId())); });
		}
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		// The ids are kept as numbers because the unit is gone after an extraction, while its id
		// can still be looked up on both peers.
		hero = room.PeerAt(0).Controlled->ViewId();
		other = room.PeerAt(1).Controlled->ViewId();
	}

	// Call this after the heroes have spawned, since the zone does not exist earlier.
	ExtractionZone& ZoneOf(size_t peer)
	{
		EXPECT_EQ(map->ManagerOf(peer).Zones().size(), 1u);
		return *map->ManagerOf(peer).Zones().front();
	}

	// Returns -1 for a unit without an entry, which lies outside the 0 to 1 range. A check for
	// exactly 0 thus also proves that the unit is listed in that peer's zone.
	float ProgressOf(size_t peer, int32_t viewId)
	{
		for (const Zarnok::ContestData& entry : ZoneOf(peer).ContestDatas())
		{
			if (entry.unit->ViewId() == viewId)
			{
				return entry.progress;
			}
		}
		return -1.0f;
	}

	void RunSeconds(float seconds)
	{
		// Half a frame is taken off the limit so that rounding in the float sum cannot add a
		// frame: 0.2 s stops at 0.175 and runs four frames, at 0, 0.05, 0.10 and 0.15.
		for (float passed = 0.0f; passed < seconds - Frame / 2; passed += Frame)
		{
			room.RunFrame(Frame);
		}
	}

	/// The zone sound's last play or fade-out (both peers' zones play on the one audio system).
	bool SoundIs(const std::string& kind)
	{
		const auto& cues = audio.Cues();
		// Searching from the newest cue backwards makes the first match the current state of the
		// zone sound. Without a match the answer is false for either kind.
		for (auto cue = cues.rbegin(); cue != cues.rend(); ++cue)
		{
			if (cue->group == ExtractionZone::ExtractionSoundId && (cue->kind == "play" || cue->kind == "fadeOut"))
			{
				return cue->kind == kind;
			}
		}
		return false;
	}

	// Declared before map, which holds a reference to it, so that map is destroyed first.
	WorldTestRoom room;
	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(), 1};
	std::unique_ptr<ExtractionTestMap> map;
	std::vector<std::string> notices[2];
	int32_t hero = 0;
	int32_t other = 0;
};

TEST_F(ExtractionManagerTest, EachClientPlacesItsZoneWhenItsHeroSpawns)
{
	for (size_t peer = 0; peer < 2; ++peer)
	{
		const ExtractionZone& zone = ZoneOf(peer);
		EXPECT_EQ(zone.Object().Name(), "Exit_North");
		EXPECT_EQ(zone.nameLocalizationKey, "map_test_exit");
		EXPECT_FLOAT_EQ(zone.CaptureTime(), ExtractionTestMap::CaptureSeconds);
		EXPECT_FLOAT_EQ(zone.GetTransform().Position().x, ExtractionTestMap::ZoneX);
	}
}

TEST_F(ExtractionManagerTest, ALoneHeroIsExtractedAfterTheCaptureTimeAndDespawnedEverywhere)
{
	map->PlaceHero(0, ExtractionTestMap::ZoneX);
	RunSeconds(0.2f);
	ASSERT_EQ(notices[0], (std::vector<std::string>{"enter " + std::to_string(hero)}));
	EXPECT_TRUE(room.PeerAt(0).Controlled->isExtracting);
	EXPECT_TRUE(SoundIs("play")) << "one contestant: the in-progress sound plays";

	// With the 0.2 s above this makes about 4.2 s of the 5 s capture, or 0.84 at most. The lower
	// bound of 0.7 leaves room for the frames that pass before the entry is noticed.
	RunSeconds(ExtractionTestMap::CaptureSeconds - 1.0f);
	EXPECT_GT(ProgressOf(0, hero), 0.7f);
	EXPECT_LT(ProgressOf(0, hero), 1.0f);
	EXPECT_NE(room.PeerAt(1).Units->TryGetUnit(hero), nullptr) << "not yet extracted";
	EXPECT_TRUE(map->EndsOf(0).empty());

	// The despawn has to reach the other peer, so the test waits for it, up to 40 frames or 2 s,
	// instead of counting exact frames.
	ASSERT_TRUE(room.Pump([this] { return room.PeerAt(1).Units->TryGetUnit(hero) == nullptr; }, Frame, 40));
	EXPECT_TRUE(map->ManagerOf(0).LocalHeroExtracted());
	EXPECT_EQ(map->EndsOf(0), (std::vector<bool>{true})) << "the raid ended once, as extracted";
	EXPECT_EQ(room.PeerAt(0).Units->TryGetUnit(hero), nullptr) << "despawned on its own client too";
	EXPECT_TRUE(ZoneOf(0).ContestDatas().empty());
	EXPECT_TRUE(SoundIs("fadeOut"));
	EXPECT_EQ(notices[0].back(), "exit " + std::to_string(hero));
	EXPECT_FALSE(map->ManagerOf(1).LocalHeroExtracted());
	EXPECT_TRUE(map->EndsOf(1).empty());
}

TEST_F(ExtractionManagerTest, ASecondUnitHoldsTheCaptureUntilItLeaves)
{
	map->PlaceHero(0, ExtractionTestMap::ZoneX);
	RunSeconds(2.0f);
	const float before = ProgressOf(0, hero);
	EXPECT_GT(before, 0.3f);

	// One unit off the centre is still inside, as the zone reaches 2 units to either side of
	// ZoneX, from 18 to 22.
	map->PlaceHero(1, ExtractionTestMap::ZoneX + 1.0f);
	ASSERT_TRUE(room.Pump([this] { return ZoneOf(0).ContestDatas().size() == 2; }, Frame, 40));
	EXPECT_TRUE(SoundIs("fadeOut")) << "company silences the zone";
	// Read once peer 0 lists both units, because its own hero goes on gaining progress until then.
	const float held = ProgressOf(0, hero);
	// A full capture time passes here, enough to complete the capture from any starting progress
	// if company did not hold it.
	RunSeconds(ExtractionTestMap::CaptureSeconds);
	EXPECT_FLOAT_EQ(ProgressOf(0, hero), held) << "time spent with company neither counts nor is lost";
	EXPECT_NE(room.PeerAt(1).Units->TryGetUnit(hero), nullptr);
	EXPECT_FLOAT_EQ(ProgressOf(0, other), 0.0f) << "peer 0 never advances a unit it does not own";
	// The rule also holds the other way round: peer 1 lists the foreign hero but leaves its
	// progress at zero.
	EXPECT_FLOAT_EQ(ProgressOf(1, hero), 0.0f);

	map->PlaceHero(1, -20.0f);
	ASSERT_TRUE(room.Pump([this] { return ZoneOf(0).ContestDatas().size() == 1; }, Frame, 40));
	// The frame limit follows from what is left to capture: with 0.4 held, 0.6 of 5 s is 60
	// frames, plus 10 for the despawn to arrive. A capture that restarted from zero would need
	// about 100 and fail.
	ASSERT_TRUE(room.Pump([this] { return room.PeerAt(1).Units->TryGetUnit(hero) == nullptr; }, Frame,
	                      static_cast<int>((1.0f - held) * ExtractionTestMap::CaptureSeconds / Frame) + 10));
	EXPECT_EQ(map->EndsOf(0), (std::vector<bool>{true}));
	EXPECT_FALSE(room.PeerAt(1).Controlled->isExtracted);
}

TEST_F(ExtractionManagerTest, LeavingLosesTheProgressAndADeathInsideCountsAsLeaving)
{
	map->PlaceHero(0, ExtractionTestMap::ZoneX);
	RunSeconds(2.0f);
	map->PlaceHero(0, 0.0f);
	RunSeconds(0.2f);
	EXPECT_TRUE(ZoneOf(0).ContestDatas().empty());
	EXPECT_FALSE(room.PeerAt(0).Controlled->isExtracting);
	map->PlaceHero(0, ExtractionTestMap::ZoneX);
	RunSeconds(0.2f);
	// 0.2 s of 5 s gives at most 0.04, whereas progress kept from the first stay would be well
	// above 0.1.
	EXPECT_LT(ProgressOf(0, hero), 0.1f) << "coming back starts from zero";

	room.PeerAt(0).Activate();
	room.PeerAt(0).Vitality->TryCastDamage({room.PeerAt(0).Controlled->Vitality(), nullptr, 1000, false, 100,
	                                        Zarnok::DamageSourceType::None});
	// The damage cast does not have to take effect at once, so frames run until the hero is dead.
	ASSERT_TRUE(room.Pump([this] { return room.PeerAt(0).Controlled->Vitality()->IsDead(); }, Frame, 40));
	EXPECT_TRUE(ZoneOf(0).ContestDatas().empty()) << "the zone reports the death as leaving";
	EXPECT_EQ(notices[0].back(), "exit " + std::to_string(hero));
	RunSeconds(ExtractionTestMap::CaptureSeconds + 1.0f);
	EXPECT_FALSE(map->ManagerOf(0).LocalHeroExtracted()) << "a dead hero never extracts";
}

TEST_F(ExtractionManagerTest, TheExterminationPassExtractsALoneOwnHeroWhateverItsProgress)
{
	map->PlaceHero(0, ExtractionTestMap::ZoneX);
	RunSeconds(0.3f);
	ASSERT_LT(ProgressOf(0, hero), 0.2f);
	room.PeerAt(0).Activate();
	// Called directly, with no frame in between, at a progress of at most 0.06, so the capture
	// time cannot be what extracts the hero.
	map->ManagerOf(0).ProcessAllZonesExtractions(true, false);
	// Both outcomes are accepted: the hero may already be gone from Controlled, or still be there
	// and marked as extracted.
	EXPECT_TRUE(room.PeerAt(0).Controlled == nullptr || room.PeerAt(0).Controlled->isExtracted);
	EXPECT_EQ(map->EndsOf(0), (std::vector<bool>{true}));
	map->ManagerOf(0).ProcessAllZonesExtractions(true, false);
	EXPECT_EQ(map->EndsOf(0).size(), 1u) << "an extracted unit is not extracted again";
	ASSERT_TRUE(room.Pump([this] { return room.PeerAt(1).Units->TryGetUnit(hero) == nullptr; }, Frame, 40));
}

TEST_F(ExtractionManagerTest, ADisabledZoneHoldsNobodyAndExtractsNobody)
{
	map->PlaceHero(0, ExtractionTestMap::ZoneX);
	RunSeconds(0.2f);
	room.PeerAt(0).Activate();
	map->ManagerOf(0).DisableExtractionZones();
	// No frame has run since the call, so disabling itself must empty the entries and not wait for
	// the next update.
	EXPECT_TRUE(ZoneOf(0).ContestDatas().empty());
	EXPECT_FALSE(ZoneOf(0).Object().ActiveSelf());
	EXPECT_TRUE(SoundIs("fadeOut"));
	// Longer than a whole capture, so a zone that still counted would have extracted the hero by
	// now.
	RunSeconds(ExtractionTestMap::CaptureSeconds + 0.5f);
	EXPECT_FALSE(map->ManagerOf(0).LocalHeroExtracted());
	room.PeerAt(0).Activate();
	map->ManagerOf(0).EnableExtractionZones();
	EXPECT_TRUE(ZoneOf(0).Object().ActiveSelf());
}

} // namespace
