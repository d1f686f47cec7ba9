/*
 * Pins down the sign conventions of planes and rays. A plane holds a unit normal and a distance
 * equal to minus the normal dotted with a point on it, so points on the side the normal faces
 * measure positive. A ray's direction is normalised first, which makes the distance from a raycast
 * a length in world units.
 */
#include "platform/math/Plane.h"

#include "platform/math/Ray.h"
#include "tests/platform/math/MathTestSupport.h"

#include <gtest/gtest.h>

namespace platform::math
{
namespace
{

using testing::Near;

TEST(Plane, SignedDistanceAndSide)
{
	const Plane ground(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, 2.0f, 0.0f)); // y = 2, normal up
	EXPECT_TRUE(Near(ground.normal, Vector3::Up(), 0.0f));
	EXPECT_EQ(ground.distance, -2.0f);
	EXPECT_EQ(ground.GetDistanceToPoint({7.0f, 5.0f, -3.0f}), 3.0f);
	EXPECT_EQ(ground.GetDistanceToPoint({7.0f, 0.0f, -3.0f}), -2.0f);
	EXPECT_TRUE(ground.GetSide({0.0f, 2.1f, 0.0f}));
	EXPECT_FALSE(ground.GetSide({0.0f, 2.0f, 0.0f})); // on the plane is not the positive side
	EXPECT_FALSE(ground.GetSide({0.0f, 1.9f, 0.0f}));
}

TEST(Plane, ThreePointsRunClockwiseSeenFromThePositiveSide)
{
	// Origin, then ahead (+z), then right (+x): clockwise seen from above.
	const Plane plane(Vector3::Zero(), Vector3::Forward(), Vector3::Right());
	EXPECT_TRUE(Near(plane.normal, Vector3::Up()));
	EXPECT_NEAR(plane.distance, 0.0f, 1e-6f);
}

TEST(Plane, RaycastHitsOnlyInFront)
{
	struct Case
	{
		Vector3 Origin;
		Vector3 Direction;
		bool Hits;
		float Enter;
		const char* Name;
	};
	const Plane ground(Vector3::Up(), 0.0f);
	// In the slanted case the unit direction falls 1 / sqrt(2) per unit travelled, so a height of
	// 3 takes 3 * 1.41421 = 4.24264. A plane behind still reports its negative distance although
	// the call returns false.
	const Case cases[] = {
		{{1.0f, 10.0f, 1.0f}, Vector3::Down(), true, 10.0f, "straight down"},
		{{0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 1.0f}, true, 4.2426405f, "slanted"},
		{{0.0f, 3.0f, 0.0f}, Vector3::Up(), false, -3.0f, "plane behind"},
		{{0.0f, 3.0f, 0.0f}, Vector3::Forward(), false, 0.0f, "parallel"},
		{{0.0f, 0.0f, 0.0f}, Vector3::Down(), false, 0.0f, "starting on the plane"},
	};
	for (const Case& c : cases)
	{
		// Starts at a value no case expects, so a miss that left it unwritten would fail too.
		float enter = 123.0f;
		EXPECT_EQ(ground.Raycast(Ray(c.Origin, c.Direction), enter), c.Hits) << c.Name;
		EXPECT_NEAR(enter, c.Enter, 1e-5f) << c.Name;
	}
}

TEST(Ray, DirectionIsNormalisedSoPointsAreAtWorldDistances)
{
	const Ray ray({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 5.0f});
	EXPECT_TRUE(Near(ray.direction, Vector3::Forward(), 0.0f));
	EXPECT_TRUE(Near(ray.GetPoint(2.0f), Vector3(1.0f, 2.0f, 5.0f), 0.0f));
	EXPECT_TRUE(Near(ray.GetPoint(-1.0f), Vector3(1.0f, 2.0f, 2.0f), 0.0f));
}

} // namespace
} // namespace platform::math
