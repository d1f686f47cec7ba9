/*
 * Solves a two-bone arm and an aiming object towards a goal and checks where they end up in world
 * space. The fixture builds the shoulder, elbow and hand chain with its IK component disabled, so
 * the arm moves only when a test calls Solve. The aim test relies on the frame loop instead.
 */
#include "platform/anim/RigConstraints.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

namespace platform::anim
{
namespace
{

class RigConstraintsTest : public ::testing::Test
{
protected:
	RigConstraintsTest()
		: shoulder(core::SceneObject::Create("Shoulder"))
		, elbow(core::SceneObject::Create("Elbow", &shoulder))
		, hand(core::SceneObject::Create("Hand", &elbow))
		, goal(core::SceneObject::Create("Goal"))
	{
		// Both bones have length 1, so the hand rests at (0, 2, 0) and the arm reaches 2 units at
		// most.
		elbow.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
		hand.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
		ik = &shoulder.AddComponent<TwoBoneIKConstraint>();
		ik->SetEnabled(false);
		ik->root = &shoulder.GetTransform();
		ik->mid = &elbow.GetTransform();
		ik->tip = &hand.GetTransform();
		ik->target = &goal.GetTransform();
	}

	float Miss() const
	{
		return math::Vector3::Distance(hand.GetTransform().Position(), goal.GetTransform().Position());
	}

	// Members are initialised in declaration order, so the app must stay above the references,
	// whose initialisers create scene objects.
	core::HeadlessApp app;
	core::SceneObject& shoulder;
	core::SceneObject& elbow;
	core::SceneObject& hand;
	core::SceneObject& goal;
	TwoBoneIKConstraint* ik = nullptr;
};

TEST_F(RigConstraintsTest, TwoBoneIKReachesTargetsWithinReach)
{
	// The distances from the shoulder are about 1.41, 0.94 and 1.3, all below the reach of 2. The
	// arm is not reset in between, so each solve starts from the pose the last one left.
	const math::Vector3 targets[] = {{1.0f, 1.0f, 0.0f}, {0.0f, 0.5f, 0.8f}, {-1.2f, -0.3f, 0.4f}};
	for (const math::Vector3& position : targets)
	{
		goal.GetTransform().SetPosition(position);
		ASSERT_TRUE(ik->Solve());
		EXPECT_LT(Miss(), 1e-3f) << position.x << "," << position.y << "," << position.z;
		// Bone lengths are kept.
		EXPECT_NEAR(math::Vector3::Distance(elbow.GetTransform().Position(), shoulder.GetTransform().Position()), 1.0f,
		            1e-4f);
	}
	// Out of reach: the arm points straight at the target.
	goal.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
	ik->Solve();
	EXPECT_NEAR(hand.GetTransform().Position().x, 2.0f, 1e-2f);
}

TEST_F(RigConstraintsTest, WeightBlendsFromThePoseAndMissingTransformsRefuse)
{
	goal.GetTransform().SetPosition({1.0f, 1.0f, 0.0f});
	ik->weight = 0.0f;
	// A weight of zero leaves the pose alone but still counts as a successful solve; false is kept
	// for missing transforms.
	ASSERT_TRUE(ik->Solve());
	EXPECT_NEAR(hand.GetTransform().Position().y, 2.0f, 1e-5f);
	ik->weight = 0.5f;
	ik->Solve();
	// At half weight the hand must stop between its rest pose and the goal, so the miss is above
	// zero but below the starting distance of about 1.41.
	EXPECT_GT(Miss(), 1e-2f);
	EXPECT_LT(Miss(), math::Vector3::Distance({0.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 0.0f}));
	// The constraint's target is not cleared by hand here; Solve has to notice that the object is
	// gone.
	core::SceneObject::DestroyNow(goal);
	EXPECT_FALSE(ik->Solve());
}

TEST_F(RigConstraintsTest, AimTurnsForwardToTheTargetEachFrame)
{
	AimConstraint& aim = core::SceneObject::Create("Turret").AddComponent<AimConstraint>();
	aim.target = &goal.GetTransform();
	goal.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
	// This component is left enabled, so a frame step turns it without a direct call to Solve.
	app.Step();
	const math::Vector3 forward = aim.GetTransform().Forward();
	EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
	EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
	aim.target = nullptr;
	EXPECT_FALSE(aim.Solve());
}

} // namespace
} // namespace platform::anim
