/*
 * Fixes the edge rules of rectangles built from a minimum corner plus a size. The minimum edges
 * belong to the rectangle and the maximum edges do not, so two that only share an edge do not both
 * claim a point on it and do not overlap. Offsets move the edges out or in, and removing one
 * undoes adding it.
 */
#include "platform/math/Rect.h"

#include "platform/math/RectOffset.h"
#include "tests/platform/math/MathTestSupport.h"

#include <gtest/gtest.h>

namespace platform::math
{
namespace
{

using testing::Near;

TEST(Rect, ContainsTheMinimumEdgesButNotTheMaximumEdges)
{
	struct Case
	{
		Vector2 Point;
		bool Expected;
	};
	const Rect rect(10.0f, 20.0f, 30.0f, 40.0f); // 10..40 x 20..60
	const Case cases[] = {
		{{25.0f, 40.0f}, true},  {{10.0f, 20.0f}, true},  {{10.0f, 59.99f}, true}, {{40.0f, 30.0f}, false},
		{{25.0f, 60.0f}, false}, {{9.99f, 30.0f}, false}, {{40.0f, 60.0f}, false}, {{39.99f, 59.99f}, true},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(rect.Contains(c.Point), c.Expected) << ::testing::PrintToString(c.Point);
	}
	// A negative size contains nothing, not even points between its edges.
	EXPECT_FALSE(Rect(10.0f, 10.0f, -5.0f, 5.0f).Contains({7.0f, 12.0f}));
	// Even the corner is outside: 0 lies at the minimum but is not below the maximum, which is
	// also 0.
	EXPECT_FALSE(Rect(0.0f, 0.0f, 0.0f, 0.0f).Contains({0.0f, 0.0f}));
}

TEST(Rect, OverlapsNeedsSharedArea)
{
	struct Case
	{
		Rect Other;
		bool Expected;
		const char* Name;
	};
	const Rect rect(0.0f, 0.0f, 10.0f, 10.0f);
	const Case cases[] = {
		{{5.0f, 5.0f, 10.0f, 10.0f}, true, "overlapping corner"},
		{{10.0f, 0.0f, 5.0f, 10.0f}, false, "sharing the right edge"},
		{{0.0f, -5.0f, 10.0f, 5.0f}, false, "sharing the bottom edge"},
		{{10.0f, 10.0f, 5.0f, 5.0f}, false, "touching a corner"},
		{{9.99f, 9.99f, 5.0f, 5.0f}, true, "a sliver"},
		{{2.0f, 2.0f, 1.0f, 1.0f}, true, "inside"},
		{{-5.0f, -5.0f, 20.0f, 20.0f}, true, "around"},
		{{20.0f, 0.0f, 5.0f, 5.0f}, false, "apart"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(rect.Overlaps(c.Other), c.Expected) << c.Name;
		// Asked both ways round, since the answer must not depend on which rectangle is the
		// caller.
		EXPECT_EQ(c.Other.Overlaps(rect), c.Expected) << c.Name;
	}
}

TEST(Rect, EdgesCentreAndSetters)
{
	Rect rect = Rect::MinMaxRect(1.0f, 2.0f, 5.0f, 10.0f);
	EXPECT_TRUE(rect == Rect(1.0f, 2.0f, 4.0f, 8.0f));
	EXPECT_TRUE(Near(rect.Center(), Vector2(3.0f, 6.0f), 0.0f));
	EXPECT_TRUE(Near(rect.Max(), Vector2(5.0f, 10.0f), 0.0f));
	rect.SetXMin(0.0f); // the maximum edge stays
	EXPECT_TRUE(rect == Rect(0.0f, 2.0f, 5.0f, 8.0f));
	rect.SetYMax(4.0f);
	EXPECT_TRUE(rect == Rect(0.0f, 2.0f, 5.0f, 2.0f));
	// Half the size is taken off the centre: 10 - 5 / 2 = 7.5 and 10 - 2 / 2 = 9.
	rect.SetCenter({10.0f, 10.0f}); // the size stays
	EXPECT_TRUE(rect == Rect(7.5f, 9.0f, 5.0f, 2.0f));
}

TEST(RectOffset, AddGrowsAndRemoveShrinks)
{
	const RectOffset padding(1, 2, 3, 4);
	EXPECT_EQ(padding.Horizontal(), 3);
	EXPECT_EQ(padding.Vertical(), 7);
	const Rect rect(10.0f, 10.0f, 20.0f, 20.0f);
	// The first and third offsets move the minimum corner, 10 - 1 = 9 and 10 - 3 = 7; the sizes
	// grow by the pair sums, 20 + 3 = 23 and 20 + 7 = 27.
	EXPECT_TRUE(padding.Add(rect) == Rect(9.0f, 7.0f, 23.0f, 27.0f));
	EXPECT_TRUE(padding.Remove(rect) == Rect(11.0f, 13.0f, 17.0f, 13.0f));
	EXPECT_TRUE(padding.Remove(padding.Add(rect)) == rect);
}

} // namespace
} // namespace platform::math
