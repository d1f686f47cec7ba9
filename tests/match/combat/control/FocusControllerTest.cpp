/*
 * Places units around a hero and checks which of them gets the focus. UpdateTarget drops units
 * that are hidden, dead or out of sight, weighs the rest and takes the highest weight above zero.
 * A weight adds a distance score and an angle score, each falling from 1 to 0 at its limit, plus a
 * bonus for the unit already focused. Changes of target are raised as gain, change and lost
 * events, which the fixture writes to a list of strings. The controller reads the fixture's unit
 * list at each update, so tests edit that list directly.
 */
#include "match/combat/control/FocusController.h"

#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Vector3;

// Visibility under the test's control: a cone of 120 degrees in total, 60 to either side, and a
// circle of 3 m around the hero.
class HiddenUnits final : public IFogVisibility
{
public:
	bool IsHidden(const Unit& unit) const override { return hidden.contains(&unit); }
	float VisionCone() const override { return 120.0f; }
	float VisionCircle() const override { return 3.0f; }
	std::set<const Unit*> hidden;
};

/// A hero at the origin facing +z with its focus controller, and units placed around it.
class FocusControllerTest : public ::testing::Test
{
protected:
	// The hero is made first and so is units[0]; later tests count on that when they cut or erase
	// the list.
	FocusControllerTest()
	{
		heroUnit = &MakeUnit("Hero", 0.0f, 0.0f);
		SceneObject& focusObject = SceneObject::Create("FocusController", &heroUnit->Object());
		focus = &focusObject.AddComponent<FocusController>();
		focus->Setup(units, &fog);
		// Angle limit 60 degrees, bonus 0.5 and both scores at full weight.
		focus->SetupConfiguration({60.0f, 0.5f, 1.0f, 1.0f});
		focus->Distance = 10.0f;
		focus->SetDirection(Vector3::Forward());
		focus->OnFocusGain.AddCallable([this](IFocusable& t) { heard.push_back("gain " + Name(t)); });
		focus->OnFocusChanged.AddCallable([this](IFocusable& from, IFocusable& to)
		                                  { heard.push_back("change " + Name(from) + ">" + Name(to)); });
		focus->OnFocusLost.AddCallable([this](IFocusable& t) { heard.push_back("lost " + Name(t)); });
	}

	Unit& MakeUnit(const char* name, float x, float z)
	{
		SceneObject& object = SceneObject::Create(name);
		object.AddComponent<VitalityComponent>();
		Unit& unit = object.AddComponent<Unit>();
		Place(unit, x, z);
		units.push_back(&unit);
		return unit;
	}

	/// At angle degrees off +z (clockwise seen from above) and distance.
	Unit& MakeUnitAt(const char* name, float degrees, float distance)
	{
		const float radians = degrees * 3.14159265f / 180.0f;
		return MakeUnit(name, std::sin(radians) * distance, std::cos(radians) * distance);
	}

	// The unit keeps a position of its own beside the transform's, so both are set together.
	static void Place(Unit& unit, float x, float z)
	{
		unit.GetTransform().SetPosition({x, 0.0f, z});
		unit.position = {x, 0.0f, z};
	}

	// The cast to a reference throws std::bad_cast if a target is not a Unit, which fails the
	// test.
	static std::string Name(const IFocusable& target) { return dynamic_cast<const Unit&>(target).Object().Name(); }

	std::string TargetName() const { return focus->Target() != nullptr ? Name(*focus->Target()) : "none"; }

	platform::core::HeadlessApp app;
	std::vector<Unit*> units;
	HiddenUnits fog;
	Unit* heroUnit = nullptr;
	FocusController* focus = nullptr;
	std::vector<std::string> heard;
};

TEST_F(FocusControllerTest, TheNearestUnitClosestToTheAimWinsAndTheHeroIsNeverACandidate)
{
	// Far scores 0.2 + 1 = 1.2, Near 0.8 + 0.83 = 1.63 and Wide 0.8 + 0.17 = 0.97, so neither the
	// best angle nor the distance alone decides.
	MakeUnitAt("Far", 0.0f, 8.0f);
	MakeUnitAt("Near", 10.0f, 2.0f);
	MakeUnitAt("Wide", 50.0f, 2.0f);
	focus->UpdateTarget();
	EXPECT_EQ(TargetName(), "Near");
	EXPECT_EQ(heard, (std::vector<std::string>{"gain Near"}));
	// Near: distance score 0.8, angle score 1 - 10/60.
	EXPECT_NEAR(focus->CalculateWeight(*focus->Target()), 0.8f + 50.0f / 60.0f + 0.5f, 1e-4f) << "with the bonus";

	// Near is now about 40 degrees off: 0.8 + 0.34 + 0.5 bonus = 1.64. Wide is almost dead ahead
	// with 0.8 + 1.0 = 1.8, enough to beat the bonus.
	focus->SetDirection(Vector3(std::sin(0.87f), 0.0f, std::cos(0.87f))); // about 50 degrees right
	focus->UpdateTarget();
	EXPECT_EQ(TargetName(), "Wide");
	focus->UpdateTarget();
	EXPECT_EQ(heard, (std::vector<std::string>{"gain Near", "change Near>Wide"})) << "one event per change";
}

TEST_F(FocusControllerTest, TheVisionConeAndCircleDecideWhoIsACandidate)
{
	// A limit of 180 degrees and no bonus keep the weights from ruling anyone out, so that vision
	// alone decides.
	focus->SetupConfiguration({180.0f, 0.0f, 1.0f, 0.0f});
	struct Case
	{
		float degrees;
		float distance;
		bool candidate;
	};
	const Case cases[] = {
		{55.0f, 6.0f, true},   // inside the cone
		{100.0f, 6.0f, false}, // outside the cone, beyond the circle
		{100.0f, 2.0f, true},  // outside the cone, inside the circle
		{130.0f, 2.0f, false}, // beyond 120 degrees even inside the circle
	};
	for (const Case& c : cases)
	{
		// Keeps the hero and drops the unit of the case before.
		units.resize(1);
		MakeUnitAt("Other", c.degrees, c.distance);
		// Aims straight at the unit while the hero still faces +z: the vision angles are measured
		// from the hero's facing, not from the aim.
		focus->SetDirection(units.back()->position.Normalized());
		focus->UpdateTarget();
		EXPECT_EQ(focus->Target() != nullptr, c.candidate) << c.degrees << " degrees at " << c.distance;
	}
}

TEST_F(FocusControllerTest, HiddenDeadAndDestroyedUnitsDropOutAndTheFocusIsLostOnce)
{
	// Both score 0.6 + 1 = 1.6, so the order in the list settles it.
	Unit& first = MakeUnitAt("First", 0.0f, 4.0f);
	Unit& second = MakeUnitAt("Second", 0.0f, 4.0f);
	focus->UpdateTarget();
	EXPECT_EQ(TargetName(), "First") << "equal weights: the earlier unit wins";

	// First still holds the focus bonus, but a hidden unit is out before weights are compared.
	fog.hidden.insert(&first);
	focus->UpdateTarget();
	EXPECT_EQ(TargetName(), "Second");
	second.Vitality()->ApplyValidatedDamage({second.Vitality(), nullptr, 0, 0, DamageSourceType::None, 100, 0});
	ASSERT_FALSE(second.Vitality()->IsAlive());
	focus->UpdateTarget();
	EXPECT_EQ(TargetName(), "none");
	// A second update without a target must add no further "lost" to the list.
	focus->UpdateTarget();
	EXPECT_EQ(heard, (std::vector<std::string>{"gain First", "change First>Second", "lost Second"}));

	fog.hidden.clear();
	focus->UpdateTarget();
	EXPECT_EQ(TargetName(), "First");
	units.erase(units.begin() + 1); // the units manager drops it when despawned
	platform::core::EngineObject::DestroyNow(first.Object());
	EXPECT_EQ(focus->Target(), nullptr) << "a destroyed target reads as none";
	heard.clear();
	// Index 1 is now the dead Second; after this the hero is alone in the list.
	units.erase(units.begin() + 1);
	// The events pass their units by reference, and the destroyed target leaves no object to pass.
	focus->UpdateTarget();
	EXPECT_TRUE(heard.empty()) << "nothing is raised for a target that is gone";
}

TEST_F(FocusControllerTest, AtTheAimingDistanceAndAngleOnlyTheStickyBonusKeepsAFocus)
{
	focus->SetupConfiguration({45.0f, 0.0f, 1.0f, 1.0f});
	// On the edge (a hair beyond, so float rounding cannot leave a tiny positive score).
	MakeUnitAt("Edge", 45.001f, 10.0001f);
	// Just past both limits the scores would be slightly negative; they are cut off at 0.
	EXPECT_FLOAT_EQ(focus->CalculateWeight(*units.back()), 0.0f);
	focus->UpdateTarget();
	EXPECT_EQ(TargetName(), "none") << "weight 0 is never chosen";

	focus->SetupConfiguration({45.0f, 0.5f, 1.0f, 1.0f});
	// Set by hand, since a weight of 0 would never win the focus through UpdateTarget. From here
	// the bonus gives it 0 + 0.5.
	focus->SetFocused(units.back());
	focus->UpdateTarget();
	EXPECT_EQ(TargetName(), "Edge") << "the focused one keeps its bonus";

	focus->Distance = 0.0f;
	// Both limits are now zero, and a score divided by them must still come out as 0. The bonus is
	// zero too, because Edge is still focused and would otherwise weigh 0.5.
	focus->SetupConfiguration({0.0f, 0.0f, 1.0f, 1.0f});
	EXPECT_FLOAT_EQ(focus->CalculateWeight(*units.back()), 0.0f) << "no distance and no angle give no score";
}

} // namespace
} // namespace Zarnok
