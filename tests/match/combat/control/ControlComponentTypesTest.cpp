/*
 * Writes a JSON template to a scratch folder, loads it as a resource and checks that the
 * components it names are created, wired and working. The type registrations have to come before
 * the load, because the loader looks up each component by its type name. The instance is then run
 * in app frames of 0.05 s: a dummy moves in and out of the probe's reach, and a bot visits two
 * trigger volumes. Distances and delays in the template decide how many frames each stage needs.
 */
#include "match/combat/control/ControlComponentTypes.h"

#include "match/combat/control/AutoFireController.h"
#include "match/combat/control/SimpleTarget.h"
#include "match/combat/control/UnitTriggerBounds.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/WorldComponentTypes.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "tests/platform/core/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;

// A shooting range a map could carry: a probe looking along +z at a dummy 30 m ahead, out of its reach, and two
// trigger volumes.
constexpr const char* RangeTemplate = R"({"objects": [{
	"name": "Range",
	"children": [
		{"name": "Probe",
		 "components": [{"type": "AutoFireController", "_StartPoint": {"ref": "Muzzle"}, "_Distance": 10, "_Angle": 10,
		                 "_Config": {"_RayAngleStep": 2, "_LayerMask": 4294967295, "_FireDelay": 0.3,
		                             "_StopFireDelay": 0.5}}],
		 "children": [{"name": "Muzzle"}]},
		{"name": "Dummy", "transform": {"position": [0, 0, 30]},
		 "components": [{"type": "VitalityComponent"}, {"type": "SimpleTarget"},
		                {"type": "BoxCollider", "size": [1, 2, 1]}]},
		{"name": "Zone", "transform": {"position": [20, 0, 0]},
		 "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "UnitTriggerBounds"}]},
		{"name": "HeroZone", "transform": {"position": [-20, 0, 0]},
		 "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
		                {"type": "LocalHeroTriggerBounds"}]}
	]
}]})";

class ControlComponentTypesTest : public ::testing::Test
{
protected:
	// The folder and the file have to exist before the test loads from them, and the root makes
	// the test's "Prefabs/Range" resolve inside the scratch folder.
	ControlComponentTypesTest()
	{
		platform::physics::RegisterPhysicsComponentTypes();
		RegisterWorldComponentTypes();
		RegisterControlComponentTypes();
		std::filesystem::create_directories(scratch.Path() / "Prefabs");
		platform::core::ScratchDirectory::WriteFile(scratch.Path() / "Prefabs" / "Range.json", RangeTemplate);
		platform::core::Resources::SetRoot(scratch.Path());
	}

	// The unit starts at z = 50, away from the zones at x = 20 and x = -20 and beyond the probe's
	// reach, so it enters a volume when the test moves it there. The box collider gives the
	// volumes something to detect.
	Unit& MakeUnit(const char* name)
	{
		SceneObject& object = SceneObject::Create(name);
		object.GetTransform().SetPosition({0.0f, 0.0f, 50.0f});
		object.AddComponent<platform::physics::BoxCollider>().SetSize({0.5f, 1.8f, 0.5f});
		return object.AddComponent<Unit>();
	}

	// Both the probe's delays and the triggers depend on frames passing, so waits are counted in
	// frames: 10 of them make 0.5 s.
	void Frames(int count)
	{
		for (int frame = 0; frame < count; ++frame)
		{
			app.Step(0.05);
		}
	}

	// Declared before the app and so destroyed after it: the files outlast the objects loaded from
	// them.
	platform::core::ScratchDirectory scratch;
	platform::core::HeadlessApp app;
};

TEST_F(ControlComponentTypesTest, ATemplateCarriesTheProbeTheBoundsAndTheTargetAndTheyWork)
{
	// The path is relative to the root and has no .json ending.
	const auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>("Prefabs/Range");
	ASSERT_NE(source, nullptr) << "every type of the template is known";
	SceneObject& range = platform::core::Instantiate(*source);
	SceneObject& dummy = range.GetTransform().Find("Dummy")->Object();
	auto* probe = range.GetTransform().Find("Probe")->Object().GetComponent<AutoFireController>();
	const auto* target = dummy.GetComponent<SimpleTarget>();
	auto* zone = range.GetTransform().Find("Zone")->Object().GetComponent<UnitTriggerBounds>();
	auto* heroZone = range.GetTransform().Find("HeroZone")->Object().GetComponent<LocalHeroTriggerBounds>();
	// All four are checked before use, since a component the template failed to create would be
	// null here.
	ASSERT_TRUE(probe != nullptr && target != nullptr && zone != nullptr && heroZone != nullptr);

	// The template gives the target no reference to a vitality, so it has to find the one on its
	// own object.
	EXPECT_EQ(target->Vitality(), dummy.GetComponent<VitalityComponent>());
	EXPECT_TRUE(target->CanBeFocused());

	// The probe casts from its muzzle with the template's fan: the dummy steps in and stays past the fire delay.
	Frames(2);
	EXPECT_EQ(probe->HitCollider(), nullptr);
	// The box is 1 m deep, so its near face is now 4.5 m ahead, well inside the 10 m reach.
	dummy.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
	// 10 frames are 0.5 s, past the 0.3 s fire delay that counts from the last empty probe.
	Frames(10);
	EXPECT_EQ(probe->TargetVitality(), dummy.GetComponent<VitalityComponent>());
	EXPECT_TRUE(probe->GetAutoFireCondition(false));
	dummy.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
	// 12 frames are 0.6 s, past the 0.5 s stop delay. Passing true below asks whether fire already
	// under way may go on.
	Frames(12);
	EXPECT_EQ(probe->HitCollider(), nullptr) << "out of the 10 m reach";
	EXPECT_FALSE(probe->GetAutoFireCondition(true)) << "nothing damageable for longer than the stop delay";

	std::vector<std::string> heard;
	zone->onEnters.AddCallable([&heard](Unit& unit) { heard.push_back("zone " + unit.Object().Name()); });
	heroZone->onEnters.AddCallable([&heard](Unit& unit) { heard.push_back("hero zone " + unit.Object().Name()); });
	Unit& bot = MakeUnit("Bot");
	bot.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
	Frames(2);
	EXPECT_TRUE(zone->IsInBounds());
	// This one move leaves the first zone and lands in the middle of the hero zone, so a leave and
	// a refused entry are checked together.
	bot.GetTransform().SetPosition({-20.0f, 0.0f, 0.0f});
	Frames(2);
	EXPECT_FALSE(zone->IsInBounds());
	EXPECT_FALSE(heroZone->IsInBounds()) << "no players manager: no local hero";
	// One entry for two frames inside: entering is reported once, not per frame, and the hero zone
	// stayed silent.
	EXPECT_EQ(heard, std::vector<std::string>{"zone Bot"});
}

} // namespace
} // namespace Zarnok
