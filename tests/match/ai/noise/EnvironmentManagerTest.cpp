/*
 * Checks that clients drawing noise traps from the same random seed end up with the same traps
 * under the same ids, which they need in order to name a trap to each other by id alone. A helper
 * builds one client's map in a fresh app, seeds the global generator, lets the environment manager
 * draw, and returns the result as plain values. The test compares these lists between runs with
 * equal and with different seeds.
 */
#include "match/ai/noise/EnvironmentManager.h"

#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/NoiseSettings.h"
#include "match/ai/noise/NoiseTrigger.h"
#include "match/ai/noise/TrashGenref.h"
#include "match/world/GenrefGroup.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Zarnok;
using platform::core::SceneObject;
using platform::math::Vector3;

/// What one client placed: each trap's position, type and trigger radius, in id order.
struct Placed
{
	Vector3 position;
	NoiseType type;
	float radius;
	int id;
	int models;
	// Memberwise comparison, exact even for the floats. That works because equal seeds take
	// identical steps to the same numbers.
	bool operator==(const Placed&) const = default;
};

/// One client's map with two trap groups of four placements, drawn with the room seed.
std::vector<Placed> PlaceTraps(int seed)
{
	// Each call has its own app, so scene objects from an earlier client cannot leak into the next
	// one. It must exist before the first scene object is created.
	platform::core::HeadlessApp app;
	NoiseSettingsContainer settings;
	settings.settingsList = {NoiseSettings{NoiseType::MonsterScream, {}, {}, 10.0f, 10.0f, 1.0f, ""}};
	settings.Initialize();
	NoiseManager& noise = SceneObject::Create("Noise").AddComponent<NoiseManager>();
	NoiseManager::Dependencies services;
	services.Settings = &settings;
	noise.Initialize(std::move(services));
	EnvironmentManager& environment = SceneObject::Create("Environment").AddComponent<EnvironmentManager>();
	for (int g = 0; g < 2; ++g)
	{
		GenrefGroup& group = SceneObject::Create("Traps").AddComponent<GenrefGroup>();
		// Equal bounds fix the count at two per group, so the total is four whatever the seed, and
		// only the choice of placements varies.
		group.range = {2, 2};
		for (int p = 0; p < 4; ++p)
		{
			SceneObject& spot = SceneObject::Create("Spot", &group.Object());
			// The x coordinate identifies the placement: 12 is placement 2 of the second group.
			spot.GetTransform().SetPosition({static_cast<float>(10 * g + p), 0.0f, 0.0f});
			TrashGenref& genref = spot.AddComponent<TrashGenref>();
			genref.noiseType = g == 0 ? NoiseType::Glass : NoiseType::Can;
			// The radius grows with the placement index, from 0.5 to 0.8, so a trigger that got
			// the radius of another placement would show.
			genref.triggerRadius = 0.5f + 0.1f * static_cast<float>(p);
			SceneObject::Create("Bottle", &spot);
			group.genrefs.emplace_back(genref);
		}
		environment.noiseTrapGroups.emplace_back(group);
	}
	// Seeding comes last before the draw, so nothing done while building the map can use up random
	// numbers and shift the result.
	platform::core::GlobalRandom::InitState(seed);
	environment.Initialize(noise);
	std::vector<Placed> placed;
	for (const NoiseTrigger* trigger : environment.NoiseTriggers())
	{
		const auto* sphere = trigger->GetComponent<platform::physics::SphereCollider>();
		EXPECT_TRUE(sphere != nullptr && sphere->IsTrigger());
		// The model count is taken from the trigger's first child, where the one bottle of the
		// placement is expected to hang.
		placed.push_back({trigger->GetTransform().Position(), trigger->noiseType,
		                  sphere != nullptr ? sphere->Radius() : 0.0f, trigger->id,
		                  trigger->GetTransform().GetChild(0).ChildCount()});
	}
	return placed;
}

TEST(EnvironmentManagerTest, ClientsSeededAlikePlaceTheSameTrapsUnderTheSameIds)
{
	const std::vector<Placed> first = PlaceTraps(1234);
	ASSERT_EQ(first.size(), 4u) << "two of each group";
	for (std::size_t i = 0; i < first.size(); ++i)
	{
		EXPECT_EQ(first[i].id, static_cast<int>(i)) << "ids are the draw order";
		EXPECT_EQ(first[i].models, 1) << "the rubbish goes with its trap";
	}
	EXPECT_EQ(first[0].type, NoiseType::Glass);
	EXPECT_EQ(first[2].type, NoiseType::Can) << "groups are drawn in order";
	// In the first group x equals the placement index, so the radius can be worked out from the
	// position: x = 3 gives 0.8. In the second group x is 10 higher and this would not hold.
	EXPECT_FLOAT_EQ(first[0].radius, 0.5f + 0.1f * first[0].position.x);
	EXPECT_EQ(PlaceTraps(1234), first) << "another client with the same seed";
	bool differs = false;
	// Two seeds may happen to draw the same traps, since four placements allow few choices. One
	// differing seed out of five is enough, and the loop stops there.
	for (int seed = 1; seed < 6 && !differs; ++seed)
	{
		differs = PlaceTraps(seed) != first;
	}
	EXPECT_TRUE(differs) << "the seed decides";
}

} // namespace
