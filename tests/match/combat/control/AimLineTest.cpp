#include "match/combat/control/AimLine.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"

#include <gtest/gtest.h>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Vector3;

/// A carrier with its own hit box at the origin facing +Z, a wall whose near face is 2.5 m ahead and a trigger
/// volume whose near face is 1.5 m behind; the aim line starts a metre up.
class AimLineTest : public ::testing::Test
{
protected:
	AimLineTest()
	{
		// Its top touches the start point: a ray from there would stop on it at once.
		carrier.AddComponent<platform::physics::CapsuleCollider>();
		Box("Wall", {0.0f, 1.0f, 3.0f}, false);
		Box("Volume", {0.0f, 1.0f, -2.0f}, true);
		aim.distance = 10.0f;
	}

	void Box(const char* name, Vector3 centre, bool trigger)
	{
		SceneObject& box = SceneObject::Create(name);
		box.GetTransform().SetPosition(centre);
		auto& collider = box.AddComponent<platform::physics::BoxCollider>();
		collider.SetSize({1.0f, 2.0f, 1.0f});
		collider.SetIsTrigger(trigger);
	}

	void ExpectLine(Vector3 end, bool marked)
	{
		const auto points = aim.lineRenderer->Positions();
		ASSERT_EQ(points.size(), 2u);
		EXPECT_LT((points[0] - Vector3{0.0f, 1.0f, 0.0f}).Magnitude(), 1e-4f) << "from the start point";
		EXPECT_LT((points[1] - end).Magnitude(), 1e-4f);
		EXPECT_TRUE(aim.lineRenderer->Enabled());
		EXPECT_EQ(aim.aimObj->ActiveSelf(), marked);
	}

	platform::core::HeadlessApp app;
	SceneObject& carrier = SceneObject::Create("Hero");
	AimLine& aim = AimLine::CreateUnder(carrier, {0.0f, 1.0f, 0.0f});
};

TEST_F(AimLineTest, TheLineEndsAtWhatTheRayMeetsPastItsCarrierWithTheMarkerJustBeforeIt)
{
	aim.Refresh();
	ExpectLine({0.0f, 1.0f, 2.5f}, true);
	EXPECT_LT((aim.aimObj->GetTransform().Position() - Vector3{0.0f, 1.0f, 2.5f - aim.aimOffset}).Magnitude(), 1e-4f)
		<< "moved back toward the start";

	carrier.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
	aim.Refresh();
	ExpectLine({0.0f, 1.0f, -1.5f}, true);

	carrier.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
	aim.Refresh();
	ExpectLine({10.0f, 1.0f, 0.0f}, false);

	aim.distance = 2.0f;
	carrier.GetTransform().SetEulerAngles({});
	aim.Refresh();
	ExpectLine({0.0f, 1.0f, 2.0f}, false);
}

TEST_F(AimLineTest, WithoutADistanceNothingShowsAndTheLateUpdateFollowsTheCarrier)
{
	aim.distance = 0.0f;
	app.Step(0.02);
	EXPECT_FALSE(aim.lineRenderer->Enabled());
	EXPECT_FALSE(aim.aimObj->ActiveSelf());

	aim.distance = 10.0f;
	carrier.GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
	app.Step(0.02);
	const auto points = aim.lineRenderer->Positions();
	ASSERT_EQ(points.size(), 2u);
	EXPECT_LT((points[0] - Vector3{0.0f, 1.0f, 1.0f}).Magnitude(), 1e-4f);
	EXPECT_LT((points[1] - Vector3{0.0f, 1.0f, 2.5f}).Magnitude(), 1e-4f);
	EXPECT_TRUE(aim.aimObj->ActiveSelf());
}

} // namespace
} // namespace Zarnok
