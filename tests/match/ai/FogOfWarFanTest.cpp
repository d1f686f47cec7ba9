/*
 * Pins the geometry of a revealer's sight fan. The path under test runs from ray count to ray
 * commands, then takes the commands together with raycast results into a mesh or a hider check.
 * Results are built by hand here, so no physics runs and blocked distances are exact. Commands and
 * results are parallel arrays: entry i of one belongs to entry i of the other, and ray i ends at
 * mesh vertex i + 1, because vertex 0 is the apex.
 */
#include "match/ai/fog/FogOfWarFan.h"

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using namespace FOW;
using platform::math::Matrix4x4;
using platform::math::Vector3;
using platform::physics::RaycastCommand;
using platform::physics::RaycastResult;

std::vector<RaycastCommand> Fan(float viewAngle, float viewRadius)
{
	// The buffer gets its size first, since the filling call receives no ray count of its own. At
	// 0.5 rays per degree a 120 degree view gives 60 commands.
	std::vector<RaycastCommand> commands(static_cast<std::size_t>(FanRayCount(viewAngle, 0.5f)));
	FillFanCommands({0, 0, 0}, Vector3::Forward(), viewAngle, viewRadius, 1u, commands);
	return commands;
}

/// Angle of a ground direction from forward (+z), positive towards the right (+x).
float Heading(Vector3 direction)
{
	// x comes before z, so that forward (+z) reads 0 and right (+x) reads 90.
	return std::atan2(direction.x, direction.z) * 180.0f / 3.14159265f;
}

TEST(FogOfWarFan, RayCountsRoundHalfToEvenAndDropOneForAFullCircle)
{
	struct Case
	{
		float viewAngle;
		float resolution;
		int rays;
	};
	// 45 x 0.5 = 22.5 goes down to 22 while 55 x 0.5 = 27.5 goes up to 28: ties go to the even
	// number. 360 gives 180 less one, and 359.99 still counts as a cone and keeps all 180.
	for (const Case& c : {Case{360, 0.5f, 179}, Case{120, 0.5f, 60}, Case{45, 0.5f, 22}, Case{55, 0.5f, 28},
	                      Case{90, 1.0f, 90}, Case{359.99f, 0.5f, 180}})
	{
		EXPECT_EQ(FanRayCount(c.viewAngle, c.resolution), c.rays) << c.viewAngle << " at " << c.resolution;
	}
	EXPECT_TRUE(IsFullCircle(360.0f));
	EXPECT_FALSE(IsFullCircle(359.9f));
}

TEST(FogOfWarFan, RaysSpreadFromTheRightEdgeTowardsTheLeft)
{
	const std::vector<RaycastCommand> cone = Fan(120, 15);
	ASSERT_EQ(cone.size(), 60u);
	// 120 degrees over 60 rays is a step of 2, so the headings run 60, 58, ... -58. The left edge
	// at -60 has no ray of its own.
	EXPECT_NEAR(Heading(cone.front().direction), 60.0f, 1e-3f);
	EXPECT_NEAR(Heading(cone[1].direction), 58.0f, 1e-3f);
	EXPECT_NEAR(Heading(cone.back().direction), -58.0f, 1e-3f);
	for (const RaycastCommand& ray : cone)
	{
		EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
		EXPECT_EQ(ray.distance, 15.0f);
		EXPECT_EQ(ray.layerMask, 1u);
	}
	const std::vector<RaycastCommand> circle = Fan(360, 15);
	// 179 rays share the circle, about 2.011 degrees apart, starting from 180. At 180 itself the
	// sign of the heading hangs on rounding, so the second ray is measured.
	EXPECT_NEAR(Heading(circle[1].direction), 180.0f - 360.0f / 179.0f, 1e-3f);
}

TEST(FogOfWarFan, ConeMeshJoinsNeighbouringRaysOnly)
{
	const std::vector<RaycastCommand> cone = Fan(120, 10);
	std::vector<RaycastResult> results(cone.size());
	// Ray 3 alone is blocked; the other default results are misses and reach the full 10.
	results[3] = RaycastResult{true, {}};
	results[3].hit.distance = 4.0f;
	results[3].hit.point = cone[3].direction * 4.0f;
	FanMesh mesh;
	// The revealer stands at (0, 0, 5): its world-to-local transform moves every end back by 5 along z.
	BuildFanMesh(cone, results, Matrix4x4::Translate({0, 0, -5}), false, mesh);
	ASSERT_EQ(mesh.vertices.size(), 61u);
	ASSERT_EQ(mesh.indices.size(), 3u * 60u - 3u);
	// The apex is local zero as such. Sent through the transform, the ray origin would have landed
	// at (0, 0, -5).
	EXPECT_EQ(mesh.vertices[0], Vector3::Zero());
	// Taking the shift off again leaves the ray's own length: 4 for blocked ray 3 (vertex 4), 10
	// for free ray 4 (vertex 5).
	const Vector3 blocked = mesh.vertices[4] - Vector3{0, 0, -5};
	EXPECT_NEAR(blocked.Magnitude(), 4.0f, 1e-4f);
	const Vector3 free = mesh.vertices[5] - Vector3{0, 0, -5};
	EXPECT_NEAR(free.Magnitude(), 10.0f, 1e-4f);
	// Each triangle is apex, next ray, current ray. 60 rays give 59 triangles, the last one 0, 60,
	// 59, and none bridges the open back of the cone.
	EXPECT_EQ((std::vector<std::uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 6)),
	          (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
	EXPECT_EQ((std::vector<std::uint32_t>(mesh.indices.end() - 3, mesh.indices.end())),
	          (std::vector<std::uint32_t>{0, 60, 59}));
}

TEST(FogOfWarFan, FullCircleMeshIsClosed)
{
	const std::vector<RaycastCommand> circle = Fan(360, 10);
	FanMesh mesh;
	BuildFanMesh(circle, std::vector<RaycastResult>(circle.size()), Matrix4x4::Identity(), true, mesh);
	ASSERT_EQ(mesh.vertices.size(), 180u);
	// One triangle per ray here: the extra one joins the last ray (vertex 179) to the first
	// (vertex 1).
	ASSERT_EQ(mesh.indices.size(), 3u * 179u);
	EXPECT_EQ((std::vector<std::uint32_t>(mesh.indices.end() - 3, mesh.indices.end())),
	          (std::vector<std::uint32_t>{0, 1, 179}));
}

TEST(FogOfWarFan, ARayStartingInsideAColliderIsBlockedAtItsOrigin)
{
	const RaycastCommand ray{{1, 0, 1}, {0, 0, 1}, 10.0f, 1u, {}};
	RaycastResult inside{true, {}};
	inside.hit.distance = 0.0f;
	inside.hit.point = ray.from;
	// A hit at distance 0 is still a hit and must not be taken for a miss, which would reach the
	// full 10.
	EXPECT_EQ(RayReach(ray, inside), 0.0f);
	EXPECT_EQ(RayReach(ray, RaycastResult{}), 10.0f);

	const std::vector<RaycastCommand> rays{ray, ray};
	const std::vector<RaycastResult> results{inside, inside};
	FanMesh mesh;
	BuildFanMesh(rays, results, Matrix4x4::Identity(), false, mesh);
	EXPECT_EQ(mesh.vertices[1], ray.from);
	EXPECT_FALSE(FanReachesHider(rays, results, HiderData{1, 3, 0.5f})) << "the eye inside a wall sees nothing";
}

TEST(FogOfWarFan, HidersAreReachedUpToHalfAMetrePastTheRayEnd)
{
	const std::vector<RaycastCommand> rays{{{0, 0, 0}, {0, 0, 1}, 10.0f, 1u, {}},
	                                       {{0, 0, 0}, {1, 0, 0}, 10.0f, 1u, {}}};
	std::vector<RaycastResult> results(2);
	results[0] = RaycastResult{true, {}};
	results[0].hit.distance = 4.0f;
	results[1] = results[0];
	struct Case
	{
		HiderData hider;
		bool reached;
	};
	// Both rays stop at 4, so centres count up to 4.5 along them. A larger third number does not
	// stretch that: 4.6 fails even with 2.0. Sideways it does count, as 0.2 off the ray passes
	// with 0.3.
	for (const Case& c : {Case{{0, 4.5f, 0.3f}, true}, Case{{0, 4.6f, 0.3f}, false}, Case{{0, 4.6f, 2.0f}, false},
	                      Case{{0, 2.0f, 0.3f}, true}, Case{{-3, 0, 0.3f}, false}, Case{{0.2f, 3.0f, 0.3f}, true},
	                      Case{{0, 20.0f, 15.0f}, false}})
	{
		EXPECT_EQ(FanReachesHider(rays, results, c.hider), c.reached) << c.hider.x << ", " << c.hider.z;
	}
}

} // namespace
