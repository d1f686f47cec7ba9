/*
 * Tests a danger zone made of two nested trigger volumes, where touching the inner one enters and
 * leaving the outer one exits. Trigger contacts reach the zone, the zone raises its own events,
 * and the map manager relays them to the listener that writes the text log. The tests move a unit
 * along x, run one physics step and compare the log.
 */
#include "match/world/DangerZone.h"

#include "match/world/ColliderTriggerEvents.h"
#include "match/world/MapManager.h"
#include "match/world/Unit.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using platform::core::SceneObject;
using platform::physics::BoxCollider;
using Zarnok::DangerZone;
using Zarnok::Unit;

// Given to one of the unit's two colliders; the other keeps the default layer, so a layer filter
// would show up as a missing notice.
constexpr int UnitsLayer = 4;

class DangerZoneTest : public testing::Test
{
protected:
	// Builds the zone, the manager that relays it, a unit with two colliders and a crate that
	// belongs to no unit. Unit and crate start at x = 20, outside both volumes, and the closing
	// step settles them there so that no contact is pending when a test begins.
	DangerZoneTest()
	{
		// As a scene document builds it: the references are set before the zone is enabled.
		zoneObject.SetActive(false);
		zone.interiorTrigger = &Volume("Interior", 4.0f);
		zone.exteriorTrigger = &Volume("Exterior", 8.0f);
		zoneObject.SetActive(true);
		manager.dangerZones.emplace_back(&zone);
		manager.onUnitEntersDangerZone.AddCallable([this](DangerZone&, Unit& noticed) { Note("enter ", noticed); });
		manager.onUnitExitsDangerZone.AddCallable([this](DangerZone&, Unit& noticed) { Note("exit ", noticed); });

		unit.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
		SceneObject& body = SceneObject::Create("Body", &unit);
		body.SetLayer(UnitsLayer);
		body.AddComponent<BoxCollider>().SetSize({0.5f, 1.8f, 0.5f});
		SceneObject& feet = SceneObject::Create("Feet", &unit);
		feet.AddComponent<BoxCollider>().SetSize({0.5f, 0.2f, 0.5f});
		unit.AddComponent<Unit>();
		stray.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
		stray.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
		app.Step(0.04);
	}

	// Makes a square trigger box centred on the zone. Size 4 reaches 2 units each way and size 8
	// reaches 4, so x = 3 is between the two borders, even with the unit's half width of 0.25.
	Zarnok::ColliderTriggerEvents& Volume(const char* name, float size)
	{
		SceneObject& volume = SceneObject::Create(name, &zoneObject);
		BoxCollider& box = volume.AddComponent<BoxCollider>();
		box.SetSize({size, 4.0f, size});
		box.SetIsTrigger(true);
		return volume.AddComponent<Zarnok::ColliderTriggerEvents>();
	}

	void Note(const char* what, const Unit& noticed) { heard.push_back(what + noticed.Object().Name()); }

	/// Puts the unit (and the stray collider beside it) at x, then runs a physics step.
	void MoveTo(float x)
	{
		unit.GetTransform().SetPosition({x, 0.0f, 0.0f});
		// Moved along with the unit each time. It crosses the same volumes, but having no Unit it
		// must leave no entry in the log.
		stray.GetTransform().SetPosition({x, 0.0f, 0.3f});
		app.Step(0.04);
	}

	// Declared first because the members below create scene objects in their initializers. Each
	// component reference likewise follows the object it is added to.
	platform::core::HeadlessApp app;
	SceneObject& zoneObject = SceneObject::Create("Zone");
	DangerZone& zone = zoneObject.AddComponent<DangerZone>();
	SceneObject& map = SceneObject::Create("Map");
	Zarnok::MapManager& manager = map.AddComponent<Zarnok::MapManager>();
	SceneObject& unit = SceneObject::Create("Hero");
	SceneObject& stray = SceneObject::Create("Crate");
	std::vector<std::string> heard;
};

TEST_F(DangerZoneTest, InsideFromTheInnerVolumeUntilLeavingTheOuterOne)
{
	MoveTo(3.0f);
	EXPECT_TRUE(heard.empty()) << "the outer volume alone does not count as entering";
	MoveTo(0.0f);
	EXPECT_EQ(heard, (std::vector<std::string>{"enter Hero", "enter Hero"})) << "one notice per collider, any layer";
	MoveTo(3.0f);
	MoveTo(0.0f);
	EXPECT_EQ(heard.size(), 4u) << "crossing the inner border again enters again, with no exit between";
	MoveTo(20.0f);
	// Four entries but two exits: exits follow the outer border, which each collider crossed once.
	EXPECT_EQ(heard, (std::vector<std::string>{"enter Hero", "enter Hero", "enter Hero", "enter Hero", "exit Hero",
	                                           "exit Hero"}));
}

TEST_F(DangerZoneTest, ADisabledZoneAndAGoneManagerRelayNothing)
{
	zone.SetEnabled(false);
	MoveTo(0.0f);
	MoveTo(20.0f);
	EXPECT_TRUE(heard.empty());

	// Enabled again while the unit is at x = 20, so the next move makes a fresh contact.
	zone.SetEnabled(true);
	int direct = 0;
	zone.onUnitEnters.AddCallable([&direct](DangerZone&, Unit&) { ++direct; });
	// Takes the manager component with it, so the manager reference must not be used after this
	// line. The zone is a separate object and stays.
	platform::core::EngineObject::DestroyNow(map);
	MoveTo(0.0f);
	EXPECT_EQ(direct, 2) << "the zone still reports";
	EXPECT_TRUE(heard.empty()) << "the manager's subscriptions went with it";
}

} // namespace
