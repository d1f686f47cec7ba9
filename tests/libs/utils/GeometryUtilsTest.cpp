/*
 * Runs one table of rays through the circle test and compares the hit flag and the entry and exit
 * distances along the ray.
 */
#include "libs/utils/GeometryUtils.h"

#include <gtest/gtest.h>

namespace
{

using platform::math::Vector2;

struct RayCircleCase
{
	const char* name;
	Vector2 origin;
	Vector2 dir;
	float distance;
	Vector2 center;
	float radius;
	bool hit;
	float t1;
	float t2;
};

TEST(GeometryUtilsTest, RayAgainstCircle)
{
	// A centre at 5 with radius 1 gives 5 - 1 = 4 and 5 + 1 = 6. With the origin inside, the entry
	// is negative, -1, and still counts as a hit.
	const RayCircleCase cases[] = {
		{"crossing ahead", {0, 0}, {1, 0}, 10, {5, 0}, 1, true, 4, 6},
		{"centre beyond range although the circle reaches in", {0, 0}, {1, 0}, 10, {11, 0}, 2, false, 0, 0},
		{"same circle with the range padded by the radius", {0, 0}, {1, 0}, 12, {11, 0}, 2, true, 9, 13},
		{"pointing away", {0, 0}, {-1, 0}, 10, {5, 0}, 1, false, 0, 0},
		{"origin inside", {5, 0}, {1, 0}, 10, {5, 0}, 1, true, -1, 1},
		{"passing beside", {0, 0}, {1, 0}, 10, {5, 3}, 1, false, 0, 0},
		{"tangent", {0, 0}, {1, 0}, 10, {5, 1}, 1, true, 5, 5},
		{"entry at the range limit", {0, 0}, {1, 0}, 4, {4, 0}, 0.0f, false, 4, 4},
	};
	for (const RayCircleCase& c : cases)
	{
		// Start values that match no row, so a miss that leaves the outputs unwritten fails.
		float t1 = 99.0f;
		float t2 = 99.0f;
		EXPECT_EQ(GeometryUtils::TestLineCircle2D(c.origin, c.dir, c.distance, c.center, c.radius, t1, t2), c.hit)
			<< c.name;
		EXPECT_NEAR(t1, c.t1, 1e-4f) << c.name;
		EXPECT_NEAR(t2, c.t2, 1e-4f) << c.name;
	}
}

} // namespace
