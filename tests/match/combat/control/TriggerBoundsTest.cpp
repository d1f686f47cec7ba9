/*
 * Walks units through a trigger box and checks when it counts as occupied and which enter and exit
 * events it raises, once for units in general and once for the locally controlled one. The
 * fixture's volume writes its events as text into one list, so a single comparison covers which
 * events came, for whom and in what order. A unit moves by a jump of its transform followed by one
 * app step. The last test stands apart and reads a SimpleTarget.
 */
#include "match/combat/control/SimpleTarget.h"
#include "match/combat/control/UnitTriggerBounds.h"
#include "match/world/ILocalUnits.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::physics::BoxCollider;

class FixedLocalUnits final : public ILocalUnits
{
public:
	Unit* LocalControlledUnit() const override { return controlled; }
	Unit* LocalObservedUnit() const override { return controlled; }
	Unit* controlled = nullptr;
};

/// A trigger volume of 4 m at the origin and units that walk in and out of it.
class TriggerBoundsTest : public ::testing::Test
{
protected:
	template <class Bounds>
	Bounds& Volume()
	{
		// Bounds is either trigger class; both offer onEnters and onExits that pass a Unit. The
		// box spans -2 to 2 on each axis, so x = 0 and x = 1 are inside and x = 20 is outside.
		SceneObject& volume = SceneObject::Create("Volume");
		BoxCollider& box = volume.AddComponent<BoxCollider>();
		box.SetSize({4.0f, 4.0f, 4.0f});
		box.SetIsTrigger(true);
		Bounds& bounds = volume.AddComponent<Bounds>();
		bounds.onEnters.AddCallable([this](Unit& u) { heard.push_back("enter " + u.Object().Name()); });
		bounds.onExits.AddCallable([this](Unit& u) { heard.push_back("exit " + u.Object().Name()); });
		return bounds;
	}

	Unit& MakeUnit(const char* name)
	{
		SceneObject& object = SceneObject::Create(name);
		// Starts outside the volume, so no enter is heard until a test moves the unit in.
		object.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
		object.AddComponent<BoxCollider>().SetSize({0.5f, 1.8f, 0.5f});
		return object.AddComponent<Unit>();
	}

	void MoveTo(Unit& unit, float x)
	{
		unit.Object().GetTransform().SetPosition({x, 0.0f, 0.0f});
		// The step gives the physics a chance to notice the new position before the caller checks
		// anything.
		app.Step(0.04);
	}

	platform::core::HeadlessApp app;
	std::vector<std::string> heard;
};

TEST_F(TriggerBoundsTest, BoundsStayOccupiedUntilTheLastUnitLeaves)
{
	UnitTriggerBounds& bounds = Volume<UnitTriggerBounds>();
	Unit& first = MakeUnit("First");
	Unit& second = MakeUnit("Second");
	// Left at the origin, inside the volume, for the whole test; having no Unit, it must not keep
	// the bounds occupied or add to the list.
	SceneObject& crate = SceneObject::Create("Crate");
	crate.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
	app.Step(0.04);

	MoveTo(first, 0.0f);
	MoveTo(second, 1.0f);
	EXPECT_TRUE(bounds.IsInBounds());
	MoveTo(first, 20.0f);
	EXPECT_TRUE(bounds.IsInBounds()) << "the second unit is still inside";
	MoveTo(second, 20.0f);
	EXPECT_FALSE(bounds.IsInBounds());
	EXPECT_EQ(heard, (std::vector<std::string>{"enter First", "enter Second", "exit First", "exit Second"}))
		<< "a collider without a unit on its own object is ignored";

	MoveTo(first, 0.0f);
	platform::core::EngineObject::DestroyNow(first.Object());
	app.Step(0.04);
	EXPECT_FALSE(bounds.IsInBounds()) << "a unit destroyed inside stops counting";
}

TEST_F(TriggerBoundsTest, LocalHeroBoundsCountOnlyTheControlledUnit)
{
	LocalHeroTriggerBounds& bounds = Volume<LocalHeroTriggerBounds>();
	Unit& hero = MakeUnit("Hero");
	Unit& bot = MakeUnit("Bot");
	FixedLocalUnits local;
	local.controlled = &hero;
	// Handed over before anyone moves, as the bounds need it to tell the hero from other units.
	bounds.SetLocalUnits(&local);
	app.Step(0.04);

	MoveTo(bot, 0.0f);
	EXPECT_FALSE(bounds.IsInBounds());
	EXPECT_TRUE(heard.empty());
	MoveTo(hero, 1.0f);
	EXPECT_TRUE(bounds.IsInBounds());
	// The bot leaves while the hero is inside: counting down on any exit would empty the bounds
	// here.
	MoveTo(bot, 20.0f);
	EXPECT_TRUE(bounds.IsInBounds()) << "the bot's exit does not count";
	MoveTo(hero, 20.0f);
	EXPECT_EQ(heard, (std::vector<std::string>{"enter Hero", "exit Hero"}));
}

TEST_F(TriggerBoundsTest, ASimpleTargetIsAlwaysFocusableWithARadiusOfOne)
{
	SceneObject& object = SceneObject::Create("Target");
	object.GetTransform().SetPosition({2.0f, 0.0f, 3.0f});
	VitalityComponent& vitality = object.AddComponent<VitalityComponent>();
	const SimpleTarget& target = object.AddComponent<SimpleTarget>();
	EXPECT_EQ(target.Vitality(), &vitality);
	EXPECT_TRUE(target.CanBeFocused());
	EXPECT_FLOAT_EQ(target.CircleWidgetRadius(), 1.0f);
	EXPECT_FLOAT_EQ(target.CircleWidgetPosition().x, 2.0f);
	EXPECT_FLOAT_EQ(target.FocusPosition().z, 3.0f);
}

} // namespace
} // namespace Zarnok
