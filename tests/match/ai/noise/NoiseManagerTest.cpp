/*
 * Checks the noise manager on a single client, without a network. The fixture gives it generated
 * settings, a fake source of local units and a fake fog, and records what its noise event reports.
 * Noises then go in through the general call or through the shot, scream and emulation calls, and
 * the tests look at three outcomes: subscribers, markers and waves. Subscribers hear a noise
 * regardless of any listener, while markers and waves need an observed unit and follow rules of
 * their own. Time advances only when a test steps the app, so ages can be computed exactly.
 */
#include "match/ai/noise/NoiseManager.h"

#include "match/ai/noise/NoiseEmulator.h"
#include "match/ai/noise/NoiseSettings.h"
#include "match/world/ILocalUnits.h"
#include "match/world/Unit.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Disc.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Zarnok;
using platform::core::SceneObject;
using platform::math::Vector3;
using ZarnokProtocol::FactionTags;

constexpr float MarkerRange = 20.0f;

/// The local player's units: the listener is the observed one.
class FakeLocalUnits final : public ILocalUnits
{
public:
	// Null stands for a player who is observing nobody, which is the state each test starts in.
	Unit* observed = nullptr;
	Unit* LocalControlledUnit() const override { return observed; }
	Unit* LocalObservedUnit() const override { return observed; }
};

NoiseSettingsContainer MakeSettings()
{
	NoiseSettingsContainer settings;
	// Plastic is left out on purpose of this list: one test relies on a type without settings
	// falling back to the Default entry.
	for (NoiseType type :
	     {NoiseType::Default, NoiseType::Shot, NoiseType::Glass, NoiseType::MonsterScream, NoiseType::Steps})
	{
		NoiseSettings entry;
		entry.type = type;
		entry.range = 30.0f;
		entry.markerRange = MarkerRange;
		// A lifespan of one second makes a marker's age directly comparable with the time stepped.
		entry.markerLifespan = 1.0f;
		settings.settingsList.push_back(entry);
	}
	settings.Initialize();
	return settings;
}

class NoiseManagerTest : public ::testing::Test
{
protected:
	NoiseManagerTest() : settings(MakeSettings()), manager(SceneObject::Create("Noise").AddComponent<NoiseManager>())
	{
		NoiseManager::Dependencies services;
		services.Settings = &settings;
		services.LocalUnits = &localUnits;
		// Stands in for the fog: a unit counts as hidden only while hiddenUnit points at it.
		services.HiddenInFog = [this](const Unit& unit) { return &unit == hiddenUnit; };
		manager.Initialize(std::move(services));
		heardHandler = manager.OnNoise.AddCallable([this](const NoiseSourceData& noise) { heard.push_back(noise); });
	}

	static Unit& MakeUnit(const char* name, Vector3 at, FactionTags faction)
	{
		SceneObject& object = SceneObject::Create(name);
		object.GetTransform().SetPosition(at);
		Unit& unit = object.AddComponent<Unit>();
		unit.factionTag = faction;
		return unit;
	}

	static NoiseSourceData Noise(NoiseType type, Vector3 at, Unit* unit = nullptr)
	{
		// The last three values are the range, the absent sound override and the hearing weight.
		return NoiseSourceData{type, at, FactionTags::Stalkers, unit, 30.0f, std::nullopt, 10};
	}

	// Members are constructed in this order, and the manager is made from a scene object, so the
	// app has to come first and the settings before the manager that points to them.
	platform::core::HeadlessApp app;
	NoiseSettingsContainer settings;
	FakeLocalUnits localUnits;
	NoiseManager& manager;
	const Unit* hiddenUnit = nullptr;
	std::vector<NoiseSourceData> heard;
	Event<const NoiseSourceData&>::Handler heardHandler;
};

TEST_F(NoiseManagerTest, HearingSubscribersHearEveryNoiseEvenWithoutAListener)
{
	manager.NewNoise(Noise(NoiseType::Glass, {3, 0, 0}), true, true, true, 1.0f);
	ASSERT_EQ(heard.size(), 1u) << "the AI is not deafened while nobody is observed";
	EXPECT_EQ(heard[0].type, NoiseType::Glass);
	EXPECT_TRUE(manager.Markers().empty()) << "markers and waves need a listener";
	EXPECT_TRUE(manager.Waves().empty());
	// The queried point is the origin and would be near any listener there, yet without a listener
	// the answer is no.
	EXPECT_FALSE(manager.NoiseIsInRange({0, 0, 0}, NoiseType::Shot));
}

TEST_F(NoiseManagerTest, MarkersMergeByTypeAndDirectionAndScaleWithDistance)
{
	localUnits.observed = &MakeUnit("Hero", {0, 0, 0}, FactionTags::Stalkers);
	// The first flag alone asks for a marker. The other two are off to keep waves out of this
	// test.
	manager.NewNoise(Noise(NoiseType::Shot, {10, 0, 0}), true, false, false, 1.0f);
	manager.NewNoise(Noise(NoiseType::Glass, {10, 0, 0}), true, false, false, 1.0f);
	ASSERT_EQ(manager.Markers().size(), 2u) << "another type from the same direction has its own marker";
	app.StepFor(0.5);
	// 3 degrees off as seen from the listener: the same marker moves there and lives a full lifespan again.
	const Vector3 near{10.0f * std::cos(0.0523f), 0.0f, 10.0f * std::sin(0.0523f)};
	// The shot marker starts its life again at 0.5 s, while the glass marker keeps its age from 0
	// s.
	manager.NewNoise(Noise(NoiseType::Shot, near), true, false, false, 1.0f);
	ASSERT_EQ(manager.Markers().size(), 2u);
	EXPECT_NEAR(manager.Markers()[0].position.z, near.z, 1e-4f);
	EXPECT_FLOAT_EQ(manager.Markers()[0].lifetime, 0.0f);
	// The scale falls with distance, from 1.5 at the listener to 0.5 at the marker range. At 10 m
	// of 20 m this gives 1.0.
	EXPECT_FLOAT_EQ(manager.Markers()[0].scaleFactor, 1.0f) << "scale and lifespan stay from the first noise";
	// The clock is now at 1.1 s: the glass marker has outlived its second, and the shot marker is
	// only 0.6 s old.
	app.StepFor(0.6);
	ASSERT_EQ(manager.Markers().size(), 1u) << "the unmerged marker died a lifespan after its noise";
	EXPECT_EQ(manager.Markers()[0].noiseType, NoiseType::Shot);

	// 10 degrees off is another marker.
	manager.NewNoise(Noise(NoiseType::Shot, {10.0f * std::cos(0.1745f), 0.0f, 10.0f * std::sin(0.1745f)}), true, false,
	                 false, 1.0f);
	EXPECT_EQ(manager.Markers().size(), 2u);
	manager.NewNoise(Noise(NoiseType::Steps, {0, 0, 0}), true, false, false, 1.0f);
	EXPECT_FLOAT_EQ(manager.Markers().back().scaleFactor, 1.5f) << "at the listener";
	// A noise exactly at the marker range is still marked. The next test shows that half a metre
	// more is too far.
	manager.NewNoise(Noise(NoiseType::Default, {0, 0, MarkerRange}), true, false, false, 1.0f);
	EXPECT_FLOAT_EQ(manager.Markers().back().scaleFactor, 0.5f) << "at the edge of the range";
	app.StepFor(1.1);
	EXPECT_TRUE(manager.Markers().empty());
}

TEST_F(NoiseManagerTest, ANoiseBeyondTheMarkerRangeIsHeardAndWavedButNotMarked)
{
	localUnits.observed = &MakeUnit("Hero", {0, 0, 0}, FactionTags::Stalkers);
	manager.NewNoise(Noise(NoiseType::Shot, {0, 0, MarkerRange + 0.5f}), true, true, true, 1.0f);
	EXPECT_EQ(heard.size(), 1u);
	EXPECT_TRUE(manager.Markers().empty());
	EXPECT_EQ(manager.Waves().size(), 1u) << "waves ignore the marker range";
}

TEST_F(NoiseManagerTest, AtMostTwoWavesStartPerSecondAndEachGrowsToItsRangeThenGoesBackToThePool)
{
	Unit& hero = MakeUnit("Hero", {0, 0, 0}, FactionTags::Stalkers);
	localUnits.observed = &hero;
	for (int shot = 0; shot < 3; ++shot)
	{
		// Shots fall at 0, 0.1 and 0.2 s. The first two use up the budget of two waves, and the
		// third finds nothing left.
		manager.MakeShotNoise(hero, "");
		app.Step(0.1);
	}
	ASSERT_EQ(manager.Waves().size(), 2u) << "the third shot within a second draws no wave";
	EXPECT_EQ(manager.WavesBudget(), 0);
	platform::render::Disc* first = manager.Waves()[0];
	// The clock stands at 0.3 s, so the first wave has reached 0.3 x 30 = 9 m.
	EXPECT_NEAR(first->Radius(), 0.3f * 30.0f, 0.01f) << "radius = lifetime x the noise's range";
	EXPECT_NEAR(first->GetTransform().Position().y, 0.5f, 1e-5f);
	EXPECT_LT(first->ColorOuter().a, 1.0f) << "fades over its life";
	// At about 1.05 s the first wave is past its second and the one from 0.1 s is not. The same
	// offset explains why one unit of the budget has returned and the other has not.
	app.StepFor(0.75);
	EXPECT_EQ(manager.Waves().size(), 1u) << "a wave lives one second";
	EXPECT_EQ(manager.WavesBudget(), 1) << "a budget unit comes back a second after its use, the other not yet";
	EXPECT_FALSE(first->Object().ActiveSelf()) << "back in the pool";
	manager.MakeShotNoise(hero, "");
	// The disc is compared by address, so the new wave must be the very object that was switched
	// off above.
	EXPECT_EQ(manager.Waves().back(), first) << "pooled waves are reused";
}

TEST_F(NoiseManagerTest, ShotsSoundLikeStalkersWhoeverFiresAndMarkOnlyHiddenOthers)
{
	Unit& hero = MakeUnit("Hero", {0, 0, 0}, FactionTags::Stalkers);
	Unit& mob = MakeUnit("Mob", {5, 0, 0}, FactionTags::Mutants);
	Unit& bot = MakeUnit("Bot", {0, 0, 5}, FactionTags::Stalkers);
	localUnits.observed = &hero;
	// Only the mob is hidden. The bot fires from the same distance of 5 m, so the missing marker
	// for it comes from being visible and not from the range.
	hiddenUnit = &mob;
	manager.MakeShotNoise(mob, "shot_pistol");
	ASSERT_EQ(heard.size(), 1u);
	EXPECT_EQ(heard[0].sourceFaction, FactionTags::Stalkers) << "a mob's shot sounds like a stalker's";
	EXPECT_EQ(heard[0].unit, &mob);
	EXPECT_EQ(heard[0].settingsSoundOverride, std::optional<std::string>("shot_pistol"));
	EXPECT_FLOAT_EQ(heard[0].range, 30.0f);
	EXPECT_EQ(manager.Markers().size(), 1u) << "a shooter hidden in the fog is marked";
	EXPECT_TRUE(manager.Waves().empty());
	manager.MakeShotNoise(bot, "");
	EXPECT_EQ(manager.Markers().size(), 1u) << "a visible shooter is not marked";
	// The hero is not hidden either. Its shot is the one that draws a wave, since it comes from
	// the listener's own unit.
	manager.MakeShotNoise(hero, "");
	EXPECT_EQ(manager.Markers().size(), 1u) << "the listener's own shot is not marked";
	EXPECT_EQ(manager.Waves().size(), 1u) << "but draws a wave";
}

TEST_F(NoiseManagerTest, ScreamsAreMutantNoisesAboutTheirTarget)
{
	Unit& hero = MakeUnit("Hero", {0, 0, 0}, FactionTags::Stalkers);
	Unit& mob = MakeUnit("Mob", {4, 0, 0}, FactionTags::Mutants);
	localUnits.observed = &hero;
	manager.MakeScream(mob, &hero, "");
	// A scream without a target is valid and is still heard, with no unit attached.
	manager.MakeScream(mob, nullptr, "");
	ASSERT_EQ(heard.size(), 2u);
	EXPECT_EQ(heard[0].type, NoiseType::MonsterScream);
	EXPECT_EQ(heard[0].sourceFaction, FactionTags::Mutants);
	EXPECT_EQ(heard[0].unit, &hero) << "the scream's unit is its prey";
	EXPECT_EQ(heard[0].position.x, 4.0f) << "made where the screamer stands";
	EXPECT_EQ(heard[1].unit, nullptr);
	// The distance is measured from the listener at the origin and compared with the 30 m range of
	// the type: 29 m is inside and 31 m outside.
	EXPECT_TRUE(manager.NoiseIsInRange({0, 0, 29}, NoiseType::Shot));
	EXPECT_FALSE(manager.NoiseIsInRange({0, 0, 31}, NoiseType::Shot));
}

TEST_F(NoiseManagerTest, NoisesOfATypeWithoutSettingsUseTheDefaultEntry)
{
	localUnits.observed = &MakeUnit("Hero", {0, 0, 0}, FactionTags::Stalkers);
	platform::core::LogCapture log;
	manager.EmulateNoise(NoiseType::Plastic, {1, 0, 0}, FactionTags::NONE, nullptr);
	ASSERT_EQ(heard.size(), 1u);
	EXPECT_EQ(heard[0].type, NoiseType::Plastic);
	EXPECT_EQ(heard[0].hearingWeight, 10);
	EXPECT_FLOAT_EQ(heard[0].range, 30.0f) << "the default entry's range";
	ASSERT_EQ(manager.Markers().size(), 1u) << "marked with the default entry";
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "no settings of type 32"));
	// The fallback belongs to the manager. Asking the container itself for a missing type throws,
	// so other callers must use Find or be sure that the entry exists.
	EXPECT_THROW(settings.Get(NoiseType::Plastic), std::out_of_range);
}

TEST_F(NoiseManagerTest, AnEmulatorMakesItsNoiseAtItsPlaceEveryPeriodWithinItsSpanWhileEnabled)
{
	SceneObject& barricade = SceneObject::Create("BarricadeNoise");
	// The object is inactive while it is being set up, because the first period is drawn on
	// enabling and must use the span set below.
	barricade.SetActive(false);
	barricade.GetTransform().SetPosition({4, 0, 0});
	NoiseEmulator& emulator = barricade.AddComponent<NoiseEmulator>();
	// Six seconds hold at least 6 / 1.5 = 4 and at most 6 / 1.0 = 6 periods, which gives the
	// limits on the count further down.
	emulator.periodSpan = {1.0f, 1.5f};
	barricade.SetActive(true);
	EXPECT_GE(emulator.InvokationTimer(), 1.0f) << "drawn when enabled";
	EXPECT_LE(emulator.InvokationTimer(), 1.5f);

	constexpr double Frame = 0.05;
	std::vector<double> times;
	double now = 0.0;
	while (now < 6.0)
	{
		app.Step(Frame);
		now += Frame;
		// Stamps each noise that arrived in this step with the time at the end of the step, so a
		// stamp can be late by up to a frame. The tolerances on the gaps below allow for that.
		for (; times.size() < heard.size(); times.push_back(now))
		{
		}
	}
	ASSERT_GE(heard.size(), 4u);
	ASSERT_LE(heard.size(), 6u);
	for (std::size_t i = 0; i < heard.size(); ++i)
	{
		EXPECT_EQ(heard[i].type, NoiseType::Glass);
		EXPECT_EQ(heard[i].position, (Vector3{4, 0, 0}));
		EXPECT_EQ(heard[i].sourceFaction, FactionTags::NONE);
		EXPECT_EQ(heard[i].unit, nullptr);
		EXPECT_EQ(heard[i].range, 30.0f) << "the type's settings range";
		EXPECT_EQ(heard[i].hearingWeight, 10);
		if (i > 0)
		{
			EXPECT_GE(times[i] - times[i - 1], 1.0 - Frame / 2) << "noise " << i;
			EXPECT_LE(times[i] - times[i - 1], 1.5 + Frame * 1.5) << "noise " << i;
		}
	}

	barricade.SetActive(false);
	// Cleared after disabling, so that anything found later was made by a disabled emulator. Three
	// seconds are twice the longest period.
	heard.clear();
	app.StepFor(3.0);
	EXPECT_TRUE(heard.empty()) << "a disabled emulator is silent";
}

TEST(NoiseSettingsContainerTest, ALaterEntryOfATypeReplacesAnEarlierOneAndTheProbeRadiusIsTheConfiguredOne)
{
	NoiseSettingsContainer settings;
	settings.footstepsCollisionRadius = 0.7f;
	settings.settingsList = {NoiseSettings{NoiseType::Shot, {}, {}, 10.0f, 5.0f, 1.0f, "a"},
	                         NoiseSettings{NoiseType::Shot, {}, {}, 20.0f, 5.0f, 1.0f, "b"}};
	settings.Initialize();
	// With two entries of one type, Get answers with the last and Find with the first, so the two
	// calls can disagree.
	EXPECT_EQ(settings.Get(NoiseType::Shot).soundId, "b");
	EXPECT_EQ(settings.Find(NoiseType::Shot)->soundId, "a") << "the first entry in list order";
	// The list has no Default entry, and this is reported as null and not as an exception.
	EXPECT_EQ(settings.GetDefault(), nullptr);
	EXPECT_FLOAT_EQ(settings.FootstepsCollisionRadius(), 0.7f);
}

} // namespace
