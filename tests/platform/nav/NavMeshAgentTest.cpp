/*
 * Drives an agent over a prebuilt test map, both by direct moves and by following paths while the
 * app steps time forward. The agent works on whichever mesh is set active, and its transform holds
 * the position the tests read. A refused request must leave that position as it was, and accepted
 * ones keep it on the mesh surface.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "tests/platform/nav/TestMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using platform::core::HeadlessApp;
using platform::core::SceneObject;
using platform::math::Vector3;
using namespace platform::nav;

// The mesh is built once for the suite and shared. Each test gets its own app and sets the mesh
// active again, so a test that clears it does not affect the next.
class NavMeshAgentTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		// release() gives up the smart pointer's ownership, so TearDownTestSuite has to delete the
		// mesh.
		mesh = NavMesh::Build(scenes::MakeTestMap(), NavMeshBuildSettings{}).navMesh.release();
		ASSERT_NE(mesh, nullptr);
	}
	static void TearDownTestSuite()
	{
		delete mesh;
		mesh = nullptr;
	}
	void SetUp() override { NavMesh::SetActive(mesh); }
	void TearDown() override { NavMesh::SetActive(nullptr); }

	NavMeshAgent& MakeAgent(Vector3 position)
	{
		SceneObject& unit = SceneObject::Create("Unit");
		// Placed before the agent is added, so the component starts out at this position.
		unit.GetTransform().SetPosition(position);
		return unit.AddComponent<NavMeshAgent>();
	}
	static Vector3 PositionOf(const NavMeshAgent& agent) { return agent.GetTransform().Position(); }
	static bool IsOnMesh(Vector3 point)
	{
		const NavMeshHit hit = mesh->SamplePosition(point, 0.1f, AllAreas);
		return hit.hit && hit.distance < 0.1f;
	}

	static inline NavMesh* mesh = nullptr;
	HeadlessApp app;
};

TEST_F(NavMeshAgentTest, MovedIntoAWallSlidesAlongItAndStaysOnTheMesh)
{
	NavMeshAgent& agent = MakeAgent({-10, 0, -3});
	// Frame-sized steps diagonally into the wall at z = 0 (its face at -0.5, plus the agent radius).
	for (int step = 0; step < 60; ++step)
	{
		// Unhindered, 60 steps would add 3 to x and 6 to z, ending at z = 3 beyond the wall. The x
		// part survives in full, -10 + 3 = -7.
		agent.Move({0.05f, 0, 0.1f});
		ASSERT_TRUE(IsOnMesh(PositionOf(agent))) << "step " << step;
		ASSERT_LT(PositionOf(agent).z, -0.9f) << "step " << step;
	}
	EXPECT_NEAR(PositionOf(agent).z, -1.0f, 0.25f);
	EXPECT_NEAR(PositionOf(agent).x, -7.0f, 0.05f) << "the part along the wall is kept";

	agent.Move({0, 0, -10}); // one long move away from the wall
	EXPECT_NEAR(PositionOf(agent).z, -11.0f, 0.3f);
	EXPECT_TRUE(IsOnMesh(PositionOf(agent)));
}

TEST_F(NavMeshAgentTest, WarpSnapsToTheMeshOrRefuses)
{
	NavMeshAgent& agent = MakeAgent({0, 0, -10});
	EXPECT_TRUE(agent.Warp({5, 0.5f, 5}));
	EXPECT_LT(Vector3::Distance(PositionOf(agent), {5, 0, 5}), 0.05f) << "with the surface height";
	EXPECT_FALSE(agent.Warp({25, 0, -20})) << "inside the pillar";
	EXPECT_LT(Vector3::Distance(PositionOf(agent), {5, 0, 5}), 0.05f);
	EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, FollowsAPathAroundTheWallAtItsSpeed)
{
	NavMeshAgent& agent = MakeAgent({-20, 0, -10});
	agent.SetSpeed(12.0f);
	ASSERT_TRUE(agent.SetDestination({-20, 0, 10}));
	EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathComplete);
	// The straight line is 20 long, but the way round the wall end near x = 20 is about two legs
	// of sqrt(40 * 40 + 10 * 10) = 41, hence more than 80.
	const float pathLength = agent.RemainingDistance();
	EXPECT_GT(pathLength, 80.0f);

	Vector3 previous = PositionOf(agent);
	float walked = 0.0f;
	const bool arrived = app.StepUntil(
		[&]
		{
			// Besides ending the run, this condition checks the agent each time it is asked. At 60
			// steps a second, speed 12 allows 0.2 per step.
			const Vector3 now = PositionOf(agent);
			const float stepLength = Vector3::Distance(previous, now);
			walked += stepLength;
			EXPECT_LE(stepLength, 12.0f / 60.0f + 1e-3f);
			EXPECT_TRUE(IsOnMesh(now));
			EXPECT_FALSE(now.x < 19.5f && std::abs(now.z) < 0.5f) << "inside the wall at " << now.x;
			previous = now;
			return !agent.HasPath();
		},
		2000);
	ASSERT_TRUE(arrived);
	EXPECT_LT(Vector3::Distance(PositionOf(agent), {-20, 0, 10}), 0.05f);
	EXPECT_NEAR(walked, pathLength, 0.5f);
	EXPECT_EQ(agent.RemainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, StopsShortByTheStoppingDistance)
{
	NavMeshAgent& agent = MakeAgent({0, 0, -10});
	agent.SetSpeed(20.0f);
	agent.SetStoppingDistance(2.0f);
	ASSERT_TRUE(agent.SetDestination({0, 0, -20}));
	ASSERT_TRUE(app.StepUntil([&] { return !agent.HasPath(); }, 600));
	EXPECT_NEAR(Vector3::Distance(PositionOf(agent), {0, 0, -20}), 2.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheTransformAlone)
{
	NavMeshAgent& agent = MakeAgent({0, 0, -10});
	ASSERT_TRUE(agent.SetDestination({10, 0, -10}));
	agent.SetEnabled(false);
	app.StepFor(0.5);
	EXPECT_LT(Vector3::Distance(PositionOf(agent), {0, 0, -10}), 1e-4f);
	agent.SetEnabled(true);
	EXPECT_FALSE(agent.HasPath()) << "disabling drops the path";
	ASSERT_TRUE(agent.SetDestination({10, 0, -10}));
	app.StepFor(0.5);
	EXPECT_GT(PositionOf(agent).x, 1.0f);
}

TEST_F(NavMeshAgentTest, FollowsATransformMovedFromOutside)
{
	NavMeshAgent& agent = MakeAgent({0, 0, -10});
	// Moves the transform without telling the agent. An agent working from a remembered position
	// would end near (1, 0, -10) instead.
	agent.GetTransform().SetPosition({30, 0.3f, 30});
	agent.Move({1, 0, 0});
	EXPECT_LT(Vector3::Distance(PositionOf(agent), {31, 0, 30}), 0.05f);
}

TEST_F(NavMeshAgentTest, WithoutAMeshNothingMoves)
{
	// Undoes SetUp before the agent exists, so it has no mesh from the start.
	NavMesh::SetActive(nullptr);
	NavMeshAgent& agent = MakeAgent({0, 0, -10});
	EXPECT_FALSE(agent.IsOnNavMesh());
	EXPECT_FALSE(agent.Warp({0, 0, -10}));
	EXPECT_FALSE(agent.SetDestination({10, 0, -10}));
	agent.Move({1, 0, 0});
	EXPECT_EQ(PositionOf(agent), (Vector3{0, 0, -10}));
}

} // namespace
