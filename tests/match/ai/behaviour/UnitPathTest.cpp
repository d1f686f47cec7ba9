/*
 * Checks path finding round a wall and the steering that follows it, on a navigation mesh built
 * afresh for each test. UpdateIfNeeded turns the target point in the movement data into waypoints,
 * and Follow then turns those into a direction and throttle in input, plus a rotation damping.
 * Walk closes the loop by moving the pose by that input and calling both again, in that order,
 * since Follow steers by the waypoints it finds. Time is a plain number handed in, which lets the
 * recalculation rules be tested to a tenth of a second.
 */
#include "match/ai/behaviour/UnitPath.h"

#include "match/world/UnitMovementInput.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshGeometry.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zarnok
{
namespace
{

using platform::math::Vector3;
using platform::nav::NavMeshPathStatus;

/// A 40 m floor with a wall from x -10 to 10 across z 6: a walk from the origin to (0, 0, 12) turns round a wall end.
class UnitPathTest : public ::testing::Test
{
protected:
	// A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test dereferences a null
	// mesh.
	void SetUp() override
	{
		platform::nav::NavMeshGeometry floor;
		const Vector3 corners[] = {{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}};
		// Two triangles sharing the diagonal from corner 0 to corner 2.
		const int triangles[] = {0, 1, 2, 0, 2, 3};
		ASSERT_TRUE(floor.AddTriangles(corners, triangles, true));
		// Centre and half extents: the box covers x -10 to 10 and z 5.5 to 6.5, the same bounds
		// InsideWall uses.
		ASSERT_TRUE(floor.AddBox({{0.0f, 1.0f, 6.0f}, {10.0f, 1.0f, 0.5f}}));
		platform::nav::NavMeshBuildResult built = platform::nav::NavMesh::Build(floor, {});
		ASSERT_NE(built.navMesh, nullptr) << built.error;
		mesh = std::move(built.navMesh);
	}

	static bool InsideWall(Vector3 point) { return std::abs(point.x) < 10.0f && std::abs(point.z - 6.0f) < 0.5f; }

	/// Walks pose along the path with 0.1 s steps at 4 m/s; the steps taken until the destination is reached.
	int Walk(AIMovementData& movement, PathPose& pose, int maxSteps, float& now)
	{
		for (int step = 0; step < maxSteps; ++step)
		{
			path.UpdateIfNeeded(movement, *mesh, pose, now);
			path.Follow(movement, pose, input, damping);
			// The flag alone is not enough: the unit must also have let go of the throttle.
			if (movement.DestinationReached && input.gaz == 0.0f)
			{
				return step;
			}
			// At full throttle a step is 4 m/s * 0.1 s = 0.4 m.
			pose.position = pose.position + input.moveDirection * (input.gaz * 0.4f);
			EXPECT_FALSE(InsideWall(pose.position)) << "step " << step;
			now += 0.1f;
		}
		// Running out of steps gives maxSteps itself, so a caller tests for arrival with a strict
		// less-than.
		return maxSteps;
	}

	std::unique_ptr<platform::nav::NavMesh> mesh;
	UnitPath path;
	UnitMovementInput input;
	float damping = 0.0f;
};

TEST_F(UnitPathTest, InnerWaypointsLieHalfAnAgentRadiusOutsideTheirCorners)
{
	std::vector<Vector3> waypoints;
	platform::nav::NavMeshPath route;
	ASSERT_EQ(UnitPath::Calculate(*mesh, {0, 0, 0}, {0, 0, 12}, 0.8f, route, &waypoints),
	          NavMeshPathStatus::PathComplete);
	const auto corners = route.Corners();
	// Start, at least one turn at the wall, and the end.
	ASSERT_GE(corners.size(), 3u);
	ASSERT_EQ(waypoints.size(), corners.size());
	EXPECT_EQ(waypoints.front(), corners.front());
	EXPECT_EQ(waypoints.back(), corners.back());
	// The first and last waypoints are not shifted, so just the inner ones are checked. Writing i
	// + 1 < size also avoids subtracting from an unsigned size.
	for (std::size_t i = 1; i + 1 < corners.size(); ++i)
	{
		SCOPED_TRACE(i);
		// Half of the 0.8 passed to Calculate.
		EXPECT_NEAR(Vector3::Distance(waypoints[i], corners[i]), 0.4f, 1e-4f);
		// Away from the wall end the corner goes round.
		const Vector3 wallEnd(corners[i].x > 0 ? 10.0f : -10.0f, corners[i].y, 6.0f);
		EXPECT_GT(Vector3::Distance(waypoints[i], wallEnd), Vector3::Distance(corners[i], wallEnd));
	}
}

TEST_F(UnitPathTest, ATargetFarFromTheMeshGivesNoPathAndKeepsTheWaypoints)
{
	// Filled beforehand, so the last check can tell a list left alone from one that was cleared;
	// route, by contrast, comes back empty.
	std::vector<Vector3> waypoints = {{1, 0, 1}, {2, 0, 2}};
	platform::nav::NavMeshPath route;
	EXPECT_EQ(UnitPath::Calculate(*mesh, {0, 0, 0}, {0, 30, 0}, 0.5f, route, &waypoints),
	          NavMeshPathStatus::PathInvalid);
	EXPECT_TRUE(route.Corners().empty());
	EXPECT_EQ(waypoints, (std::vector<Vector3>{{1, 0, 1}, {2, 0, 2}}));
}

TEST_F(UnitPathTest, TheUnitWalksRoundTheWallAndStopsWithinItsStopDistance)
{
	AIMovementData movement;
	movement.TargetPoint = Vector3(0, 0, 12);
	movement.StopDistance = 0.3f;
	movement.Gaz = 1.0f;
	movement.LookInMooveDirection = true;
	movement.RotationDampingFactor = 0.25f;
	PathPose pose{{0, 0, 0}, {0, 0, 1}, 0.5f};
	float now = 0.0f;
	// 400 steps allow 160 m at full throttle, several times the length of the way round the wall.
	EXPECT_LT(Walk(movement, pose, 400, now), 400);
	EXPECT_LE(Vector3::Distance(pose.position, {0, 0, 12}), 0.3f);
	EXPECT_TRUE(movement.DestinationReached);
	EXPECT_EQ(input.moveDirection, Vector3());
	EXPECT_EQ(damping, 0.25f);

	// Without a target point the unit stands, facing as it did.
	const Vector3 facing = input.lookDirection;
	movement.TargetPoint.reset();
	// Arrival left the throttle at 0, so it is raised first; the 0 below then proves that Follow
	// wrote it.
	input.gaz = 1.0f;
	path.Follow(movement, pose, input, damping);
	EXPECT_EQ(input.gaz, 0.0f);
	EXPECT_EQ(input.lookDirection, facing);
}

TEST_F(UnitPathTest, WithNoWaypointsTheUnitStopsUntilAPathIsFound)
{
	AIMovementData movement;
	movement.TargetPoint = Vector3(5, 0, 0);
	movement.StopDistance = 0.2f;
	movement.Gaz = 1.0f;
	PathPose pose{{0, 0, 0}, {0, 0, 1}, 0.5f};
	// The input starts out moving, so the zeros below must come from Follow, which has no
	// waypoints yet.
	input.moveDirection = {1, 0, 0};
	input.gaz = 1.0f;
	path.Follow(movement, pose, input, damping);
	EXPECT_EQ(input.gaz, 0.0f);
	EXPECT_EQ(input.moveDirection, Vector3());

	path.UpdateIfNeeded(movement, *mesh, pose, 0.0f);
	path.Follow(movement, pose, input, damping);
	EXPECT_EQ(input.gaz, 1.0f);
	EXPECT_GT(input.moveDirection.x, 0.9f);
}

TEST_F(UnitPathTest, APathIsRecalculatedWhenItsTargetMovesOrEveryFourSeconds)
{
	AIMovementData movement;
	movement.TargetPoint = Vector3(0, 0, 12);
	movement.StopDistance = 0.3f;
	movement.Gaz = 1.0f;
	PathPose pose{{0, 0, 0}, {0, 0, 1}, 0.5f};
	float now = 0.0f;
	path.UpdateIfNeeded(movement, *mesh, pose, now);
	// Waypoint 0 is the start of the path, so a fresh path aims at 1. Reading 1 again later is how
	// this test recognises a recalculation.
	ASSERT_EQ(path.CurrentWaypoint(), 1);
	// Standing on waypoint 1 passes it.
	pose.position = path.Waypoints()[1];
	path.Follow(movement, pose, input, damping);
	ASSERT_EQ(path.CurrentWaypoint(), 2);

	struct Case
	{
		const char* name;
		Vector3 target;
		float time;
		int waypoint;
	};
	// The cases build on each other, all measured against the path made at 0 s. The third one
	// replaces it at 3.9 s, which restarts the four seconds.
	const Case cases[] = {
		{"moved under a centimetre", {0.005f, 0, 12}, 1.0f, 2},
		{"the same target before four seconds", {0, 0, 12}, 3.9f, 2},
		{"moved a centimetre", {0.01f, 0, 12}, 3.9f, 1},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		movement.TargetPoint = c.target;
		path.UpdateIfNeeded(movement, *mesh, pose, c.time);
		EXPECT_EQ(path.CurrentWaypoint(), c.waypoint);
	}
	// Moves on to waypoint 2 of the new path, so that another recalculation would show as a fall
	// back to 1.
	pose.position = path.Waypoints()[1];
	path.Follow(movement, pose, input, damping);
	ASSERT_EQ(path.CurrentWaypoint(), 2);
	movement.TargetPoint = Vector3(0.01f, 0, 12);
	// 7.8 - 3.9 = 3.9 s since the last calculation, still too early; at 8.0 it is 4.1 s and the
	// path is made anew although the target has not moved.
	path.UpdateIfNeeded(movement, *mesh, pose, 7.8f);
	EXPECT_EQ(path.CurrentWaypoint(), 2);
	path.UpdateIfNeeded(movement, *mesh, pose, 8.0f);
	EXPECT_EQ(path.CurrentWaypoint(), 1);
}

} // namespace
} // namespace Zarnok
