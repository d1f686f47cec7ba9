/*
 * Checks navigation mesh building, path finding, sampling, raycasts and surface moves against a
 * small known map and a few hand-made geometries. The tests on the NavMeshTest fixture share one
 * mesh built once from the test map, and their expected numbers come from that map's wall and
 * pillar sizes plus the clearance the agent radius adds. The remaining tests feed their own
 * geometry to NavMeshGeometry and NavMesh::Build, to see which input is refused and how boxes
 * shape the walkable ground.
 */
#include "platform/nav/NavMesh.h"

#include "platform/nav/NavMeshGeometry.h"
#include "platform/nav/NavMeshPath.h"
#include "tests/platform/nav/TestMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{

using platform::math::Vector3;
using platform::nav::AllAreas;
using platform::nav::NavMesh;
using platform::nav::NavMeshBuildSettings;
using platform::nav::NavMeshGeometry;
using platform::nav::NavMeshHit;
using platform::nav::NavMeshLocation;
using platform::nav::NavMeshPath;
using platform::nav::NavMeshPathStatus;

class NavMeshTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		auto result = NavMesh::Build(platform::nav::scenes::MakeTestMap(), NavMeshBuildSettings{});
		ASSERT_EQ(result.error, "");
		// The result gives up ownership here, and the raw static pointer holds the mesh until
		// TearDownTestSuite deletes it. If the assertion above fails, the function returns early
		// and mesh stays null.
		mesh = std::move(result.navMesh).release();
	}
	static void TearDownTestSuite()
	{
		delete mesh;
		// Cleared so that a repeated run of the suite in the same process starts from null again,
		// not from a dangling pointer.
		mesh = nullptr;
	}

	/// True when point lies on the mesh (within 0.1 m).
	static bool IsOnMesh(Vector3 point)
	{
		const NavMeshHit hit = mesh->SamplePosition(point, 0.1f, AllAreas);
		return hit.hit && hit.distance < 0.1f;
	}

	static float PathLength(const NavMeshPath& path)
	{
		float length = 0.0f;
		// Starts at the second corner, so a path with no corner or a single one has length 0 and
		// the unsigned i - 1 cannot wrap.
		for (std::size_t i = 1; i < path.Corners().size(); ++i)
		{
			length += Vector3::Distance(path.Corners()[i - 1], path.Corners()[i]);
		}
		return length;
	}

	static inline NavMesh* mesh = nullptr;
};

// Start and end face each other across the wall at x = -20. The wall runs from x = -40 to 20, so
// the way round leads through the gap between x = 20 and 40.
TEST_F(NavMeshTest, PathAroundWallIsCompleteWithCornersOnTheMesh)
{
	const Vector3 start{-20, 0, -10};
	const Vector3 end{-20, 0, 10};
	NavMeshPath path;
	ASSERT_TRUE(mesh->CalculatePath(start, end, AllAreas, path));
	EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
	const auto corners = path.Corners();
	// Asserted, not just expected, because front() and back() below need corners to exist.
	ASSERT_GE(corners.size(), 4u) << "start, two corners round the wall end, target";
	EXPECT_LT(Vector3::Distance(corners.front(), start), 0.05f);
	EXPECT_LT(Vector3::Distance(corners.back(), end), 0.05f);

	bool passesTheGap = false;
	for (std::size_t i = 0; i < corners.size(); ++i)
	{
		EXPECT_TRUE(IsOnMesh(corners[i])) << "corner " << i;
		// The wall end has its corners at x = 20, z = -0.5 and 0.5. About 0.5 m of agent clearance
		// puts the path's corners near z = -1 and 1, inside the 1.5 m band.
		passesTheGap = passesTheGap || (corners[i].x > 20.0f && std::abs(corners[i].z) < 1.5f);
		if (i == 0)
		{
			continue;
		}
		// Legs may run along the mesh edge but never through the wall.
		const float legLength = Vector3::Distance(corners[i - 1], corners[i]);
		// Samples every 0.25 m, finer than the 1 m wall, so a leg cutting through it is caught.
		// The strict bound also keeps a zero-length leg out of the loop, where along / legLength
		// would divide by zero.
		for (float along = 0.0f; along < legLength; along += 0.25f)
		{
			const Vector3 point = Vector3::Lerp(corners[i - 1], corners[i], along / legLength);
			ASSERT_TRUE(IsOnMesh(point)) << "leg " << i << " at " << along << " m";
		}
	}
	EXPECT_TRUE(passesTheGap);
	// Around the wall end at x = 20 and back: at least 2 * hypot(40, 10).
	EXPECT_GT(PathLength(path), 2.0f * std::hypot(40.0f, 10.0f));
}

// Walls close the room on all four sides, so the target cannot be reached from outside. The call
// still returns true; the status is what tells such a path from a complete one.
TEST_F(NavMeshTest, UnreachableTargetGivesPartialPathToNearestPoint)
{
	const Vector3 insideRoom{-25, 0, 25};
	NavMeshPath path;
	ASSERT_TRUE(mesh->CalculatePath({0, 0, 10}, insideRoom, AllAreas, path));
	EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
	ASSERT_FALSE(path.Corners().empty());
	// Outer wall face 5 m from the room centre, plus the agent radius.
	const float gap = Vector3::Distance(path.Corners().back(), insideRoom);
	// Half the inside, 4 m, plus 1 m of wall gives 5 m. With about 0.5 m of clearance, a path
	// ending beside the middle of a wall stops some 5.5 m from the centre.
	EXPECT_GT(gap, 5.0f);
	EXPECT_LT(gap, 6.5f);
	EXPECT_TRUE(IsOnMesh(path.Corners().back()));
}

TEST_F(NavMeshTest, EndsOffTheMeshGiveInvalidPath)
{
	struct Case
	{
		const char* what;
		Vector3 source;
		Vector3 target;
	};
	// Each case leaves one end on open ground, so the failure comes from the other: past the
	// ground's edge at x = 40, within the pillar's 2 m half width, or 30 m under the ground.
	const Case cases[] = {
		{"target outside the map", {0, 0, -10}, {200, 0, 0}},
		{"target inside the pillar", {0, 0, -10}, {25, 0, -20}},
		{"source far below the ground", {0, -30, -10}, {0, 0, -20}},
	};
	for (const Case& c : cases)
	{
		NavMeshPath path;
		// Fills the path with a good result first, so the failed call below has old corners and an
		// old status to replace.
		ASSERT_TRUE(mesh->CalculatePath({-10, 0, -10}, {10, 0, -10}, AllAreas, path));
		EXPECT_FALSE(mesh->CalculatePath(c.source, c.target, AllAreas, path)) << c.what;
		EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid) << c.what;
		EXPECT_TRUE(path.Corners().empty()) << c.what << ": old corners are dropped";
	}
}

TEST_F(NavMeshTest, AreaMaskWithoutAreasFindsNothing)
{
	// Both ends and the sampled point lie on open ground, so the zero mask alone must make these
	// calls fail.
	NavMeshPath path;
	EXPECT_FALSE(mesh->CalculatePath({-10, 0, -10}, {10, 0, -10}, 0, path));
	EXPECT_FALSE(mesh->SamplePosition({0, 0, -10}, 1.0f, 0).hit);
}

TEST_F(NavMeshTest, SamplePositionSnapsWithinTheDistance)
{
	struct Case
	{
		const char* what;
		Vector3 source;
		float maxDistance;
		bool found;
		// Left at the default where the nearest point is not unique: from the pillar centre all
		// four sides are equally far, so just the distance is checked.
		Vector3 expected;
		float expectedDistance;
	};
	const float inf = std::numeric_limits<float>::infinity();
	// The pillar's half width of 2 m plus about 0.5 m of clearance puts the mesh 2.5 m from its
	// centre: a 10 m search finds it and a 2 m one does not. An infinite distance is refused
	// although the ground is 0.7 m away.
	const Case cases[] = {
		{"above open ground", {5, 0.7f, 5}, 1.0f, true, {5, 0, 5}, 0.7f},
		{"pillar centre, far enough", {25, 0, -20}, 10.0f, true, {}, 2.5f},
		{"pillar centre, too short", {25, 0, -20}, 2.0f, false, {}, 0.0f},
		{"outside the map", {200, 0, 0}, 10.0f, false, {}, 0.0f},
		{"zero distance", {5, 0.7f, 5}, 0.0f, false, {}, 0.0f},
		{"infinite distance", {5, 0.7f, 5}, inf, false, {}, 0.0f},
	};
	for (const Case& c : cases)
	{
		const NavMeshHit hit = mesh->SamplePosition(c.source, c.maxDistance, AllAreas);
		ASSERT_EQ(hit.hit, c.found) << c.what;
		if (!c.found)
		{
			continue;
		}
		EXPECT_LE(hit.distance, c.maxDistance) << c.what;
		EXPECT_NEAR(hit.distance, c.expectedDistance, 0.3f) << c.what;
		// The reported distance must agree closely with the returned position, even though the
		// check above allows 0.3 m.
		EXPECT_NEAR(Vector3::Distance(hit.position, c.source), hit.distance, 1e-4f) << c.what;
		if (c.expected != Vector3{})
		{
			EXPECT_LT(Vector3::Distance(hit.position, c.expected), 0.05f) << c.what;
		}
	}
}

TEST_F(NavMeshTest, RaycastStopsAtWallsAndPassesOpenGround)
{
	const NavMeshHit blocked = mesh->Raycast({-20, 0, -5}, {-20, 0, 5}, AllAreas);
	EXPECT_TRUE(blocked.hit);
	// Wall face at z = -0.5, kept clear by the agent radius.
	EXPECT_NEAR(blocked.position.z, -1.0f, 0.25f);
	EXPECT_NEAR(blocked.position.x, -20.0f, 0.01f);
	EXPECT_NEAR(blocked.normal.z, -1.0f, 0.05f);
	// From z = -5 to the edge of the mesh at about z = -1 makes 4 m.
	EXPECT_NEAR(blocked.distance, 4.0f, 0.25f);

	// At x = 30 the ray crosses z = 0 through the gap. Without a hit the result still carries the
	// ray's end and its full 10 m.
	const NavMeshHit open = mesh->Raycast({30, 0, -5}, {30, 0, 5}, AllAreas);
	EXPECT_FALSE(open.hit);
	EXPECT_LT(Vector3::Distance(open.position, {30, 0, 5}), 0.05f);
	EXPECT_NEAR(open.distance, 10.0f, 0.05f);

	// A start 30 m below the ground counts as a hit at the start itself, so a hit alone does not
	// mean that a wall was met.
	const NavMeshHit offMesh = mesh->Raycast({0, -30, 0}, {5, 0, 5}, AllAreas);
	EXPECT_TRUE(offMesh.hit);
	EXPECT_EQ(offMesh.position, (Vector3{0, -30, 0}));
}

TEST_F(NavMeshTest, MoveAlongSurfaceSlidesAlongTheWall)
{
	const NavMeshLocation start = mesh->Locate({-10, 0, -3}, AllAreas);
	ASSERT_TRUE(start.IsValid());
	// Diagonally into the wall: the blocked z part is dropped, the x part is kept.
	const NavMeshLocation moved = mesh->MoveAlongSurface(start, {-7, 0, 3}, AllAreas);
	ASSERT_TRUE(moved.IsValid());
	EXPECT_NEAR(moved.position.z, -1.0f, 0.25f);
	EXPECT_NEAR(moved.position.x, -7.0f, 0.3f);
	EXPECT_NEAR(moved.position.y, 0.0f, 0.1f);
	EXPECT_TRUE(IsOnMesh(moved.position));
	// The returned polygon must be the one a fresh lookup finds, so that a further move can start
	// from this location.
	EXPECT_EQ(moved.polygon, mesh->Locate(moved.position, AllAreas).polygon);
}

TEST(NavMeshBuild, RefusesBadSettingsAndEmptyGeometry)
{
	struct Case
	{
		const char* what;
		// A plain function pointer is enough because the lambdas below capture nothing.
		void (*change)(NavMeshBuildSettings&);
	};
	const Case cases[] = {
		{"negative radius", [](NavMeshBuildSettings& s) { s.agentRadius = -1.0f; }},
		{"zero height", [](NavMeshBuildSettings& s) { s.agentHeight = 0.0f; }},
		{"slope above 90", [](NavMeshBuildSettings& s) { s.agentSlope = 100.0f; }},
		{"zero cell size", [](NavMeshBuildSettings& s) { s.cellSize = 0.0f; }},
		{"NaN cell height", [](NavMeshBuildSettings& s) { s.cellHeight = std::nanf(""); }},
	};
	const NavMeshGeometry map = platform::nav::scenes::MakeTestMap();
	for (const Case& c : cases)
	{
		// Settings start from the defaults in each case, so the one spoiled field is the reason
		// for the refusal.
		NavMeshBuildSettings settings;
		c.change(settings);
		const auto result = NavMesh::Build(map, settings);
		EXPECT_EQ(result.navMesh, nullptr) << c.what;
		EXPECT_FALSE(result.error.empty()) << c.what;
	}
	const auto empty = NavMesh::Build(NavMeshGeometry{}, NavMeshBuildSettings{});
	EXPECT_EQ(empty.navMesh, nullptr);
	EXPECT_EQ(empty.error, "no geometry");

	// There are triangles here, but the box is marked as not walkable, so the build gets past the
	// empty check and fails with the other message.
	NavMeshGeometry wallsOnly;
	ASSERT_TRUE(wallsOnly.AddBox({{0, 1, 0}, {5, 1, 0.5f}, platform::math::Quaternion::Identity(), false}));
	EXPECT_EQ(NavMesh::Build(wallsOnly, NavMeshBuildSettings{}).error, "no walkable area");
}

TEST(NavMeshGeometry, RejectsMalformedTrianglesWithoutChange)
{
	const std::array<Vector3, 3> triangle{{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}};
	const std::array<Vector3, 3> withNaN{{{0, 0, 0}, {0, std::nanf(""), 1}, {1, 0, 0}}};
	const std::array<int, 3> good{0, 1, 2};
	// Three vertices allow indices 0 to 2, so 3 is the first one out of range.
	const std::array<int, 3> outOfRange{0, 1, 3};
	const std::array<int, 3> negative{0, -1, 2};
	const std::array<int, 2> notTriples{0, 1};

	NavMeshGeometry geometry;
	EXPECT_FALSE(geometry.AddTriangles(triangle, outOfRange, true));
	EXPECT_FALSE(geometry.AddTriangles(triangle, negative, true));
	EXPECT_FALSE(geometry.AddTriangles(triangle, notTriples, true));
	EXPECT_FALSE(geometry.AddTriangles(withNaN, good, true));
	EXPECT_EQ(geometry.TriangleCount(), 0);
	// Refused batches must leave no vertices behind, or the index offset of a later batch would
	// count them too.
	EXPECT_TRUE(geometry.Vertices().empty());

	ASSERT_TRUE(geometry.AddTriangles(triangle, good, true));
	ASSERT_TRUE(geometry.AddTriangles(triangle, good, false));
	EXPECT_EQ(geometry.TriangleCount(), 2);
	// Each batch brings its own three vertices, so the second batch's 0, 1, 2 are stored as 3, 4,
	// 5.
	EXPECT_EQ(geometry.Triangles()[3], 3) << "indices of a second batch are offset";
	EXPECT_EQ(geometry.Walkable()[1], 0);
}

TEST(NavMeshBuild, SolidBoxesBlockTheirInsideAndWalkableBoxesCarryGround)
{
	NavMeshGeometry geometry;
	const std::array<Vector3, 4> ground{{{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}}};
	const std::array<int, 6> groundTriangles{0, 1, 2, 0, 2, 3};
	ASSERT_TRUE(geometry.AddTriangles(ground, groundTriangles, true));
	// A tall solid block, a low walkable platform, and a block turned 45 degrees about y.
	ASSERT_TRUE(geometry.AddBox({{-5, 2, 0}, {2, 2, 2}, platform::math::Quaternion::Identity(), false}));
	// Boxes are given by centre and half size: this one's top is at 0.25 + 0.25 = 0.5 m, the
	// height the platform sample below expects.
	ASSERT_TRUE(geometry.AddBox({{5, 0.25f, 5}, {2, 0.25f, 2}, platform::math::Quaternion::Identity(), true}));
	ASSERT_TRUE(geometry.AddBox({{5, 2, -5}, {2, 2, 2}, platform::math::Quaternion::Euler(0, 45, 0), false}));
	const auto result = NavMesh::Build(geometry, NavMeshBuildSettings{});
	ASSERT_EQ(result.error, "");
	// Borrowed from result, which owns the mesh and must stay alive for the queries below.
	NavMesh& mesh = *result.navMesh;

	const NavMeshHit insideBlock = mesh.SamplePosition({-5, 0, 0}, 5.0f, AllAreas);
	ASSERT_TRUE(insideBlock.hit);
	EXPECT_NEAR(insideBlock.distance, 2.5f, 0.3f) << "the block's side plus the agent radius";

	const NavMeshHit onPlatform = mesh.SamplePosition({5, 1.0f, 5}, 1.0f, AllAreas);
	ASSERT_TRUE(onPlatform.hit);
	EXPECT_NEAR(onPlatform.position.y, 0.5f, 0.11f);

	// The turned block reaches 2 * sqrt(2) along the diagonal but only 2 along x.
	EXPECT_FALSE(mesh.SamplePosition({5 + 2.6f, 0, -5}, 0.3f, AllAreas).hit);
	// In world terms a corner of the turned block points along x and reaches about 2.83 m, so 2.6
	// m is still inside it, while 3.5 m has walkable ground close by.
	EXPECT_TRUE(mesh.SamplePosition({5 + 3.5f, 0, -5}, 0.3f, AllAreas).hit);
	// 2.6 m on both axes is about 3.68 m from the centre, towards a flat side that is 2 m out, so
	// this point is well clear.
	EXPECT_TRUE(mesh.SamplePosition({5 + 2.6f, 0, -5 + 2.6f}, 0.3f, AllAreas).hit);
}

TEST(NavMeshGeometry, RejectsMalformedBoxes)
{
	using platform::math::Quaternion;
	NavMeshGeometry geometry;
	EXPECT_FALSE(geometry.AddBox({{0, 0, 0}, {1, -1, 1}, Quaternion::Identity(), false}));
	EXPECT_FALSE(geometry.AddBox({{0, std::nanf(""), 0}, {1, 1, 1}, Quaternion::Identity(), false}));
	// A default-made quaternion is not the identity and describes no rotation, so the box is
	// refused.
	EXPECT_FALSE(geometry.AddBox({{0, 0, 0}, {1, 1, 1}, Quaternion(), false})) << "zero quaternion";
	EXPECT_TRUE(geometry.IsEmpty());
}

} // namespace
