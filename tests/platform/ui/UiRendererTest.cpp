/*
 * Checks the draw commands UiRenderer hands to the render system: how quads are batched, which
 * textures and UVs they use, and where their vertices lie. Each test builds graphics, steps a
 * frame and reads back the recorded commands through Draws(). A null backend stands in for the
 * graphics device, so meshes and materials are inspected as data and nothing is rasterised.
 * Neighbouring quads with the same texture share a draw, so the expected number of draws depends
 * on the order of the children as well as on their textures.
 */
#include "platform/ui/UiRenderer.h"

#include "UiTestSupport.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteDatabase.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <variant>

namespace platform::ui
{
namespace
{

using testing::UiFixture;

class UiRendererFixture : public UiFixture
{
protected:
	// Keeps just the mesh draws, in submission order. The pointers refer to commands held by the
	// render system, so call this again after each step rather than keeping an old result.
	std::vector<const render::DrawMeshCommand*> Draws() const
	{
		std::vector<const render::DrawMeshCommand*> draws;
		for (const render::RenderCommand& command : renderSystem.LastFrameCommands())
		{
			if (const auto* draw = std::get_if<render::DrawMeshCommand>(&command))
			{
				draws.push_back(draw);
			}
		}
		return draws;
	}

	// Declared before uiRenderer, so it is built first and destroyed last.
	render::RenderSystem renderSystem{std::make_unique<render::NullRenderBackend>()};
	UiRenderer uiRenderer;
};

/// The UV bounds of the vertices one draw's triangles use.
math::Rect UvBounds(const render::DrawMeshCommand& draw)
{
	// The draws of a frame share one vertex buffer, so the bounds must follow this submesh's
	// indices; running over all vertices would mix in other quads.
	const std::span<const math::Vector2> uv = draw.mesh->Uv();
	// Starts inside out, so the first vertex replaces all four values.
	float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
	for (const std::uint32_t index : draw.mesh->GetTriangles(draw.subMesh))
	{
		u0 = std::min(u0, uv[index].x);
		v0 = std::min(v0, uv[index].y);
		u1 = std::max(u1, uv[index].x);
		v1 = std::max(v1, uv[index].y);
	}
	return {u0, v0, u1 - u0, v1 - v0};
}

TEST_F(UiRendererFixture, DrawsOneMeshWithADrawPerTextureRun)
{
	auto icons = std::make_shared<Sprite>();
	icons->TextureName = "Sprites/Icons";
	// The two icons sit next to each other between untextured images, giving the runs plain,
	// icons, plain.
	for (const char* name : {"Plain", "IconA", "IconB", "Tail"})
	{
		RectTransform& rect = Child(root, name, {100, 100});
		Image& image = rect.Object().AddComponent<Image>();
		if (std::string(name).starts_with("Icon"))
		{
			image.SetSprite(icons);
		}
	}
	app.Step();
	EXPECT_EQ(uiRenderer.LastQuadCount(), 4);
	const std::vector<const render::DrawMeshCommand*> draws = Draws();
	ASSERT_EQ(draws.size(), 3u); // plain, the two icons together, plain again
	// Four quads of four vertices in a single mesh; each draw picks its part through its submesh
	// index.
	EXPECT_EQ(draws[0]->mesh->VertexCount(), 16);
	EXPECT_EQ(draws[1]->subMesh, 1);
	EXPECT_EQ(draws[1]->material->Name(), "UI Sprites/Icons");
	// The plain runs are apart yet use the same material object, so materials are kept per texture
	// and not made per draw.
	EXPECT_EQ(draws[0]->material, draws[2]->material);
	EXPECT_EQ(&draws[0]->material->GetShader(), render::Shader::Find("UI/Default"));
	EXPECT_EQ(draws[1]->material->GetTexture("_MainTex"), nullptr); // never registered: colour only
}

TEST_F(UiRendererFixture, SamplesSpritesInlineSpritesAndGlyphsFromTheirTextures)
{
	auto sheet = std::make_shared<render::Texture2D>(64, 32);
	uiRenderer.SetTexture("Sprites/Sheet", sheet);
	auto gem = std::make_shared<Sprite>();
	gem->Name = "gem";
	gem->TextureName = "Sprites/Sheet";
	// The right half of the 64 x 32 sheet: u from 32 / 64 = 0.5 to 1, v from 0 to 1.
	gem->PixelRect = {32, 0, 32, 32};
	SpriteDatabase sprites;
	sprites.AddSprite(gem);
	// The text names its sprite by "gem", and this database is where the renderer finds the sprite
	// behind that name.
	uiRenderer.SetSpriteDatabase(&sprites);

	Image& bar = Child(root, "Bar", {100, 100}).Object().AddComponent<Image>();
	bar.SetSprite(gem);
	bar.SetType(Image::Type::Filled);
	bar.SetFillMethod(Image::FillMethod::Horizontal);
	// Half of the gem's u range, 0.5 * 0.5 = 0.25, so the bar samples u from 0.5 to 0.75.
	bar.SetFillAmount(0.5f);
	auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
	ASSERT_NE(font, nullptr);
	Text& text = Child(root, "Label", {600, 100}).Object().AddComponent<Text>();
	text.SetFont(font);
	text.SetFontSize(40);
	text.SetText("H<sprite name=gem>");
	app.Step();

	const std::vector<const render::DrawMeshCommand*> draws = Draws();
	// The bar and the inline gem use the same sheet, but the glyph lies between them. Joining them
	// would change the drawing order, so they stay two draws with one material.
	ASSERT_EQ(draws.size(), 3u); // bar, glyph, inline gem
	EXPECT_EQ(draws[0]->material->GetTexture("_MainTex"), sheet);
	EXPECT_EQ(draws[0]->material, draws[2]->material);
	const math::Rect barUv = UvBounds(*draws[0]);
	EXPECT_FLOAT_EQ(barUv.x, 0.5f); // the right half of the sheet, the left half of the gem
	EXPECT_FLOAT_EQ(barUv.width, 0.25f);
	EXPECT_FLOAT_EQ(barUv.height, 1.0f);
	const math::Rect gemUv = UvBounds(*draws[2]);
	EXPECT_FLOAT_EQ(gemUv.x, 0.5f);
	EXPECT_FLOAT_EQ(gemUv.width, 0.5f);

	// The glyph's UVs find its ink in the uploaded atlas (white, coverage as alpha, rows from the bottom).
	const auto atlas = std::dynamic_pointer_cast<const render::Texture2D>(draws[1]->material->GetTexture("_MainTex"));
	ASSERT_NE(atlas, nullptr);
	EXPECT_EQ(atlas->Width(), font->Atlas().Size());
	const math::Rect glyphUv = UvBounds(*draws[1]);
	int inked = 0;
	// Scaling by 1024 turns UVs into texels, which holds for an atlas of 1024 texels a side.
	for (int y = static_cast<int>(glyphUv.y * 1024); y < static_cast<int>(glyphUv.YMax() * 1024); ++y)
	{
		for (int x = static_cast<int>(glyphUv.x * 1024); x < static_cast<int>(glyphUv.XMax() * 1024); ++x)
		{
			const math::Color32 pixel = atlas->GetPixel(x, y);
			// The comparison yields 0 or 1, so the sum counts texels that are nearly opaque and
			// full in red.
			inked += pixel.a > 200 && pixel.r == 255;
		}
	}
	EXPECT_GT(inked, 50);

	// A grown atlas is uploaded again into the same texture.
	const std::uint64_t version = atlas->Version();
	// "q" is not in the atlas yet, so drawing it adds a glyph. The version was read before this,
	// and a rise shows that the pixels were written again.
	text.SetText("Hq<sprite name=gem>");
	app.Step();
	EXPECT_EQ(Draws()[1]->material->GetTexture("_MainTex"), atlas);
	EXPECT_GT(atlas->Version(), version);
}

TEST_F(UiRendererFixture, LoadsPngTexturesAndRejectsOtherBytes)
{
	render::Texture2D source(4, 2);
	// One marked texel in the corner of a 4 x 2 image: a flip or a mix-up of rows and columns
	// while decoding would move it away from 3, 1.
	source.SetPixel(3, 1, {10, 20, 30, 255});
	EXPECT_TRUE(uiRenderer.LoadTexture("Good", source.EncodeToPNG()));
	const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
	// Failure is reported by the return value, and the name stays without a texture.
	EXPECT_FALSE(uiRenderer.LoadTexture("Bad", junk));
	for (const char* name : {"Good", "Bad"})
	{
		// "Bad" is still drawn, as the second draw with a null texture: a missing texture does not
		// remove the quad.
		RawImage& raw = Child(root, name, {10, 10}).Object().AddComponent<RawImage>();
		raw.SetTextureName(name);
	}
	app.Step();
	const std::vector<const render::DrawMeshCommand*> draws = Draws();
	ASSERT_EQ(draws.size(), 2u);
	const auto good = std::dynamic_pointer_cast<const render::Texture2D>(draws[0]->material->GetTexture("_MainTex"));
	ASSERT_NE(good, nullptr);
	EXPECT_EQ(good->GetPixel(3, 1), (math::Color32{10, 20, 30, 255}));
	EXPECT_EQ(draws[1]->material->GetTexture("_MainTex"), nullptr);
}

TEST_F(UiRendererFixture, AnImageOfATurnedRectIsDrawnOnTheRectsTurnedCorners)
{
	// A 200 x 20 bar under a pivot turned a quarter counter-clockwise: it stands upright, 20 wide and 200 high, on the
	// turned corners of its rect; the corners' order keeps the texture on them.
	RectTransform& pivot = Child(root, "Pivot", {0, 0});
	RectTransform& bar = Child(pivot, "Bar", {200, 20});
	bar.Object().AddComponent<Image>();
	// Bounds are those of the turned bar. At 45 degrees each side is (200 + 20) * 0.7071 = 155.6,
	// so the left edge is 960 - 77.8 = 882.2 and the bottom 540 - 77.8 = 462.2.
	const struct
	{
		float degrees;
		math::Rect bounds;
	} cases[] = {{0.0f, {860, 530, 200, 20}}, {90.0f, {950, 440, 20, 200}}, {45.0f, {882.2f, 462.2f, 155.6f, 155.6f}}};
	for (const auto& c : cases)
	{
		pivot.SetLocalEulerAngles({0.0f, 0.0f, c.degrees});
		app.Step();
		const std::vector<const render::DrawMeshCommand*> draws = Draws();
		ASSERT_EQ(draws.size(), 1u);
		const std::span<const math::Vector3> vertices = draws[0]->mesh->Vertices();
		ASSERT_EQ(vertices.size(), 4u);
		float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
		for (const math::Vector3& vertex : vertices)
		{
			x0 = std::min(x0, vertex.x);
			y0 = std::min(y0, vertex.y);
			x1 = std::max(x1, vertex.x);
			y1 = std::max(y1, vertex.y);
		}
		// The tolerance is wider than elsewhere because the 45 degree bounds are rounded to one
		// decimal.
		EXPECT_NEAR(x0, c.bounds.x, 0.1f) << c.degrees;
		EXPECT_NEAR(y0, c.bounds.y, 0.1f) << c.degrees;
		EXPECT_NEAR(x1 - x0, c.bounds.width, 0.1f) << c.degrees;
		EXPECT_NEAR(y1 - y0, c.bounds.height, 0.1f) << c.degrees;
		// The texture's left edge (u = 0) lies on the rect's turned left edge.
		const std::array<math::Vector3, 4> corners = bar.GetWorldCorners();
		const std::span<const math::Vector2> uv = draws[0]->mesh->Uv();
		for (std::size_t index = 0; index < vertices.size(); ++index)
		{
			if (uv[index].x == 0.0f)
			{
				const float toLower = (vertices[index] - corners[0]).Magnitude();
				const float toUpper = (vertices[index] - corners[1]).Magnitude();
				EXPECT_LT(std::min(toLower, toUpper), 0.1f) << c.degrees;
			}
		}
	}
}

TEST_F(UiRendererFixture, RadialFillsBecomeFansInsideTheirRect)
{
	// From the bottom, clockwise: one triangle per corner passed plus one.
	const struct
	{
		float amount;
		std::size_t triangles;
	} cases[] = {{0.1f, 1}, {0.25f, 2}, {0.6f, 3}, {0.99f, 5}, {1.0f, 2}};
	Image& dial = Child(root, "Dial", {200, 100}).Object().AddComponent<Image>();
	dial.SetType(Image::Type::Filled);
	for (const auto& c : cases)
	{
		dial.SetFillAmount(c.amount);
		app.Step();
		const std::vector<const render::DrawMeshCommand*> draws = Draws();
		ASSERT_EQ(draws.size(), 1u);
		const std::span<const std::uint32_t> triangles = draws[0]->mesh->GetTriangles(0);
		EXPECT_EQ(triangles.size(), c.triangles * 3) << c.amount;
		const std::span<const math::Vector3> vertices = draws[0]->mesh->Vertices();
		// Follows the indices, so the check covers the points that are really drawn.
		for (const std::uint32_t index : triangles)
		{
			EXPECT_GE(vertices[index].x, 860.0f - 1e-3f) << c.amount; // the rect is 860..1060 x 490..590
			EXPECT_LE(vertices[index].x, 1060.0f + 1e-3f) << c.amount;
			EXPECT_GE(vertices[index].y, 490.0f - 1e-3f) << c.amount;
			EXPECT_LE(vertices[index].y, 590.0f + 1e-3f) << c.amount;
		}
	}
	// A quarter covers the lower left: no vertex right of the centre or above it.
	dial.SetFillAmount(0.25f);
	app.Step();
	for (const std::uint32_t index : Draws()[0]->mesh->GetTriangles(0))
	{
		EXPECT_LE(Draws()[0]->mesh->Vertices()[index].x, 960.0f + 1e-3f);
		EXPECT_LE(Draws()[0]->mesh->Vertices()[index].y, 540.0f + 1e-3f);
	}
}

TEST_F(UiRendererFixture, RadialFillsStartAtTheirOriginAndRunTheirWay)
{
	// The rect is 860..1060 x 490..590; each case names the region the fill must stay in.
	const struct
	{
		Image::FillMethod method;
		int origin;
		bool clockwise;
		float amount;
		math::Rect region;
		float area;
		const char* label;
	} cases[] = {
		{Image::FillMethod::Radial360,
	     2,
	     true,
	     0.25f,
	     {960, 540, 100, 50},
	     5000,
	     "from the top, clockwise: upper right"},
		{Image::FillMethod::Radial360,
	     0,
	     false,
	     0.25f,
	     {960, 490, 100, 50},
	     5000,
	     "from the bottom, counter: lower right"},
		{Image::FillMethod::Radial180, 0, true, 0.5f, {860, 490, 100, 100}, 10000, "half from the bottom: left half"},
		{Image::FillMethod::Radial180, 1, false, 0.5f, {860, 490, 200, 50}, 10000, "from the left, counter: low half"},
		// From the lower left corner clockwise, a quarter of its 90 degrees: the sliver along the left edge.
		{Image::FillMethod::Radial90, 0, true, 0.25f, {860, 490, 83, 100}, 4142.1f, "a corner's first eighth"},
	};
	Image& dial = Child(root, "Dial", {200, 100}).Object().AddComponent<Image>();
	dial.SetType(Image::Type::Filled);
	for (const auto& c : cases)
	{
		// The dial is reused, so every case sets all four properties and inherits nothing from the
		// one before.
		dial.SetFillMethod(c.method);
		dial.SetFillOrigin(c.origin);
		dial.SetFillClockwise(c.clockwise);
		dial.SetFillAmount(c.amount);
		app.Step();
		const std::vector<const render::DrawMeshCommand*> draws = Draws();
		ASSERT_EQ(draws.size(), 1u);
		const std::span<const std::uint32_t> triangles = draws[0]->mesh->GetTriangles(0);
		// Without triangles the loop below would check no vertex at all.
		ASSERT_FALSE(triangles.empty()) << c.label;
		float area = 0.0f;
		for (std::size_t t = 0; t < triangles.size(); t += 3)
		{
			const math::Vector3 a = draws[0]->mesh->Vertices()[triangles[t]];
			const math::Vector3 b = draws[0]->mesh->Vertices()[triangles[t + 1]];
			const math::Vector3 d = draws[0]->mesh->Vertices()[triangles[t + 2]];
			// Half the cross product of two edges is the triangle's area. The absolute value makes
			// winding irrelevant, and since overlaps count twice, the sum also catches triangles
			// that cover each other.
			area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
			for (const math::Vector3& v : {a, b, d})
			{
				EXPECT_GE(v.x, c.region.XMin() - 1e-3f) << c.label;
				EXPECT_LE(v.x, c.region.XMax() + 1e-3f) << c.label;
				EXPECT_GE(v.y, c.region.YMin() - 1e-3f) << c.label;
				EXPECT_LE(v.y, c.region.YMax() + 1e-3f) << c.label;
			}
		}
		EXPECT_NEAR(area, c.area, 1.0f) << c.label << ": the covered share of the rect";
	}
}

} // namespace
} // namespace platform::ui
