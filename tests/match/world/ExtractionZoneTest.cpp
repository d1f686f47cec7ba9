/*
 * Checks a single zone without a match around it: how its values are drawn from a placement, and
 * how its contest entries, primary contestant and owner behave. Initialize takes a placement and a
 * random stream, so seeded streams make the draws repeatable. The remaining tests write straight
 * into the list that ContestDatas returns by reference and then ask the zone about it.
 */
#include "match/world/ExtractionZone.h"

#include "match/world/ExtractionZoneGenref.h"
#include "match/world/Unit.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using platform::core::Random;
using platform::core::SceneObject;
using Zarnok::ContestData;
using Zarnok::ExtractionZone;
using Zarnok::ExtractionZoneGenConfig;
using Zarnok::ExtractionZoneGenref;

class ExtractionZoneTest : public testing::Test
{
protected:
	// Declared first so that it exists before the scene objects below are created and is destroyed
	// after the references to them.
	platform::core::HeadlessApp app;
	ExtractionZoneGenref& genref = SceneObject::Create("Exit_Gate").AddComponent<ExtractionZoneGenref>();
	ExtractionZone& zone = SceneObject::Create("Zone").AddComponent<ExtractionZone>();
	Zarnok::Unit& first = SceneObject::Create("First").AddComponent<Zarnok::Unit>();
	Zarnok::Unit& second = SceneObject::Create("Second").AddComponent<Zarnok::Unit>();
};

TEST_F(ExtractionZoneTest, ValuesAreDrawnInOrderAndTimesSnapToFiveSeconds)
{
	ExtractionZoneGenConfig timed;
	timed.flags = Zarnok::ExtractionZoneFlags::Delayed;
	timed.expirationType = Zarnok::ExtractionZoneExpirationType::Timeout;
	timed.activationDelaySpan = {61.0f, 119.0f};
	timed.activationLimitSpan = {3, 9};
	timed.activationTimeoutSpan = {31.0f, 89.0f};
	// The timed configuration sits between two default ones, so the expected values depend on
	// which index the first draw picks.
	genref.configs = {ExtractionZoneGenConfig{}, timed, ExtractionZoneGenConfig{}};
	genref.captureTimeSpan = {20.0f, 45.0f};

	// The same stream drawn by hand in the documented order: configuration, delay, limit, time-out, capture.
	Random expected(99);
	const int index = expected.Range(0, 3);
	const ExtractionZoneGenConfig& config = genref.configs[static_cast<size_t>(index)];
	const float delay = expected.Range(config.activationDelaySpan.x, config.activationDelaySpan.y);
	// The integer upper bound is exclusive, as the index draw over three configurations shows, so
	// adding 1 makes the span's end reachable: 3 to 9 inclusive.
	const int limit = expected.Range(config.activationLimitSpan.x, config.activationLimitSpan.y + 1);
	const float timeout = expected.Range(config.activationTimeoutSpan.x, config.activationTimeoutSpan.y);
	const float capture = expected.Range(20.0f, 45.0f);

	Random random(99);
	zone.Initialize(genref, random);
	EXPECT_EQ(zone.Object().Name(), "Exit_Gate");
	EXPECT_EQ(zone.flags, config.flags);
	EXPECT_EQ(zone.expirationType, config.expirationType);
	EXPECT_FLOAT_EQ(zone.activationDelay, 5.0f * std::nearbyint(delay / 5.0f));
	EXPECT_EQ(zone.activationLimit, limit);
	EXPECT_FLOAT_EQ(zone.activationTimeout, 5.0f * std::nearbyint(timeout / 5.0f));
	EXPECT_FLOAT_EQ(zone.captureTime, 5.0f * std::nearbyint(capture / 5.0f));
	EXPECT_EQ(std::fmod(zone.captureTime, 5.0f), 0.0f);
	// Equal generator states show that the zone took the same number of draws as the hand-made
	// sequence. An extra or skipped draw would shift whatever is drawn from the stream next, even
	// if this zone's values still matched.
	EXPECT_EQ(random.State(), expected.State()) << "exactly five draws";
}

TEST_F(ExtractionZoneTest, CaptureTimesSnapWithHalvesToEven)
{
	const struct
	{
		float drawn;
		float snapped;
	} cases[] = {{42.4f, 40.0f}, {42.6f, 45.0f}, {42.5f, 40.0f}, {47.5f, 50.0f}, {22.5f, 20.0f}, {27.5f, 30.0f}};
	for (const auto& row : cases)
	{
		// A span with equal ends yields that value whatever the seed, which lets the test choose
		// the drawn time.
		genref.captureTimeSpan = {row.drawn, row.drawn};
		Random random(1);
		zone.Initialize(genref, random);
		EXPECT_FLOAT_EQ(zone.CaptureTime(), row.snapped) << row.drawn;
		EXPECT_FLOAT_EQ(zone.CaptureSpeed(), 1.0f / row.snapped);
	}
	zone.captureTime = 0.0f;
	EXPECT_FLOAT_EQ(zone.CaptureSpeed(), 1.0f) << "no capture time: one second";
}

TEST_F(ExtractionZoneTest, ThePrimaryContestantHasTheMostProgressAboveZero)
{
	std::vector<ContestData>& entries = zone.ContestDatas();
	entries = {{&first, false, 0.0f}, {&second, false, 0.0f}};
	EXPECT_EQ(zone.TryGetPrimaryContestData(), nullptr) << "no progress: none is primary";
	entries[0].progress = 0.4f;
	entries[1].progress = 0.4f;
	// The result points into the list itself, so it is valid only until entries are added or
	// removed.
	EXPECT_EQ(zone.TryGetPrimaryContestData(), &entries[0]) << "a tie goes to the earlier entry";
	entries[1].progress = 0.5f;
	EXPECT_EQ(zone.TryGetPrimaryContestData(), &entries[1]);
}

TEST_F(ExtractionZoneTest, AnOwnerTakesItsEntryAndGetsOneBackWhenReset)
{
	std::vector<ContestData>& entries = zone.ContestDatas();
	// The two entries differ in their bounds flag: being listed is not enough for UnitIsInBounds,
	// the flag has to be set.
	entries = {{&first, true, 0.3f}, {&second, false, 0.1f}};
	EXPECT_TRUE(zone.IsContested());
	EXPECT_TRUE(zone.UnitIsInBounds(first));
	EXPECT_FALSE(zone.UnitIsInBounds(second));

	// The owner's entry leaves the list, yet its place in the zone is remembered. With one entry
	// left the zone is no longer contested.
	zone.SetOwner(first);
	EXPECT_EQ(zone.Owner(), &first);
	EXPECT_TRUE(zone.OwnerIsInBounds());
	ASSERT_EQ(entries.size(), 1u);
	EXPECT_FALSE(zone.IsContested());

	zone.ResetOwner();
	EXPECT_EQ(zone.Owner(), nullptr);
	ASSERT_EQ(entries.size(), 2u);
	// The former owner is appended after the second unit and starts again at zero; its earlier 0.3
	// is not restored.
	EXPECT_EQ(entries[1].unit, &first);
	EXPECT_TRUE(entries[1].isInBounds);
	EXPECT_FLOAT_EQ(entries[1].progress, 0.0f);

	// The second unit's entry was marked as outside. Taking ownership removes it and the reset
	// does not add it again, so the first unit's entry is the one that stays.
	zone.SetOwner(second);
	zone.ResetOwner();
	EXPECT_EQ(entries.size(), 1u) << "an owner that was outside gets no entry back";
}

} // namespace
