/*
 * Checks the debug drawing helpers by recording what they send instead of showing it. The fixture
 * installs a sink in DebugDraw, the helpers send lines and shapes through it, and the tests read
 * back end points, colours, durations and counts. The direction of a line matters too: lazy walks
 * draw from a vertex back to the one before, so Chained and WalkOrder read each line from its "to"
 * end to its "from" end. The sink and the gizmo colour are shared state, which the fixture resets
 * after a test.
 */
#include "libs/utils/scene/DebugDrawSink.h"
#include "libs/utils/scene/DebugUtils.h"
#include "libs/utils/scene/GizmoUtils.h"
#include "libs/utils/scene/GizmosUtils.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{

using OlvernLib::Utilities::DebugDraw;
using OlvernLib::Utilities::DebugUtils;
using OlvernLib::Utilities::GizmosUtils;
using OlvernLib::Utilities::RecordingDebugDrawSink;
using platform::math::Color;
using platform::math::Quaternion;
using platform::math::Vector3;

constexpr float Tolerance = 1e-5f;

void ExpectNear(Vector3 expected, Vector3 actual)
{
	EXPECT_NEAR(expected.x, actual.x, Tolerance);
	EXPECT_NEAR(expected.y, actual.y, Tolerance);
	EXPECT_NEAR(expected.z, actual.z, Tolerance);
}

/// Installs a recording sink for the test and removes it afterwards.
class DebugDrawTest : public ::testing::Test
{
protected:
	void SetUp() override { DebugDraw::SetSink(&sink); }
	void TearDown() override
	{
		// The installed pointer refers to a member of this fixture, so it has to be withdrawn
		// before the fixture is destroyed. The gizmo colour goes back to white so that the next
		// test does not inherit it.
		DebugDraw::SetSink(nullptr);
		DebugDraw::SetGizmoColor({1, 1, 1, 1});
	}

	/// Each line's end points, chained: true when line i starts where line i - 1 ended (as a lazy walk draws
	/// from each vertex back to the previous one, the check reads line i's "to" against line i - 1's "from").
	bool Chained() const
	{
		const auto& lines = sink.Lines();
		// Starting at 1 means that zero lines or a single line count as chained.
		for (std::size_t i = 1; i < lines.size(); ++i)
		{
			if (!(lines[i].to == lines[i - 1].from))
			{
				return false;
			}
		}
		return true;
	}

	/// The vertices of a closed lazy walk in walk order: each line runs from a vertex back to the one before, and
	/// the last line closes the figure.
	std::vector<Vector3> WalkOrder() const
	{
		const auto& lines = sink.Lines();
		std::vector<Vector3> vertices;
		if (!lines.empty())
		{
			vertices.push_back(lines[0].to);
			for (std::size_t i = 0; i + 1 < lines.size(); ++i)
			{
				vertices.push_back(lines[i].from);
			}
		}
		return vertices;
	}

	RecordingDebugDrawSink sink;
};

TEST_F(DebugDrawTest, PolylineOrderAndLoop)
{
	const std::array<Vector3, 3> points{Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 0, 1}};
	const Color red{1, 0, 0, 1};
	DebugUtils::DrawPolyline(points, true, red, 2.5f);
	ASSERT_EQ(sink.Lines().size(), 3u);
	// The eager form sends the closing line first, from the last point to the first, and then
	// walks forwards.
	EXPECT_EQ(sink.Lines()[0].from, points[2]);
	EXPECT_EQ(sink.Lines()[0].to, points[0]);
	EXPECT_EQ(sink.Lines()[2].from, points[1]);
	EXPECT_EQ(sink.Lines()[2].to, points[2]);
	EXPECT_EQ(sink.Lines()[1].duration, 2.5f);
	EXPECT_EQ(sink.Lines()[1].color, red);

	sink.Clear();
	DebugUtils::DrawPolylineLazy(points, true, red);
	ASSERT_EQ(sink.Lines().size(), 3u);
	// The lazy form draws backwards and closes at the end: 1 to 0, 2 to 1, then 0 to 2.
	EXPECT_EQ(sink.Lines()[0].from, points[1]);
	EXPECT_EQ(sink.Lines()[0].to, points[0]);
	EXPECT_EQ(sink.Lines()[2].from, points[0]);
	EXPECT_EQ(sink.Lines()[2].to, points[2]);

	sink.Clear();
	DebugUtils::DrawPolyline(std::span<const Vector3>(points.data(), 1), false, red);
	DebugUtils::DrawPolylineLazy(std::vector<Vector3>{}, true, red);
	EXPECT_TRUE(sink.Lines().empty());
	// A closed eager polyline needs at least one point. The lazy call above accepts an empty range
	// and draws nothing.
	EXPECT_THROW(DebugUtils::DrawPolyline(std::span<const Vector3>(), true, red), std::out_of_range);
}

TEST_F(DebugDrawTest, CirclesApplyTheMinimumAndStartAtHeadingZero)
{
	GizmosUtils::DrawWireCircle({0, 0, 0}, 2, 3);
	// The requested 3 segments are raised to the minimum of 8.
	EXPECT_EQ(sink.Lines().size(), 8u);
	EXPECT_EQ(sink.Vertices().size(), 8u);
	sink.Clear();
	GizmosUtils::DrawWireCircle({1, 0, 1}, 2);
	ASSERT_EQ(sink.Lines().size(), 32u);
	EXPECT_TRUE(Chained());
	const std::vector<Vector3> vertices = WalkOrder();
	ExpectNear({1, 0, 3}, vertices[0]);
	// With the default 32 segments one step is 360 / 32 = 11.25 degrees. Heading zero points along
	// +z, so x takes the sine and z the cosine.
	ExpectNear({1 + 2 * std::sin(11.25f * 3.1415927f / 180), 0, 1 + 2 * std::cos(11.25f * 3.1415927f / 180)},
	           vertices[1]);
	sink.Clear();
	DebugUtils::DrawCircle({}, 1, {0, 1, 0, 1}, 3.0f);
	EXPECT_EQ(sink.Lines().size(), 8u);
	EXPECT_EQ(sink.Lines()[0].duration, 3.0f);
}

TEST_F(DebugDrawTest, SectorsAndRingSectors)
{
	GizmosUtils::DrawWireSector({0, 0, 0}, 0, 90, 1, 16);
	// 16 arc segments and two radii make 18 lines. The 17 arc points and the origin make 18
	// vertices.
	ASSERT_EQ(sink.Lines().size(), 18u);
	EXPECT_EQ(sink.Vertices().size(), 18u);
	const std::vector<Vector3> vertices = WalkOrder();
	ASSERT_EQ(vertices.size(), 18u);
	EXPECT_EQ(vertices[0], Vector3{});
	// The arc is centred on its heading: 90 degrees around heading 0 run from -45 to +45, so the
	// first arc point has a negative x.
	ExpectNear({-std::sqrt(0.5f), 0, std::sqrt(0.5f)}, vertices[1]);
	ExpectNear({std::sqrt(0.5f), 0, std::sqrt(0.5f)}, vertices[17]);
	// The closing line runs from the origin to the last arc point.
	EXPECT_EQ(sink.Lines().back().from, Vector3{});

	sink.Clear();
	GizmosUtils::DrawWireSector({0, 0, 0}, 90, 60, 1, 2, 2);
	// A ring sector has two arcs of 2 segments and two straight sides, 6 lines in all, with 3
	// vertices on each arc.
	EXPECT_EQ(sink.Lines().size(), 6u);
	EXPECT_EQ(sink.Vertices().size(), 6u);
	sink.Clear();
	DebugUtils::DrawSector({0, 0, 0}, 0, 30, 1, 2, {1, 1, 1, 1}, 1.0f, 0);
	// A segment count of 0 still gives the 6 lines of two segments per arc.
	EXPECT_EQ(sink.Lines().size(), 6u);
	sink.Clear();
	DebugUtils::DrawSector({0, 0, 0}, 0, 30, 5, {1, 1, 1, 1});
	EXPECT_EQ(sink.Lines().size(), 4u);
}

TEST_F(DebugDrawTest, RectanglesAndQuadLines)
{
	GizmosUtils::DrawWireRectangle({1, 0, 0}, {4, 2});
	ASSERT_EQ(sink.Lines().size(), 4u);
	const std::vector<Vector3> corners = WalkOrder();
	ASSERT_EQ(corners.size(), 4u);
	// The size is the full extent: half of 4 by 2 around x = 1 puts the first corner at (1 + 2, 0,
	// 1).
	ExpectNear({3, 0, 1}, corners[0]);
	ExpectNear({-1, 0, 1}, corners[1]);
	ExpectNear({-1, 0, -1}, corners[2]);
	ExpectNear({3, 0, -1}, corners[3]);
	sink.Clear();
	GizmosUtils::DrawWireRectangle({0, 0, 0}, {4, 2}, Quaternion::AngleAxis(90, {0, 1, 0}));
	// A quarter turn about +y takes the unrotated corner (2, 0, 1) to (1, 0, -2).
	ExpectNear({1, 0, -2}, WalkOrder()[0]);

	sink.Clear();
	GizmosUtils::DrawQuadLine({0, 0, 0}, {1, 0, 2}, {2, 0, 0}, 1);
	ASSERT_EQ(sink.Lines().size(), 2u);
	// The curve's midpoint weighs the points 1/4, 1/2, 1/4: x = 0.5 + 0.5 = 1 and z = 0.5 * 2 = 1.
	// The second line then starts at the end point.
	ExpectNear({1, 0, 1}, sink.Lines()[0].from);
	ExpectNear({2, 0, 0}, sink.Lines()[1].from);
}

TEST_F(DebugDrawTest, GameRectangleLiesATenthAboveItsCentreInGizmoColour)
{
	const Color green{0, 1, 0, 1};
	DebugDraw::SetGizmoColor(green);
	Project::Utils::GizmoUtils::DrawRect({1, 2, 3}, {4, 6});
	ASSERT_EQ(sink.Lines().size(), 4u);
	// Closed: the first line runs from the last corner back to the first.
	const Vector3 expected[] = {{3, 2.1f, 6}, {-1, 2.1f, 6}, {-1, 2.1f, 0}, {3, 2.1f, 0}};
	ExpectNear(expected[3], sink.Lines()[0].from);
	for (std::size_t i = 0; i < 4; ++i)
	{
		ExpectNear(expected[i], sink.Lines()[i].to);
		EXPECT_EQ(sink.Lines()[i].color, green);
	}
}

TEST_F(DebugDrawTest, ArrowHeads)
{
	GizmosUtils::DrawWireArrow({0, 0, 0}, {0, 0, 2});
	ASSERT_EQ(sink.Lines().size(), 3u);
	ExpectNear({0, 0, 2}, sink.Lines()[1].from);
	// The default head reaches 0.2 back from the tip and 0.1 to either side.
	ExpectNear({0.1f, 0, 1.8f}, sink.Lines()[1].to);
	ExpectNear({-0.1f, 0, 1.8f}, sink.Lines()[2].to);
	sink.Clear();
	GizmosUtils::DrawWireArrow({0, 0, 0}, {0, 2, 0}, {0.4f, 0.5f});
	ASSERT_EQ(sink.Lines().size(), 3u);
	// The head size is full width, then length: 0.4 gives 0.2 to either side and 0.5 puts the ends
	// at y = 2 - 0.5. For an upward arrow the head spreads along z.
	ExpectNear({0, 1.5f, 0.2f}, sink.Lines()[1].to);
	ExpectNear({0, 1.5f, -0.2f}, sink.Lines()[2].to);
	sink.Clear();
	GizmosUtils::DrawWireArrow({0, 0, 0}, {1, 0, 1}, {2, 0, 2});
	EXPECT_EQ(sink.Lines().size(), 6u); // four curve segments and the head
	EXPECT_TRUE(sink.Lines()[4].from == Vector3(2, 0, 2));
}

TEST_F(DebugDrawTest, CrossRayAndGizmoColour)
{
	const Color blue{0, 0, 1, 1};
	DebugDraw::SetGizmoColor(blue);
	GizmosUtils::DrawCrossPoint({1, 1, 1});
	ASSERT_EQ(sink.Lines().size(), 3u);
	// The default cross has unit length, so its arms reach 0.5 from the centre; the lines come in
	// the order y, x, z.
	EXPECT_EQ(sink.Lines()[0].from, (Vector3{1, 1.5f, 1}));
	EXPECT_EQ(sink.Lines()[1].from, (Vector3{0.5f, 1, 1}));
	EXPECT_EQ(sink.Lines()[2].to, (Vector3{1, 1, 0.5f}));
	for (const auto& line : sink.Lines())
	{
		EXPECT_NEAR(Vector3::Distance(line.from, line.to), 1.0f, Tolerance);
		EXPECT_EQ(line.color, blue);
		EXPECT_EQ(line.duration, 0.0f);
	}
	sink.Clear();
	GizmosUtils::DrawRay({1, 0, 0}, {0, 1, 0}, 3);
	ASSERT_EQ(sink.Lines().size(), 1u);
	EXPECT_EQ(sink.Lines()[0].to, (Vector3{1, 3, 0}));
}

TEST_F(DebugDrawTest, SolidShapesFillTheBufferMesh)
{
	platform::render::Mesh buffer;
	GizmosUtils::DrawSolidCircle({0, 1, 0}, 2, buffer, 3);
	ASSERT_EQ(sink.Shapes().size(), 1u);
	// The minimum of 8 segments applies here too: 8 rim vertices plus the centre, and 8 triangles
	// of 3 indices.
	EXPECT_EQ(sink.Shapes()[0].vertexCount, 9u);
	EXPECT_EQ(sink.Shapes()[0].indexCount, 24u);
	EXPECT_EQ(sink.Shapes()[0].position, (Vector3{0, 1, 0}));
	GizmosUtils::DrawSolidRectangle({0, 0, 0}, {3, 1, 2}, Quaternion::Identity(), buffer);
	ASSERT_EQ(sink.Shapes().size(), 2u);
	EXPECT_EQ(sink.Shapes()[1].vertexCount, 4u);
	EXPECT_EQ(sink.Shapes()[1].scale, (Vector3{3, 1, 2}));
	// Reusing the buffer replaces the circle's 9 vertices with the rectangle's 4 instead of
	// appending. The rectangle's size travels as the shape's scale.
	EXPECT_EQ(buffer.VertexCount(), 4);
	EXPECT_TRUE(sink.Lines().empty());
}

TEST(DebugDrawWithoutSinkTest, DrawingIsDropped)
{
	DebugDraw::SetSink(nullptr);
	const std::array<Vector3, 2> points{Vector3{}, Vector3{1, 0, 0}};
	DebugUtils::DrawPolyline(points, true, {1, 1, 1, 1});
	GizmosUtils::DrawWireCircle({}, 1);
	platform::render::Mesh buffer;
	GizmosUtils::DrawSolidCircle({}, 1, buffer);
	EXPECT_EQ(buffer.VertexCount(), 33); // the buffer is still filled
	EXPECT_EQ(DebugDraw::Sink(), nullptr);
}

} // namespace
