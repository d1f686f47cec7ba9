/*
 * Checks whom a mob sees, how long it remembers them and which of them it takes as its target.
 * UpdateVisionData filters the given units by faction, distance, cone, cover and life, and merges
 * them into visionData, sorted by priority. UpdateTargetData then picks or keeps currentTargetData
 * from that memory, so it has to run second, as Look does. The vision memory and the target each
 * have their own time limit, and several checks depend on the difference. The tests pass the time
 * in and move units by writing their position.
 */
#include "libs/utils/LayerInfo.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/net/protocol/SharedRecords.h"
#include "match/world/Bush.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Vector3;
using Faction = ZarnokProtocol::FactionTags;

/// A mob at the origin looking along +z (10 m, 90 degrees) at stalkers placed by the cases.
class UnitVisionTest : public ::testing::Test
{
protected:
	// Members are built in the order they are declared: the engine first, then the registry and
	// the observer that MakeBrain needs.
	UnitVisionTest()
		: registry(SceneObject::Create("Units").AddComponent<UnitsManager>())
		, observer(MakeUnit("Mob", {0, 0, 0}, Faction::Mutants))
		, brain(MakeBrain(observer, registry))
	{
	}

	static Unit& MakeUnit(const std::string& name, Vector3 at, Faction faction, int targetType = 0)
	{
		SceneObject& object = SceneObject::Create(name);
		object.GetTransform().SetPosition(at);
		ZarnokProtocol::VitalityData data;
		data.maxHealth = 100;
		data.currentHealth = 100;
		object.AddComponent<VitalityComponent>().Setup(data);
		Unit& unit = object.AddComponent<Unit>();
		unit.factionTag = faction;
		unit.position = at;
		unit.forward = {0, 0, 1};
		// Index into the brain's targetPriorities: type 0 has priority 1 and type 1 has priority
		// 5.
		unit.aiTargetTypeId = targetType;
		return unit;
	}
	static UnitAiBehaviour& MakeBrain(Unit& unit, const UnitsManager& units)
	{
		UnitAiBehaviour& brain = SceneObject::Create("Tree", &unit.Object()).AddComponent<UnitAiBehaviour>();
		brain.Setup(unit, units);
		// Sight distance in metres, full angle of the cone and the seconds a unit out of sight
		// stays in visionData. The 90 degrees mean 45 to either side of forward.
		brain.visionSettings = {10.0f, 90.0f, 2.0f};
		// A separate limit for the chosen target, which is thus held a second longer than the
		// vision memory lasts.
		brain.findTargetSettings.RememberTime = 3.0f;
		brain.hostileFactions = Faction::Stalkers;
		brain.targetPriorities = {1, 5};
		return brain;
	}
	static void MakeWall(Vector3 at, Vector3 size)
	{
		SceneObject& object = SceneObject::Create("Wall");
		// The layer is what makes the box block sight.
		object.SetLayer(LayerInfo::Terrain().index);
		object.GetTransform().SetPosition(at);
		object.AddComponent<platform::physics::BoxCollider>().SetSize(size);
	}
	void Look(const std::vector<Unit*>& units, float now)
	{
		brain.UpdateVisionData(units, now);
		brain.UpdateTargetData(now);
	}
	std::vector<std::string> Seen() const
	{
		std::vector<std::string> names;
		for (const AIVisionTargetData& entry : brain.visionData)
		{
			// The entry does not keep its unit alive. A destroyed one is listed as "<gone>", so a
			// stale entry shows up as a mismatch in the names instead of a null dereference.
			names.push_back(entry.unit.Get() != nullptr ? entry.unit->Object().Name() : "<gone>");
		}
		return names;
	}
	static void Kill(Unit& unit)
	{
		DamageInfoValidated death;
		death.Target = unit.Vitality();
		unit.Vitality()->ApplyValidatedDamage(death);
	}

	platform::core::HeadlessApp app;
	UnitsManager& registry;
	Unit& observer;
	UnitAiBehaviour& brain;
};

TEST_F(UnitVisionTest, SightKeepsToHostilesInsideTheConeAndTheDistance)
{
	struct Case
	{
		const char* name;
		Vector3 at;
		Faction faction;
		bool seen;
	};
	// Both limits are inclusive: 10 m and exactly 45 degrees, at (5, 0, 5), are still seen. At (5,
	// 0, 4) the angle is about 51 degrees. A unit on the observer's own spot has no direction to
	// measure and is not seen.
	const Case cases[] = {
		{"ahead", {0, 0, 5}, Faction::Stalkers, true},
		{"at the distance", {0, 0, 10}, Faction::Stalkers, true},
		{"beyond the distance", {0, 0, 10.5f}, Faction::Stalkers, false},
		{"on the cone's edge", {5, 0, 5}, Faction::Stalkers, true},
		{"outside the cone", {5, 0, 4}, Faction::Stalkers, false},
		{"behind", {0, 0, -5}, Faction::Stalkers, false},
		{"friendly", {0, 0, 5}, Faction::Mutants, false},
		{"on the observer", {0, 0, 0}, Faction::Stalkers, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Unit& candidate = MakeUnit(c.name, c.at, c.faction);
		// Without this, units from the previous case could linger in the memory, since the time
		// does not advance.
		brain.visionData.clear();
		brain.UpdateVisionData({&observer, &candidate}, 1.0f);
		EXPECT_EQ(Seen(), c.seen ? std::vector<std::string>{c.name} : std::vector<std::string>{});
		platform::core::EngineObject::DestroyNow(candidate.Object());
	}
}

TEST_F(UnitVisionTest, TerrainBlocksTheLineOfSightAndTheDeadAreNotSeen)
{
	Unit& hidden = MakeUnit("hidden", {0, 0, 6}, Faction::Stalkers);
	Unit& open = MakeUnit("open", {3, 0, 6}, Faction::Stalkers);
	Unit& dead = MakeUnit("dead", {-1, 0, 3}, Faction::Stalkers);
	Kill(dead);
	// The wall covers x -0.5 to 0.5 around z 3. The line to hidden runs through it at x 0, while
	// the line to open passes at x 1.5. The line to dead misses it as well, within both cone and
	// distance, so its death alone keeps it out.
	MakeWall({0, 1, 3}, {1, 2, 0.5f});
	app.Step();
	brain.UpdateVisionData({&hidden, &open, &dead}, 1.0f);
	EXPECT_EQ(Seen(), (std::vector<std::string>{"open"}));
}

TEST_F(UnitVisionTest, AUnitInABushIsSeenOnlyFromInsideThatBush)
{
	Zarnok::Bush& near = SceneObject::Create("Near").AddComponent<Zarnok::Bush>();
	Zarnok::Bush& far = SceneObject::Create("Far").AddComponent<Zarnok::Bush>();
	struct Case
	{
		const char* name;
		Zarnok::Bush* observerBush;
		Zarnok::Bush* candidateBush;
		bool seen;
	};
	// What counts is the candidate's bush: if it has one, the observer must be in the same one.
	// The observer's own bush does not hinder its view out.
	const Case cases[] = {
		{"both in the open", nullptr, nullptr, true},
		{"candidate in a bush, observer outside", nullptr, &near, false},
		{"both in the same bush", &near, &near, true},
		{"in different bushes", &far, &near, false},
		{"observer in a bush, candidate in the open", &far, nullptr, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Unit& candidate = MakeUnit("candidate", {0, 0, 5}, Faction::Stalkers);
		if (c.observerBush != nullptr)
		{
			observer.SetInBush(true, *c.observerBush);
		}
		if (c.candidateBush != nullptr)
		{
			candidate.SetInBush(true, *c.candidateBush);
		}
		brain.visionData.clear();
		brain.UpdateVisionData({&candidate}, 1.0f);
		EXPECT_EQ(Seen(), c.seen ? std::vector<std::string>{"candidate"} : std::vector<std::string>{});
		// The observer serves all the cases and has to leave its bush before the next one; the
		// candidate is simply destroyed.
		if (c.observerBush != nullptr)
		{
			observer.SetInBush(false, *c.observerBush);
		}
		platform::core::EngineObject::DestroyNow(candidate.Object());
	}
}

TEST_F(UnitVisionTest, MemoryIsSortedByPriorityThenSightingAndForgetsOldDeadOrGoneUnits)
{
	Unit& low = MakeUnit("low", {0, 0, 2}, Faction::Stalkers, 0);
	Unit& high = MakeUnit("high", {0, 0, 3}, Faction::Stalkers, 1);
	Unit& lowToo = MakeUnit("lowToo", {0, 0, 4}, Faction::Stalkers, 0);
	Unit& unknownType = MakeUnit("unknownType", {0, 0, 5}, Faction::Stalkers, 7);
	brain.UpdateVisionData({&low, &high, &lowToo, &unknownType}, 1.0f);
	// Priority 5 comes first; equal priorities keep the order in which they were seen.
	EXPECT_EQ(Seen(), (std::vector<std::string>{"high", "low", "lowToo", "unknownType"}));

	// A sighting again refreshes in place; out of view the memory lasts RememberTime.
	low.position = {0, 0, -3};
	brain.UpdateVisionData({&low, &high, &lowToo, &unknownType}, 2.5f);
	// low is behind the mob now and keeps its old time, and it stays ahead of lowToo although that
	// one was seen more recently.
	EXPECT_EQ(brain.visionData[1].LastTimeSeen, 1.0f);
	EXPECT_EQ(brain.visionData[0].LastTimeSeen, 2.5f);
	// low was last seen at 1.0 s, which is 2.1 s ago and past the 2 s of the vision settings. The
	// 3 s in findTargetSettings play no part here.
	brain.UpdateVisionData({&low, &high, &lowToo, &unknownType}, 3.1f);
	EXPECT_EQ(Seen(), (std::vector<std::string>{"high", "lowToo", "unknownType"}));

	// Both were seen 0.1 s before the next update, so death and destruction remove them at once,
	// not their age.
	Kill(lowToo);
	platform::core::EngineObject::DestroyNow(unknownType.Object());
	brain.UpdateVisionData({&high}, 3.2f);
	EXPECT_EQ(Seen(), (std::vector<std::string>{"high"}));
}

TEST_F(UnitVisionTest, ATargetIsKeptWhileRememberedThenTheBestSeenTakesOver)
{
	Unit& first = MakeUnit("first", {0, 0, 5}, Faction::Stalkers, 0);
	Look({&first}, 1.0f);
	ASSERT_EQ(brain.currentTargetData.Target.Get(), &first);
	EXPECT_EQ(brain.currentTargetData.LastTargetPosition, Vector3(0, 0, 5));

	Unit& better = MakeUnit("better", {1, 0, 5}, Faction::Stalkers, 1);
	// better has the higher priority and leads the memory, yet a target already held is not given
	// up for it.
	Look({&first, &better}, 1.5f);
	EXPECT_EQ(brain.currentTargetData.Target.Get(), &first);
	EXPECT_TRUE(brain.currentTargetData.isVisible);

	// The first walks behind the mob: kept until its remember time passes, then the better one is taken.
	first.position = {0, 0, -5};
	Look({&first, &better}, 3.0f);
	EXPECT_EQ(brain.currentTargetData.Target.Get(), &first);
	EXPECT_FALSE(brain.currentTargetData.isVisible);
	// Raised by hand to show that the next update clears it again. At 4.0 s first has been out of
	// sight for 2.5 s and has already left the vision memory, while as a target it is still within
	// its 3 s.
	brain.currentTargetData.isVisible = true;
	Look({&first, &better}, 4.0f);
	EXPECT_EQ(brain.currentTargetData.Target.Get(), &first);
	EXPECT_FALSE(brain.currentTargetData.isVisible);
	EXPECT_EQ(brain.currentTargetData.LastTimeTargetDetected, 1.5f);
	// 4.6 - 1.5 = 3.1 s since the last detection, so the hold on first ends.
	Look({&first, &better}, 4.6f);
	EXPECT_EQ(brain.currentTargetData.Target.Get(), &better);

	Kill(better);
	// A dead target is dropped at once, without its remember time, and first is out of sight and
	// forgotten, so none is left.
	Look({&first, &better}, 4.7f);
	EXPECT_EQ(brain.currentTargetData.Target.Get(), nullptr);
}

} // namespace
} // namespace Zarnok
