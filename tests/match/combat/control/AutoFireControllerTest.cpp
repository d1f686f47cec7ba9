/*
 * Feeds a fan of rays with hand-written times and checks when automatic fire may start and stop.
 * Probe records what is in front at a given time; GetAutoFireCondition then judges that record,
 * with its first argument telling whether fire is already on. Starting needs a target seen for
 * longer than 0.3 s since the last empty probe, and stopping needs 0.5 s without one. Since the
 * times are passed in, no test steps the app.
 */
#include "match/combat/control/AutoFireController.h"

#include "match/world/VitalityComponent.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::physics::BoxCollider;

/// A probe at the origin looking along +z; a target with vitality (its collider on a child) can stand in front.
class AutoFireControllerTest : public ::testing::Test
{
protected:
	AutoFireControllerTest()
	{
		probe.SetStartPoint(&start.GetTransform());
		// Rays 2 degrees apart on all layers, triggers ignored, 0.3 s fire delay and 0.5 s stop
		// delay.
		probe.SetConfiguration({2.0f, 0xFFFFFFFFu, platform::physics::QueryTriggerInteraction::Ignore, 0.3f, 0.5f});
		probe.SetAngle(10.0f);
		probe.SetDistance(10.0f);
		target.AddComponent<VitalityComponent>();
		SceneObject& body = SceneObject::Create("Body", &target);
		body.AddComponent<BoxCollider>().SetSize({1.0f, 2.0f, 1.0f});
		Place(false);
	}

	// Out of the way is x = 30, far beyond the probe's 10 m reach.
	void Place(bool inFront) { target.GetTransform().SetPosition({inFront ? 0.0f : 30.0f, 0.0f, 5.0f}); }

	platform::core::HeadlessApp app;
	SceneObject& start = SceneObject::Create("Start");
	AutoFireController& probe = start.AddComponent<AutoFireController>();
	SceneObject& target = SceneObject::Create("Target");
};

TEST_F(AutoFireControllerTest, FireStartsAfterTheDelayAndStopsWhenNothingDamageableIsSeen)
{
	probe.Probe(1.0f); // nothing inside
	EXPECT_FALSE(probe.GetAutoFireCondition(false, 1.0f));
	Place(true);
	// The last empty probe was at 1.0: 1.2 is 0.2 s after it and too early, 1.35 is 0.35 s after
	// it and late enough.
	probe.Probe(1.1f);
	ASSERT_NE(probe.TargetVitality(), nullptr) << "found on the collider's parent";
	EXPECT_FALSE(probe.GetAutoFireCondition(false, 1.2f)) << "inside for less than the fire delay";
	probe.Probe(1.35f);
	EXPECT_TRUE(probe.GetAutoFireCondition(false, 1.35f)) << "no gap for longer than the fire delay";

	EXPECT_TRUE(probe.GetAutoFireCondition(true, 1.35f));
	Place(false);
	// The target was last seen at 1.35, so fire holds at 1.8 (0.45 s) and has ended at 1.9 (0.55
	// s).
	probe.Probe(1.4f);
	EXPECT_EQ(probe.HitCollider(), nullptr);
	EXPECT_TRUE(probe.GetAutoFireCondition(true, 1.8f)) << "fire goes on for the stop delay";
	probe.Probe(1.9f);
	EXPECT_FALSE(probe.GetAutoFireCondition(true, 1.9f));
	EXPECT_FALSE(probe.GetAutoFireCondition(false, 1.9f)) << "nothing inside now";
}

TEST_F(AutoFireControllerTest, ResetAndDisablingClearTheRecord)
{
	probe.Probe(1.0f);
	Place(true);
	probe.Probe(2.0f);
	ASSERT_TRUE(probe.GetAutoFireCondition(true, 2.1f));
	probe.Reset();
	EXPECT_FALSE(probe.GetAutoFireCondition(true, 2.1f));
	EXPECT_FALSE(probe.GetAutoFireCondition(false, 9.0f)) << "never without a gap seen since the reset";
	EXPECT_EQ(probe.TargetVitality(), nullptr);

	// This sighting would keep fire on at 3.1, just 0.1 s later, so the refusals below come from
	// disabling and from the cleared record.
	probe.Probe(3.0f);
	probe.SetEnabled(false);
	EXPECT_FALSE(probe.GetAutoFireCondition(true, 3.1f)) << "a disabled probe never fires";
	probe.SetEnabled(true);
	EXPECT_FALSE(probe.GetAutoFireCondition(true, 3.1f)) << "enabling starts afresh";
}

} // namespace
} // namespace Zarnok
