/*
 * Draws debug shapes into a recording sink and checks what arrived there. The fixture installs its
 * sink in DebugDraw, which is static state shared by the tests, and places the drawer at {1, 0,
 * 1}. Its Draw helper empties the sink, sets shape and style and draws once, so the counts belong
 * to a single call. Lines and bodies are recorded in separate lists. The arrow demo is drawn
 * directly, so its records add up until Clear.
 */
#include "libs/utils/scene/GizmosDrawer.h"

#include "libs/utils/scene/DebugDrawSink.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using OlvernLib::Tools::ArrowGizmosDemo;
using OlvernLib::Tools::GizmosDrawer;
using OlvernLib::Tools::GizmosDrawerShapes;
using OlvernLib::Tools::GizmosDrawerStyles;
using OlvernLib::Utilities::DebugDraw;
using OlvernLib::Utilities::RecordingDebugDrawSink;
using platform::core::SceneObject;
using platform::math::Vector3;
using ShapeKind = RecordingDebugDrawSink::ShapeKind;

class GizmosDrawerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		DebugDraw::SetSink(&sink);
		SceneObject& object = SceneObject::Create("Gizmo");
		object.GetTransform().SetPosition({1, 0, 1});
		drawer = &object.AddComponent<GizmosDrawer>();
	}
	void TearDown() override
	{
		// DebugDraw was given a pointer to the fixture's sink, so it must be detached before the
		// sink is destroyed. The gizmo colour is reset too, so one test cannot tint the next.
		DebugDraw::SetSink(nullptr);
		DebugDraw::SetGizmoColor({1, 1, 1, 1});
	}

	std::size_t Draw(GizmosDrawerShapes shape, GizmosDrawerStyles style)
	{
		sink.Clear();
		drawer->shape = shape;
		drawer->style = style;
		drawer->Draw();
		return sink.Lines().size();
	}

	platform::core::HeadlessApp app;
	RecordingDebugDrawSink sink;
	GizmosDrawer* drawer = nullptr;
};

TEST_F(GizmosDrawerTest, LineCountsPerShape)
{
	// An inner radius of 0 leaves out the inner ring; raising it doubles the wired circle from 32
	// lines to 64.
	drawer->radiusInner = 0.0f;
	EXPECT_EQ(Draw(GizmosDrawerShapes::Circle, GizmosDrawerStyles::Wired), 32u);
	EXPECT_EQ(Draw(GizmosDrawerShapes::Sector, GizmosDrawerStyles::Solid), 10u);
	drawer->radiusInner = 0.2f;
	EXPECT_EQ(Draw(GizmosDrawerShapes::Circle, GizmosDrawerStyles::Wired), 64u);
	EXPECT_EQ(Draw(GizmosDrawerShapes::Sector, GizmosDrawerStyles::Wired), 34u);
	EXPECT_EQ(Draw(GizmosDrawerShapes::Cross, GizmosDrawerStyles::Solid), 3u);
	EXPECT_EQ(Draw(GizmosDrawerShapes::Rectangle, GizmosDrawerStyles::Wired), 4u);
	drawer->drawForward = true;
	// The forward marker adds three lines to the cross's three.
	EXPECT_EQ(Draw(GizmosDrawerShapes::Cross, GizmosDrawerStyles::Wired), 6u);
	EXPECT_EQ(sink.Lines()[0].from, (Vector3{1, 0, 1}));
	EXPECT_EQ(sink.Lines()[0].color, drawer->color);
}

TEST_F(GizmosDrawerTest, SolidShapesGoToTheSink)
{
	drawer->positionOffset = {0, 2, 0};
	// A cube records no lines, just one box at {1, 0, 1} plus the offset {0, 2, 0}.
	EXPECT_EQ(Draw(GizmosDrawerShapes::Cube, GizmosDrawerStyles::Wired), 0u);
	ASSERT_EQ(sink.Shapes().size(), 1u);
	EXPECT_EQ(sink.Shapes()[0].kind, ShapeKind::Box);
	EXPECT_TRUE(sink.Shapes()[0].wire);
	EXPECT_EQ(sink.Shapes()[0].position, (Vector3{1, 2, 1}));
	Draw(GizmosDrawerShapes::Sphere, GizmosDrawerStyles::Solid);
	ASSERT_EQ(sink.Shapes().size(), 1u);
	EXPECT_EQ(sink.Shapes()[0].kind, ShapeKind::Sphere);
	EXPECT_EQ(sink.Shapes()[0].radius, 1.0f);
	Draw(GizmosDrawerShapes::Circle, GizmosDrawerStyles::Solid);
	ASSERT_EQ(sink.Shapes().size(), 1u);
	// One vertex more than the 32 segments of the wired ring.
	EXPECT_EQ(sink.Shapes()[0].vertexCount, 33u);
	auto custom = std::make_shared<platform::render::Mesh>();
	// A null entry in the mesh list is skipped, so two entries give one recorded shape.
	drawer->meshes = {nullptr, custom};
	Draw(GizmosDrawerShapes::Custom, GizmosDrawerStyles::Solid);
	ASSERT_EQ(sink.Shapes().size(), 1u);
	EXPECT_EQ(sink.Shapes()[0].kind, ShapeKind::Mesh);
	EXPECT_FALSE(sink.Shapes()[0].wire);
}

TEST_F(GizmosDrawerTest, EditorFlagsFollowTheShape)
{
	struct Flags
	{
		GizmosDrawerShapes shape;
		bool radius, radiusInner, span, sizes, style, mesh;
	};
	// The mesh column also serves the Euler offset editor, which is shown for the custom shape
	// alone.
	const Flags cases[] = {
		{GizmosDrawerShapes::Custom, false, false, false, true, true, true},
		{GizmosDrawerShapes::Cube, false, false, false, true, true, false},
		{GizmosDrawerShapes::Sphere, true, false, false, false, true, false},
		{GizmosDrawerShapes::Circle, true, true, false, false, true, false},
		{GizmosDrawerShapes::Sector, true, true, true, false, false, false},
		{GizmosDrawerShapes::Cross, false, false, false, true, false, false},
		{GizmosDrawerShapes::Rectangle, false, false, false, true, true, false},
	};
	for (const Flags& c : cases)
	{
		drawer->shape = c.shape;
		SCOPED_TRACE(static_cast<int>(c.shape));
		EXPECT_EQ(drawer->ShowRadiusEditor(), c.radius);
		EXPECT_EQ(drawer->ShowRadiusInnerEditor(), c.radiusInner);
		EXPECT_EQ(drawer->ShowSpanEditor(), c.span);
		EXPECT_EQ(drawer->ShowSizesEditor(), c.sizes);
		EXPECT_EQ(drawer->ShowStyleEditor(), c.style);
		EXPECT_EQ(drawer->ShowMeshEditor(), c.mesh);
		EXPECT_EQ(drawer->ShowEulerOffsetEditor(), c.mesh);
	}
}

TEST_F(GizmosDrawerTest, ArrowDemoNeedsBothEnds)
{
	ArrowGizmosDemo& demo = SceneObject::Create("Demo").AddComponent<ArrowGizmosDemo>();
	platform::core::Transform& start = SceneObject::Create("Start").GetTransform();
	platform::core::Transform& end = SceneObject::Create("End").GetTransform();
	end.SetPosition({0, 0, 4});
	demo.startPoint = &start;
	demo.Draw();
	// One end is not enough: without endPoint nothing is drawn.
	EXPECT_TRUE(sink.Lines().empty());
	demo.endPoint = &end;
	demo.Draw();
	ASSERT_EQ(sink.Lines().size(), 3u);
	// One line of the arrow stops at 3.7, 0.3 short of the end at z = 4.
	EXPECT_NEAR(sink.Lines()[1].to.z, 3.7f, 1e-5f);
	EXPECT_EQ(sink.Lines()[1].color, demo.color);
	// The demo bypasses the fixture's Draw, so without this the three earlier lines would be added
	// to the arc's ten.
	sink.Clear();
	platform::core::Transform& arc = SceneObject::Create("Arc").GetTransform();
	arc.SetPosition({2, 0, 2});
	demo.arcPoint = &arc;
	demo.Draw();
	EXPECT_EQ(sink.Lines().size(), 10u);
}

} // namespace
