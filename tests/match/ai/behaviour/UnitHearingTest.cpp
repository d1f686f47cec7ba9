/*
 * Checks what a unit hears and how it remembers it. The fixture builds a unit registry and a noise
 * manager, and MakeListener adds a unit whose child object carries both its behaviour tree and its
 * hearing. Noises reach the hearing directly through OnNoise, or through the manager that Setup
 * was given, and end up as entries in hearingData, which the tests read back. Times are passed in
 * by hand as plain seconds, so ageing is tested without waiting.
 */
#include "match/ai/behaviour/UnitHearing.h"

#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/NoiseSettings.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Zarnok;
using platform::core::SceneObject;
using platform::math::Vector3;
using ZarnokProtocol::FactionTags;

class UnitHearingTest : public ::testing::Test
{
protected:
	// Members are built in declaration order, so app stands before registry and manager create
	// their scene objects.
	UnitHearingTest()
		: registry(SceneObject::Create("Units").AddComponent<UnitsManager>())
		, manager(SceneObject::Create("Noise").AddComponent<NoiseManager>())
	{
		// The scream is the one noise type given settings here; the other noises in these tests
		// bring their own range in the noise data.
		NoiseSettings scream;
		scream.type = NoiseType::MonsterScream;
		scream.range = 20.0f;
		settings.settingsList = {scream};
		settings.Initialize();
		NoiseManager::Dependencies services;
		// The manager gets a pointer, so the container is a fixture member rather than a local of
		// this constructor.
		services.Settings = &settings;
		manager.Initialize(std::move(services));
	}

	static Unit& MakeUnit(const std::string& name, Vector3 at, FactionTags faction)
	{
		SceneObject& object = SceneObject::Create(name);
		object.GetTransform().SetPosition(at);
		Unit& unit = object.AddComponent<Unit>();
		unit.factionTag = faction;
		return unit;
	}

	/// A listener of faction at the origin that is hostile to hostile, with its hearing.
	UnitHearing& MakeListener(FactionTags faction, FactionTags hostile)
	{
		Unit& self = MakeUnit("Listener", {0, 0, 0}, faction);
		auto& tree = SceneObject::Create("Tree", &self.Object()).AddComponent<UnitAiBehaviour>();
		tree.Setup(self, registry);
		tree.hostileFactions = hostile;
		UnitHearing& hearing = tree.Object().AddComponent<UnitHearing>();
		hearing.Setup(tree, manager);
		// In order: the farthest distance at which anything is heard (20 m), the smallest noise
		// range that counts (2 m) and how long a noise is remembered (5 s).
		hearing.hearingSettings = {20.0f, 2.0f, 5.0f};
		// Indexed by the bit number of the noise type: Default is bit 0 and gets 0, Shot is bit 1
		// and gets 3. Steps lies past the end of the table and counts as 0.
		hearing.noisePriorities = {0, 3};
		return hearing;
	}

	platform::core::HeadlessApp app;
	UnitsManager& registry;
	NoiseSettingsContainer settings;
	NoiseManager& manager;
};

TEST_F(UnitHearingTest, HostileNoisesWithinReachAreRememberedWhereTheyWereMade)
{
	UnitHearing& bot = MakeListener(FactionTags::Stalkers, FactionTags::Mutants);
	Unit& self = *bot.GetComponent<UnitAiBehaviour>()->OwnerUnit();
	Unit& mob = MakeUnit("Mob", {5, 0, 0}, FactionTags::Mutants);
	struct Case
	{
		const char* what;
		NoiseSourceData noise;
		bool heard;
	};
	// Each refusal has a single cause. The listener's own shot carries the hostile faction, so
	// just the source unit can rule it out; the shot at 9 m is within hearing but outside its
	// range of 8; the one at 25 m is within its range of 30 but past the 20 m of hearing.
	const Case cases[] = {
		{"a hostile shot in reach", {NoiseType::Shot, {5, 0, 0}, FactionTags::Mutants, &mob, 30.0f, {}, 10}, true},
		{"a friendly shot", {NoiseType::Shot, {5, 0, 0}, FactionTags::Stalkers, &mob, 30.0f, {}, 10}, false},
		{"its own shot", {NoiseType::Shot, {0, 0, 0}, FactionTags::Mutants, &self, 30.0f, {}, 10}, false},
		{"beyond the noise's range", {NoiseType::Shot, {9, 0, 0}, FactionTags::Mutants, &mob, 8.0f, {}, 10}, false},
		{"beyond the hearing distance", {NoiseType::Shot, {25, 0, 0}, FactionTags::Mutants, &mob, 30.0f, {}, 10},
		 false},
		{"a range below the minimum, even next to it",
		 {NoiseType::Shot, {0.5f, 0, 0}, FactionTags::Mutants, &mob, 1.5f, {}, 10},
		 false},
		{"a trap replayed from another client, without a unit",
		 {NoiseType::Glass, {3, 0, 3}, FactionTags::Mutants, nullptr, 15.0f, {}, 10},
		 true},
		{"a scream of any faction", {NoiseType::MonsterScream, {4, 0, 0}, FactionTags::Stalkers, &mob, 20.0f, {}, 10},
		 true},
	};
	for (const Case& c : cases)
	{
		bot.hearingData.clear();
		bot.OnNoise(c.noise, 1.0f);
		EXPECT_EQ(bot.hearingData.size(), c.heard ? 1u : 0u) << c.what;
		// EXPECT_EQ does not stop the test, so the emptiness check keeps a failed case from
		// indexing an empty vector.
		if (c.heard && !bot.hearingData.empty())
		{
			EXPECT_EQ(bot.hearingData[0].WorldPos.x, c.noise.position.x) << c.what;
			EXPECT_EQ(bot.hearingData[0].weight, 10) << c.what;
		}
	}
	// The same shot was heard as the first case, so the narrowed type mask alone explains the
	// silence now.
	bot.noiseTypes = NoiseType::Steps;
	bot.hearingData.clear();
	bot.OnNoise(cases[0].noise, 1.0f);
	EXPECT_TRUE(bot.hearingData.empty()) << "a type it cannot hear";
}

TEST_F(UnitHearingTest, NoisesAreSortedByPriorityForgottenWhenOldAndMutantsGoForTheScreamsPrey)
{
	UnitHearing& mob = MakeListener(FactionTags::Mutants, FactionTags::Stalkers);
	Unit& hero = MakeUnit("Hero", {6, 0, 6}, FactionTags::Stalkers);
	manager.NewNoise({NoiseType::Default, {1, 0, 2}, FactionTags::Stalkers, &hero, 30.0f, {}, 10}, false, false,
	                 false, 1.0f);
	mob.OnNoise({NoiseType::Shot, {2, 0, 0}, FactionTags::Stalkers, &hero, 30.0f, {}, 5}, 3.0f);
	mob.OnNoise({NoiseType::Steps, {3, 0, 0}, FactionTags::Stalkers, &hero, 30.0f, {}, 1}, 3.5f);
	ASSERT_EQ(mob.hearingData.size(), 3u) << "heard through the noise manager too";
	EXPECT_EQ(mob.hearingData[0].noiseType, NoiseType::Shot) << "priority 3 first";
	EXPECT_EQ(mob.hearingData[0].priority, 3);
	EXPECT_EQ(mob.hearingData[1].noiseType, NoiseType::Default) << "then equal priorities in order of hearing";
	EXPECT_EQ(mob.hearingData[2].noiseType, NoiseType::Steps) << "a bit beyond the table counts 0";
	// Weights of the remembered noises add up: 10 + 5 + 1.
	EXPECT_EQ(mob.HeardWeight(NoiseType::Everything), 16);
	EXPECT_EQ(mob.HeardWeight(NoiseType::Shot), 5);

	Unit& screamer = MakeUnit("Screamer", {1, 0, 1}, FactionTags::Mutants);
	// The scream sounds at x 1 while its prey stands at x 6, so the position remembered below
	// tells the two apart. The stalker in the test above kept the scream's own position instead.
	manager.MakeScream(screamer, &hero, "");
	ASSERT_EQ(mob.hearingData.size(), 4u);
	EXPECT_EQ(mob.hearingData.back().noiseType, NoiseType::MonsterScream);
	EXPECT_EQ(mob.hearingData.back().WorldPos.x, 6.0f) << "a mutant remembers where the prey stands";

	// At 8.2 s the shot from 3.0 s is 5.2 s old and goes, while the steps from 3.5 s are 4.7 s old
	// and stay.
	mob.UpdateHearingData(8.2f);
	ASSERT_EQ(mob.hearingData.size(), 1u) << "older than 5 s are forgotten";
	EXPECT_EQ(mob.hearingData[0].noiseType, NoiseType::Steps);
}

} // namespace
