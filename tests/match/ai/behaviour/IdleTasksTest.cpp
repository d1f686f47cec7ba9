/*
 * Drives the idle tasks one at a time on a manual tree: the check of the idle behaviour, the
 * patrol and the two kinds of wandering. Nothing walks here: a test writes self.position by hand,
 * ticks the tree and reads the goal the task has chosen from the tree's fields. A running task
 * keeps its goal, so AbortAll comes before a Tick that should choose a new one.
 */
#include "match/ai/behaviour/IdleTasks.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/world/MobIdlePlaces.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/core/SceneObject.h"
#include "tests/match/ai/behaviour/TreeTaskTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;
using platform::core::SceneObject;
using platform::math::Vector3;

/// A mob at the origin with a manual tree; a patrol route of three points.
class IdleTasksTest : public AiTest::TreeTaskTest
{
protected:
	// The route is a reference member, so it is bound in the initialiser list, after the base has
	// been built.
	IdleTasksTest()
		: TreeTaskTest("Mob")
		, route(SceneObject::Create("Route").AddComponent<PatrolRoute>())
	{
		// Three corners of a 4 m square. The fourth is the origin, where the mob stands, so no
		// patrol point is reached before a test moves the mob.
		for (const Vector3 at : {Vector3(4, 0, 0), Vector3(4, 0, 4), Vector3(0, 0, 4)})
		{
			SceneObject& point = SceneObject::Create("Point", &route.Object());
			point.GetTransform().SetPosition(at);
			route.points.emplace_back(point);
		}
	}

	// Makes an area at a point, turned by yaw degrees about the vertical axis. Shape and size keep
	// their defaults until the caller sets them.
	static WanderingBounds& MakeBounds(Vector3 at, float yaw)
	{
		SceneObject& object = SceneObject::Create("Bounds");
		object.GetTransform().SetPosition(at);
		object.GetTransform().SetRotation(platform::math::Quaternion::Euler(0.0f, yaw, 0.0f));
		return object.AddComponent<WanderingBounds>();
	}
	PatrolRoute& route;
};

TEST_F(IdleTasksTest, TheIdleCheckComparesThePlacementsBehaviour)
{
	auto task = std::make_unique<IdleBehaviourCheck>();
	task->behaviour = static_cast<int>(MobIdleBehaviour::Patrolling);
	Run(std::move(task));
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "no idle behaviour";
	tree.idleBehaviour = MobIdleBehaviour::Patrolling;
	EXPECT_EQ(Tick(), TaskStatus::Success);
	// Having some idle behaviour is not enough: it must equal the one the task asks for.
	tree.idleBehaviour = MobIdleBehaviour::WanderingInbounds;
	EXPECT_EQ(Tick(), TaskStatus::Failure);
}

TEST_F(IdleTasksTest, APatrolWalksItsRoutePointByPointAndWrapsToTheFirst)
{
	auto task = std::make_unique<Patrol>();
	task->gaz = 0.4f;
	Run(std::move(task));
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "no route";

	tree.patrolRoute = route;
	// One index before the route and one past its three points; both must lead to point 0.
	for (const int start : {-1, 7})
	{
		SCOPED_TRACE(start);
		tree.patrolCurrentPointIndex = start;
		// In the second round the patrol from the first is still running. Without the abort it
		// would go on with its old goal and not look at the new index.
		tree.AbortAll();
		EXPECT_EQ(Tick(), TaskStatus::Running);
		EXPECT_EQ(tree.patrolCurrentPointIndex, 0) << "an index off the route starts at the first point";
		EXPECT_EQ(tree.movementData.TargetPoint, Vector3(4, 0, 0));
		EXPECT_EQ(tree.movementData.StopDistance, Patrol::StopDistance);
		EXPECT_EQ(tree.movementData.Gaz, 0.4f);
		EXPECT_TRUE(tree.movementData.LookInMooveDirection);
	}
	// The mob stands 0.35 m and then 0.25 m from the point, so the distance at which the patrol
	// moves on lies between the two.
	self.position = {4, 0, 0.35f};
	EXPECT_EQ(Tick(), TaskStatus::Running) << "farther than the switch distance";
	self.position = {4, 0, 0.25f};
	EXPECT_EQ(Tick(), TaskStatus::Success);
	// The index moves on at arrival, so a patrol broken off afterwards resumes with the next
	// point.
	EXPECT_EQ(tree.patrolCurrentPointIndex, 1);
	EXPECT_FALSE(tree.movementData.TargetPoint.has_value());
	EXPECT_FALSE(tree.movementData.LookInMooveDirection);

	EXPECT_EQ(Tick(), TaskStatus::Running);
	EXPECT_EQ(tree.movementData.TargetPoint, Vector3(4, 0, 4)) << "the next start goes on from the next point";
	tree.patrolCurrentPointIndex = 2;
	// The mob already stands on the last point, so the patrol starts and arrives within a single
	// tick, and index 2 wraps to 0.
	self.position = {0, 0, 4};
	tree.AbortAll();
	EXPECT_EQ(Tick(), TaskStatus::Success);
	EXPECT_EQ(tree.patrolCurrentPointIndex, 0) << "after the last point, the first";
}

TEST_F(IdleTasksTest, WanderingInBoundsPicksPointsInsideACircleGatheredNearItsCentreOrATurnedRectangle)
{
	auto task = std::make_unique<WanderInbounds>();
	Run(std::move(task));
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "no bounds";

	WanderingBounds& circle = MakeBounds({10, 0, 10}, 0.0f);
	circle.shape = WanderingBounds::Shape::Circle;
	tree.wanderingBounds = {circle};
	float summed = 0.0f;
	constexpr int Draws = 400;
	for (int draw = 0; draw < Draws; ++draw)
	{
		tree.AbortAll();
		// The mob is at the origin, about 14.1 m from the centre of a 2 m circle, so no drawn
		// point is near enough to count as reached at once.
		ASSERT_EQ(Tick(), TaskStatus::Running);
		const float distance = Vector3::Distance(tree.wanderingTargetPosition, {10, 0, 10});
		ASSERT_LE(distance, 2.0f + 1e-4f);
		EXPECT_EQ(tree.wanderingTargetPosition.y, 0.0f);
		EXPECT_EQ(tree.movementData.TargetPoint, tree.wanderingTargetPosition);
		summed += distance;
	}
	// Uniform in the disc the mean distance would be 4/3 m; the product of the two draws gives 2/3 m.
	EXPECT_LT(summed / Draws, 0.9f);
	// The two bounds catch opposite mistakes: an even spread averages about 1.33 m and fails the
	// upper one, and points that all sit at the centre fail this one.
	EXPECT_GT(summed / Draws, 0.45f);

	WanderingBounds& rectangle = MakeBounds({-10, 0, 0}, 90.0f);
	// Turned by 90 degrees, the 4 m side lies along z and the 1 m side along x, so offsets reach 2
	// m in z and 0.5 m in x.
	rectangle.rectangleSize = {4.0f, 1.0f};
	tree.wanderingBounds = {rectangle};
	float widest = 0.0f;
	for (int draw = 0; draw < 100; ++draw)
	{
		tree.AbortAll();
		ASSERT_EQ(Tick(), TaskStatus::Running);
		const Vector3 offset = tree.wanderingTargetPosition - Vector3(-10, 0, 0);
		ASSERT_LE(std::abs(offset.x), 0.5f + 1e-4f) << "the short side lies along x once turned";
		ASSERT_LE(std::abs(offset.z), 2.0f + 1e-4f);
		widest = std::max(widest, std::abs(offset.z));
	}
	// An unturned rectangle would reach only 0.5 m along z, so a draw beyond 1.5 m shows that the
	// long side is really used.
	EXPECT_GT(widest, 1.5f);

	self.position = tree.wanderingTargetPosition + Vector3(0.6f, 0, 0);
	EXPECT_EQ(Tick(), TaskStatus::Success) << "within 0.7 m";
	EXPECT_FALSE(tree.movementData.TargetPoint.has_value());
}

TEST_F(IdleTasksTest, WanderingAnywhereGoesWithinTheDrawnRadiusNotOnARing)
{
	auto task = std::make_unique<WanderAnywhere>();
	task->randomRadiusMin = 5.0f;
	task->randomRadiusMax = 8.0f;
	Run(std::move(task));
	self.position = {3, 0, 3};
	int nearer = 0;
	for (int draw = 0; draw < 200; ++draw)
	{
		// Each round needs a new start, or a task still walking would keep its earlier goal and
		// the same point would be measured again.
		tree.AbortAll();
		// A goal within 0.7 m is reached at once.
		Tick();
		const float distance = Vector3::Distance(tree.wanderingTargetPosition, self.position);
		ASSERT_LE(distance, 8.0f + 1e-4f);
		nearer += distance < 5.0f ? 1 : 0;
	}
	// Goals on a ring between 5 m and 8 m would give a count of 0. More than a quarter of the 200
	// draws have to fall inside 5 m.
	EXPECT_GT(nearer, 50) << "the minimum radius is not a lower bound of the distance";
}

} // namespace
} // namespace Zarnok
