/*
 * Checks the geometry that discs, dashed lines and camera-facing line strips hand to the renderer.
 * Most tests set properties on one shape, call Geometry directly and compare shader properties,
 * matrices or vertices with values worked out by hand. One test steps a whole frame instead, to
 * check where shapes come in the draw order and which material they use.
 */
#include "RenderTestSupport.h"
#include "platform/render/Disc.h"
#include "platform/render/Line.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"

namespace platform::render::testing
{
namespace
{

using math::Vector3;

class ShapeTest : public RenderFixture
{
protected:
	template <typename T>
	T& MakeShape(std::string_view name, Vector3 position)
	{
		core::SceneObject& object = core::SceneObject::Create(name);
		object.GetTransform().SetPosition(position);
		return object.AddComponent<T>();
	}

	// A property that was not set reads as -1, a value that no expected radius or angle has, so a
	// missing property fails the comparison instead of passing as 0.
	static float Value(const RendererGeometry& geometry, std::string_view name)
	{
		return geometry.properties->Float(Shader::PropertyToID(name)).value_or(-1.0f);
	}
};

TEST_F(ShapeTest, DiscRadiiAnglesAndColoursReachTheShader)
{
	// For ring and arc, half the thickness goes to each side of the radius: 2 - 0.5 = 1.5 and 2 +
	// 0.5 = 2.5. Disc and pie start at 0 and end at the radius, whatever the thickness. Disc and
	// ring expect a full turn even though an end angle of 120 degrees is set.
	struct Case
	{
		const char* label;
		DiscType type;
		float inner;
		float outer;
		float angleEnd;
	};
	// Radius 2, thickness 1, angles 30..120 degrees.
	const Case cases[] = {
		{"disc", DiscType::Disc, 0.0f, 2.0f, 2.0f * math::Mathf::PI},
		{"pie", DiscType::Pie, 0.0f, 2.0f, 120.0f * math::Mathf::Deg2Rad},
		{"ring", DiscType::Ring, 1.5f, 2.5f, 2.0f * math::Mathf::PI},
		{"arc", DiscType::Arc, 1.5f, 2.5f, 120.0f * math::Mathf::Deg2Rad},
	};
	Disc& disc = MakeShape<Disc>("Disc", {1, 2, 3});
	disc.SetRadius(2.0f);
	disc.SetThickness(1.0f);
	disc.SetAngleStart(30.0f);
	disc.SetAngleEnd(120.0f);
	disc.SetColorMode(DiscColorMode::Radial);
	disc.SetColorInner(math::Color::Red());
	disc.SetColorOuter(math::Color::Blue());
	for (const Case& c : cases)
	{
		// Only the type changes between cases, so the same stored radius, thickness and angles
		// must give each case's values. For the plain disc the quad is scaled by 4, which takes
		// the corner at 0.5 to 2 from the centre, at (3, 4, 3).
		disc.SetType(c.type);
		const std::optional<RendererGeometry> geometry = disc.Geometry({});
		ASSERT_TRUE(geometry) << c.label;
		EXPECT_FLOAT_EQ(Value(*geometry, "_InnerRadius"), c.inner) << c.label;
		EXPECT_FLOAT_EQ(Value(*geometry, "_OuterRadius"), c.outer) << c.label;
		EXPECT_FLOAT_EQ(Value(*geometry, "_AngleEnd"), c.angleEnd) << c.label;
		// The unit quad is scaled to the outer diameter around the object's position.
		EXPECT_EQ(geometry->matrix.MultiplyPoint3x4({0.5f, 0.5f, 0}), Vector3(1 + c.outer, 2 + c.outer, 3)) << c.label;
		EXPECT_EQ(disc.Bounds().extents, Vector3(c.outer, c.outer, 0)) << c.label;
	}
	const std::optional<RendererGeometry> geometry = disc.Geometry({});
	EXPECT_EQ(geometry->properties->Color(Shader::PropertyToID("_ColorInner")), math::Color::Red());
	// The inner and outer colours set earlier stay red and blue, so reading green for both proves
	// that single mode uses the one colour in their place.
	disc.SetColorMode(DiscColorMode::Single);
	disc.SetColor(math::Color::Green());
	const std::optional<RendererGeometry> single = disc.Geometry({});
	EXPECT_EQ(single->properties->Color(Shader::PropertyToID("_ColorInner")), math::Color::Green());
	EXPECT_EQ(single->properties->Color(Shader::PropertyToID("_ColorOuter")), math::Color::Green());
}

TEST_F(ShapeTest, ShapesDrawAfterOpaqueGeometryWithTheSharedShapesMaterial)
{
	MakeCamera("Camera", {0, 0, -10});
	Disc& disc = MakeShape<Disc>("Ring", {0, 0, 0});
	// The box is created after the ring and must still be drawn before it, so creation order does
	// not decide the result.
	MakeBox("Floor", {0, 0, 5}, MakeMaterial("Zarnok/SimpleLit", "Lit"));
	app.Step();
	EXPECT_EQ(Filter(LastFrame(), "DrawMesh"), (std::vector<std::string>{"DrawMesh Floor Lit submesh 0 pass 0",
	                                                                     "DrawMesh Quad Shapes submesh 0 pass 0"}));
	EXPECT_EQ(disc.SharedMaterial(), ShapeRenderer::DefaultMaterial());
}

TEST_F(ShapeTest, DashedLinePiecesFollowSizeSpacingAndOffset)
{
	// An empty spacing means a gap as long as the dash. The offset counts in periods of dash plus
	// gap and shifts the pattern towards the start: with dash 1 and gap 1, an offset of 0.25 moves
	// it by 0.5, so the dash 0..1 is cut to 0..0.5 and 2..3 becomes 1.5..2.5. Whole periods drop
	// out, so 1.5 equals 0.5. With a gap of 1.5 the third dash would begin at 5, the very end, and
	// is left out.
	struct Case
	{
		const char* label;
		bool dashed;
		float size;
		std::optional<float> spacing;
		float offset;
		std::vector<std::pair<float, float>> pieces;
	};
	// The line is 5 long.
	const Case cases[] = {
		{"solid", false, 1, {}, 0, {{0, 5}}},
		{"even dashes", true, 1, {}, 0, {{0, 1}, {2, 3}, {4, 5}}},
		{"wide gaps", true, 1, 1.5f, 0, {{0, 1}, {2.5f, 3.5f}}},
		{"half period offset", true, 1, {}, 0.5f, {{1, 2}, {3, 4}}},
		{"quarter offset cuts the first dash", true, 1, {}, 0.25f, {{0, 0.5f}, {1.5f, 2.5f}, {3.5f, 4.5f}}},
		{"offset wraps", true, 1, {}, 1.5f, {{1, 2}, {3, 4}}},
		{"dash size 0 is solid", true, 0, {}, 0, {{0, 5}}},
	};
	Line& line = MakeShape<Line>("Line", {0, 0, 0});
	line.SetStartPoint({0, 0, 0});
	// A 3-4-5 triangle gives a length of exactly 5 on a slanted line, so the pieces must be
	// measured along the line and not along one axis.
	line.SetEndPoint({3, 4, 0});
	for (const Case& c : cases)
	{
		line.SetDashed(c.dashed);
		line.SetDashSize(c.size);
		line.SetDashSpacing(c.spacing.value_or(c.size));
		line.SetDashOffset(c.offset);
		const auto pieces = line.Pieces();
		// Stops the test on a wrong count, since the loop below indexes both lists with the same
		// i.
		ASSERT_EQ(pieces.size(), c.pieces.size()) << c.label;
		for (std::size_t i = 0; i < pieces.size(); ++i)
		{
			EXPECT_NEAR(pieces[i].first, c.pieces[i].first, 1e-5f) << c.label << " piece " << i;
			EXPECT_NEAR(pieces[i].second, c.pieces[i].second, 1e-5f) << c.label << " piece " << i;
		}
		const std::optional<RendererGeometry> geometry = line.Geometry({});
		ASSERT_TRUE(geometry);
		// Each piece is a quad of its own with four vertices, so three dashes give 12.
		EXPECT_EQ(geometry->mesh->VertexCount(), static_cast<int>(4 * c.pieces.size())) << c.label;
	}
	// A period of 0.0002 over a length of 5 would need 25000 dashes, so this runs into the cap on
	// the number of pieces.
	line.SetDashSize(0.0001f);
	line.SetDashSpacing(0.0001f);
	EXPECT_EQ(line.Pieces().size(), static_cast<std::size_t>(Line::MaxDashes));
	EXPECT_NEAR(line.Pieces().back().second, 5.0f, 1e-4f) << "past the limit the rest is drawn solid";
}

TEST_F(ShapeTest, LineThicknessSpansAcrossTheSegment)
{
	Line& line = MakeShape<Line>("Line", {0, 0, 0});
	line.SetStartPoint({0, 0, 0});
	line.SetEndPoint({2, 0, 0});
	line.SetThickness(0.5f);
	line.SetColor(math::Color::Red());
	const std::optional<RendererGeometry> geometry = line.Geometry({});
	ASSERT_TRUE(geometry);
	const auto vertices = geometry->mesh->Vertices();
	ASSERT_EQ(vertices.size(), 4u);
	for (const Vector3& vertex : vertices)
	{
		// The line runs along x, so its thickness of 0.5 lies half on each side in y.
		EXPECT_NEAR(std::abs(vertex.y), 0.25f, 1e-6f);
	}
	EXPECT_EQ(geometry->mesh->Colors()[0], math::Color32(255, 0, 0, 255));
}

TEST_F(ShapeTest, LineRendererBuildsAStripFacingTheViewerWithWidthAndGradient)
{
	LineRenderer& line = MakeShape<LineRenderer>("Trail", {0, 0, 0});
	line.SetSharedMaterial(MakeMaterial("Zarnok/Transparent", "Line"));
	const std::vector<Vector3> points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
	line.SetPositions(points);
	line.SetStartWidth(2.0f);
	line.SetEndWidth(0.0f);
	line.SetColors(math::Color::White(), math::Color(0, 0, 0, 0));
	// Seen from above: the strip widens along the ground plane (x and z).
	const std::optional<RendererGeometry> geometry = line.Geometry({{0, 10, 0}, Vector3::Down()});
	ASSERT_TRUE(geometry);
	const auto vertices = geometry->mesh->Vertices();
	ASSERT_EQ(vertices.size(), 6u);
	// Each of the three points gives two vertices, and each of the two segments gives two
	// triangles: 2 * 2 * 3 = 12 indices.
	EXPECT_EQ(geometry->mesh->IndexCount(), 12);
	EXPECT_NEAR(Vector3::Distance(vertices[0], vertices[1]), 2.0f, 1e-5f) << "start width";
	EXPECT_NEAR(Vector3::Distance(vertices[2], vertices[3]), 1.0f, 1e-5f) << "half way along the length";
	EXPECT_NEAR(Vector3::Distance(vertices[4], vertices[5]), 0.0f, 1e-5f) << "end width";
	for (const Vector3& vertex : vertices)
	{
		EXPECT_NEAR(vertex.y, 0.0f, 1e-6f);
	}
	EXPECT_EQ(geometry->mesh->Colors()[0].a, 255);
	// The corner lies 4 along a path of 8, so alpha is half of 255, or 127.5, rounded up to 128.
	EXPECT_EQ(geometry->mesh->Colors()[2].a, 128);
	EXPECT_EQ(geometry->mesh->Colors()[4].a, 0);
	// The largest point is (4, 0, 4); the bounds reach 1 further on each axis, which is half the
	// start width of 2.
	EXPECT_EQ(line.Bounds().Max(), Vector3(5, 1, 5));

	line.SetPositionCount(1);
	EXPECT_FALSE(line.Geometry({}));
}

} // namespace
} // namespace platform::render::testing
