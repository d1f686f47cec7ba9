/*
 * Checks an axis-aligned box with hand-computed values: how it is built and grown, and how it
 * answers overlap, point and ray queries. The overlap, point and ray tests each build the same 0
 * .. 2 box afresh, so no state passes between tests. Table rows carry a name that is streamed into
 * the failure message, which tells which geometry broke. The numbers are simple enough for the
 * corner checks to demand exact results.
 */
#include "platform/math/Bounds.h"

#include "platform/math/Ray.h"
#include "tests/platform/math/MathTestSupport.h"

#include <gtest/gtest.h>

namespace platform::math
{
namespace
{

using testing::Near;

// The box spanning (0, 0, 0) .. (2, 2, 2).
Bounds UnitBox()
{
	Bounds box;
	box.SetMinMax(Vector3::Zero(), {2.0f, 2.0f, 2.0f});
	return box;
}

TEST(Bounds, ConstructorTakesTheFullSize)
{
	// The first argument is the center and the second the full size, so extents is half the size:
	// on z, 6 gives 3, and 3 - 3 .. 3 + 3 spans 0 .. 6.
	const Bounds box({1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f});
	EXPECT_TRUE(Near(box.extents, Vector3(1.0f, 2.0f, 3.0f), 0.0f));
	EXPECT_TRUE(Near(box.Min(), Vector3(0.0f, 0.0f, 0.0f), 0.0f));
	EXPECT_TRUE(Near(box.Max(), Vector3(2.0f, 4.0f, 6.0f), 0.0f));
	EXPECT_TRUE(Near(box.Size(), Vector3(2.0f, 4.0f, 6.0f), 0.0f));
}

TEST(Bounds, EncapsulateGrowsOnlyAsFarAsNeeded)
{
	// A zero size makes the box a single point. The first call then stretches x up to 3 and y down
	// to -1; the second moves only the z maximum to 5, because its x and y already lie inside.
	Bounds box(Vector3(1.0f, 1.0f, 1.0f), Vector3::Zero());
	box.Encapsulate(Vector3(3.0f, -1.0f, 1.0f));
	box.Encapsulate(Vector3(2.0f, 0.0f, 5.0f));
	EXPECT_TRUE(Near(box.Min(), Vector3(1.0f, -1.0f, 1.0f), 0.0f));
	EXPECT_TRUE(Near(box.Max(), Vector3(3.0f, 1.0f, 5.0f), 0.0f));
	const Bounds before = box;
	box.Encapsulate(Vector3(2.0f, 0.5f, 4.0f)); // already inside
	EXPECT_TRUE(box == before);
	box.Encapsulate(Bounds(Vector3(0.0f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f))); // (-1, -1, -1) .. (1, 1, 1)
	EXPECT_TRUE(Near(box.Min(), Vector3(-1.0f, -1.0f, -1.0f), 0.0f));
	EXPECT_TRUE(Near(box.Max(), Vector3(3.0f, 1.0f, 5.0f), 0.0f));
}

TEST(Bounds, IntersectsCountsTouchingFaces)
{
	struct Case
	{
		Vector3 Min;
		Vector3 Max;
		bool Expected;
		const char* Name;
	};
	const Case cases[] = {
		{{1.0f, 1.0f, 1.0f}, {3.0f, 3.0f, 3.0f}, true, "overlapping corner"},
		{{2.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 2.0f}, true, "touching face"},
		{{2.0f, 2.0f, 2.0f}, {3.0f, 3.0f, 3.0f}, true, "touching corner"},
		{{2.001f, 0.0f, 0.0f}, {4.0f, 2.0f, 2.0f}, false, "just apart on x"},
		{{0.5f, 0.5f, -3.0f}, {1.5f, 1.5f, -0.001f}, false, "apart on z only"},
		{{0.5f, 0.5f, 0.5f}, {1.5f, 1.5f, 1.5f}, true, "inside"},
		{{-5.0f, -5.0f, -5.0f}, {5.0f, 5.0f, 5.0f}, true, "around"},
	};
	const Bounds box = UnitBox();
	for (const Case& c : cases)
	{
		Bounds other;
		other.SetMinMax(c.Min, c.Max);
		// Overlap must not depend on which box asks, so each row is tested both ways round.
		EXPECT_EQ(box.Intersects(other), c.Expected) << c.Name;
		EXPECT_EQ(other.Intersects(box), c.Expected) << c.Name;
	}
}

TEST(Bounds, ContainsAndClosestPoint)
{
	const Bounds box = UnitBox();
	EXPECT_TRUE(box.Contains({1.0f, 1.0f, 1.0f}));
	EXPECT_TRUE(box.Contains({2.0f, 0.0f, 2.0f})); // on the faces
	EXPECT_FALSE(box.Contains({2.0001f, 1.0f, 1.0f}));
	EXPECT_FALSE(box.Contains({1.0f, -0.0001f, 1.0f}));
	EXPECT_TRUE(Near(box.ClosestPoint({1.0f, 0.5f, 1.5f}), Vector3(1.0f, 0.5f, 1.5f), 0.0f));
	// Each axis is clamped on its own: 5 drops to 2, -3 rises to 0 and 1 stays.
	EXPECT_TRUE(Near(box.ClosestPoint({5.0f, -3.0f, 1.0f}), Vector3(2.0f, 0.0f, 1.0f), 0.0f));
}

TEST(Bounds, IntersectRayReportsTheEntryDistance)
{
	struct Case
	{
		Vector3 Origin;
		Vector3 Direction;
		bool Hits;
		float Distance;
		const char* Name;
	};
	// Distance is in units of length, not multiples of the given direction: from (-1, -1, -1)
	// along (1, 1, 1) the corner at the origin is sqrt(3) away, not 1. In the last row the ray is
	// still at y = 2.5 when it leaves the x range at x = 2, so it passes above the box.
	const Case cases[] = {
		{{1.0f, 1.0f, -3.0f}, Vector3::Forward(), true, 3.0f, "straight on"},
		{{1.0f, 1.0f, -3.0f}, Vector3::Back(), false, 0.0f, "pointing away"},
		{{1.0f, 1.0f, 1.0f}, Vector3::Right(), true, 0.0f, "origin inside"},
		{{5.0f, 1.0f, -3.0f}, Vector3::Forward(), false, 0.0f, "parallel beside the box"},
		{{2.0f, 1.0f, -3.0f}, Vector3::Forward(), true, 3.0f, "grazing a face"},
		{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, true, 1.7320508f, "diagonal into a corner"},
		{{-1.0f, 3.0f, 1.0f}, {1.0f, -1.0f, 0.0f}, true, 1.4142135f, "diagonal across an edge"},
		{{-1.0f, 5.5f, 1.0f}, {1.0f, -1.0f, 0.0f}, false, 0.0f, "diagonal passing the edge"},
	};
	const Bounds box = UnitBox();
	for (const Case& c : cases)
	{
		// No hit can produce a negative distance, so -1 shows whether the call wrote to the
		// output.
		float distance = -1.0f;
		EXPECT_EQ(box.IntersectRay(Ray(c.Origin, c.Direction), distance), c.Hits) << c.Name;
		EXPECT_EQ(box.IntersectRay(Ray(c.Origin, c.Direction)), c.Hits) << c.Name;
		if (c.Hits)
		{
			EXPECT_NEAR(distance, c.Distance, 1e-5f) << c.Name;
		}
		else
		{
			EXPECT_EQ(distance, -1.0f) << c.Name << ": a miss leaves distance alone";
		}
	}
}

} // namespace
} // namespace platform::math
