/*
 * Checks that a zone's view shows, with a lamp colour and a turning cap, whether a lone living
 * hero is contesting the zone. Attach puts the view under the zone and reads the current entries;
 * after that the zone's enter and exit events make it look again. The lamp changes at once, while
 * the cap turns as the app steps. The units are bare objects, so the tests edit the entries and
 * raise the events themselves.
 */
#include "match/world/ExtractionZoneView.h"

#include "match/world/ExtractionZone.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <gtest/gtest.h>

namespace
{

using platform::core::SceneObject;
using Zarnok::ContestData;
using Zarnok::ExtractionZoneView;
using Zarnok::Unit;

/// A zone with a view whose lamp and cap are plain scene objects, and three bare units: a hero, a mob and a
/// hero that dies.
class ExtractionZoneViewTest : public testing::Test
{
protected:
	ExtractionZoneViewTest()
	{
		lamp.SetSharedMaterial(
			std::make_shared<platform::render::Material>(*platform::render::Shader::Find("Zarnok/SimpleLit")));
		view.lightRenderer = &lamp;
		view.cap = &cap;
		// The 30 degree Y angle stands for a cap that is already turned. CapOffFrom expects it
		// unchanged, so a view that overwrote the other angles would fail.
		cap.GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
		mob.SetUnitType(Unit::UnitAssignmentType::Mob, definitions);
	}

	Unit& MakeUnit(const char* name)
	{
		// The vitality component goes on first, so it is already on the object when the unit is
		// added.
		SceneObject& object = SceneObject::Create(name);
		object.AddComponent<Zarnok::VitalityComponent>();
		return object.AddComponent<Unit>();
	}
	void Enter(Unit& unit)
	{
		// The entry is added before the event is raised, because the view judges the zone by its
		// entries when notified.
		zone.ContestDatas().push_back(ContestData{&unit});
		zone.onUnitEntersBounds.Raise(zone, unit);
	}
	void Exit(Unit& unit)
	{
		// Here too the list changes first; raised earlier, the event would let the view still
		// count the leaving unit.
		std::erase_if(zone.ContestDatas(), [&unit](const ContestData& entry) { return entry.unit == &unit; });
		zone.onUnitExitsBounds.Raise(zone, unit);
	}
	/// Degrees between the cap's rotation and its rest turned to the X angle x.
	float CapOffFrom(float x) const
	{
		// Comparing whole rotations by the angle between them avoids trouble with different Euler
		// angles that describe the same rotation.
		return platform::math::Quaternion::Angle(cap.GetTransform().LocalRotation(),
		                                         platform::math::Quaternion::Euler(x, 30.0f, 0.0f));
	}
	platform::math::Color LampColor() { return lamp.GetMaterial()->GetColor(); }

	// Comes before the scene objects, and view before lamp and cap, since members are initialised
	// in declaration order and those two are created under the view.
	platform::core::HeadlessApp app;
	Zarnok::Definitions definitions;
	Zarnok::ExtractionZone& zone = SceneObject::Create("Zone").AddComponent<Zarnok::ExtractionZone>();
	ExtractionZoneView& view = SceneObject::Create("View").AddComponent<ExtractionZoneView>();
	platform::render::MeshRenderer& lamp = SceneObject::Create("Lamp", &view.Object()).AddComponent<platform::render::MeshRenderer>();
	SceneObject& cap = SceneObject::Create("Cap", &view.Object());
	Unit& hero = MakeUnit("Hero");
	Unit& mob = MakeUnit("Mob");
	Unit& fallen = MakeUnit("Fallen");
};

TEST_F(ExtractionZoneViewTest, AttachingShowsTheStateAtOnceUnderTheZone)
{
	// Added without an event, so the view can learn of the hero only by reading the entries while
	// attaching.
	zone.ContestDatas().push_back(ContestData{&hero});
	view.Attach(zone);
	EXPECT_EQ(view.GetTransform().Parent(), &zone.GetTransform());
	EXPECT_TRUE(view.SomebodyExtracting());
	EXPECT_LT(CapOffFrom(view.capOpenedRotation), 0.1f) << "opened without a turn, the other angles kept";
	EXPECT_EQ(LampColor(), view.extractionLightColor);
}

TEST_F(ExtractionZoneViewTest, TheLampAndCapFollowWhetherALoneLivingHeroContestsTheZone)
{
	view.Attach(zone);
	EXPECT_FALSE(view.SomebodyExtracting());
	EXPECT_EQ(LampColor(), view.usualLightColor);
	EXPECT_LT(CapOffFrom(view.capClosedRotation), 0.1f);

	Enter(mob);
	EXPECT_FALSE(view.SomebodyExtracting()) << "a mob alone extracts nothing";
	Exit(mob);

	Enter(hero);
	EXPECT_TRUE(view.SomebodyExtracting());
	EXPECT_EQ(LampColor(), view.extractionLightColor);
	// Half the duration should give half the angle; the one degree of tolerance allows for small
	// deviations in the turn.
	app.Step(view.capOpenDuration / 2.0f);
	EXPECT_LT(CapOffFrom(view.capOpenedRotation / 2.0f), 1.0f) << "half open half way";
	// Together with the half step this exceeds the full duration, so it also shows that the cap
	// stops at its opened angle.
	app.Step(view.capOpenDuration);
	EXPECT_LT(CapOffFrom(view.capOpenedRotation), 0.1f);

	Enter(fallen);
	EXPECT_FALSE(view.SomebodyExtracting()) << "two living contestants";
	fallen.Vitality()->ApplyValidatedDamage(Zarnok::DamageInfoValidated{fallen.Vitality()});
	zone.onUnitExitsBounds.Raise(zone, fallen); // its death notice; the entry stays
	EXPECT_TRUE(view.SomebodyExtracting()) << "a dead entry beside the hero does not count";

	// This leaves just the dead unit's entry, which must not keep the zone lit or open.
	Exit(hero);
	EXPECT_FALSE(view.SomebodyExtracting());
	EXPECT_EQ(LampColor(), view.usualLightColor);
	// Thirty steps of 0.05 make 1.5 s for the cap to turn back, in small frames instead of one
	// large step.
	for (int frame = 0; frame < 30; ++frame)
	{
		app.Step(0.05);
	}
	EXPECT_LT(CapOffFrom(view.capClosedRotation), 0.1f) << "closed again";
}

} // namespace
