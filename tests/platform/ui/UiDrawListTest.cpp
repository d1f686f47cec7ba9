/*
 * Checks the quads BuildUiDrawList makes from live canvases: their order, screen rects, UVs,
 * colours and fill data. Each test puts graphics under the fixture's canvas, runs a frame with
 * app.Step() and compares the list with values worked out by hand. Sizes are set in canvas units
 * while expected rects are in screen pixels, so on a 960x540 screen the 1920x1080 canvas halves
 * every number. Quads are read by index, so each test asserts the count first to avoid reading
 * past the end.
 */
#include "platform/ui/UiDrawList.h"

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace platform::ui
{
namespace
{

using math::Rect;
using testing::UiFixture;

class DrawListFixture : public UiFixture
{
protected:
	// Anchors and pivot all go to the parent's lower left corner, so "at" is the offset of the
	// image's lower left corner from the parent's. With the centred defaults of Child the expected
	// rects would depend on both sizes.
	Image& ImageAt(RectTransform& parent, const char* name, math::Vector2 at, math::Vector2 size)
	{
		RectTransform& rect = Child(parent, name, size);
		rect.SetAnchorMin({0, 0});
		rect.SetAnchorMax({0, 0});
		rect.SetPivot({0, 0});
		rect.SetAnchoredPosition(at);
		return rect.Object().AddComponent<Image>();
	}
};

void ExpectRect(const Rect& actual, const Rect& expected)
{
	EXPECT_NEAR(actual.x, expected.x, 1e-3f);
	EXPECT_NEAR(actual.y, expected.y, 1e-3f);
	EXPECT_NEAR(actual.width, expected.width, 1e-3f);
	EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(DrawListFixture, QuadsInDrawOrderWithFillsAlphaAndMasks)
{
	// The canvas was made for 1920x1080, so the new size takes effect on the coming step; the
	// fixture's DefaultScreen puts it back before the next test.
	core::Application::Current().SetScreenSize(960, 540);
	Image& panel = ImageAt(root, "Panel", {100, 100}, {400, 200});
	panel.SetColor({1, 0, 0, 0.8f});
	// Group alpha multiplies the colour's own: 0.8 * 0.5 = 0.4 for the panel. The bar is a child
	// with its colour left alone, so it gets 0.5.
	panel.Object().AddComponent<CanvasGroup>().SetAlpha(0.5f);
	Image& bar = ImageAt(*RectOf(panel.Object()), "Bar", {0, 0}, {200, 20});
	bar.SetType(Image::Type::Filled);
	bar.SetFillMethod(Image::FillMethod::Horizontal);
	// A quarter of 200 units is 50, or 25 pixels, and the UV width is cut to 0.25 as well, so the
	// texture is cropped and not squeezed.
	bar.SetFillAmount(0.25f);
	Image& dial = ImageAt(root, "Dial", {600, 100}, {100, 100});
	dial.SetType(Image::Type::Filled);
	dial.SetFillAmount(0.6f);
	ImageAt(root, "Hidden", {0, 0}, {10, 10}).Object().AddComponent<CanvasGroup>().SetAlpha(0.0f);
	Child(root, "Hitbox", {10, 10}).Object().AddComponent<RaycastOnlyGraphic>();
	// The offset counts from the panel, so this starts at x = 1100 while the panel ends at 500.
	ImageAt(*RectOf(panel.Object()), "Clipped", {1000, 0}, {10, 10}); // outside the panel's mask
	panel.Object().AddComponent<RectMask2D>();
	app.Step(); // scale 0.5: canvas units are two pixels each

	const std::vector<UiQuad> quads = BuildUiDrawList();
	ASSERT_EQ(quads.size(), 3u); // panel, bar, dial: nothing transparent, clipped or raycast-only
	ExpectRect(quads[0].Screen, {50, 50, 200, 100});
	EXPECT_FLOAT_EQ(quads[0].Color.a, 0.4f);
	ExpectRect(quads[1].Screen, {50, 50, 25, 10});
	ExpectRect(quads[1].Uv, {0, 0, 0.25f, 1});
	EXPECT_FLOAT_EQ(quads[1].Color.a, 0.5f);
	// A radial fill leaves the quad at its full rect, and the share travels in RadialFill. The
	// bar's horizontal fill shortens the quad itself.
	ExpectRect(quads[2].Screen, {300, 50, 50, 50});
	EXPECT_FLOAT_EQ(quads[2].RadialFill, 0.6f);
}

TEST_F(DrawListFixture, SlicedSpritesKeepTheirCornersAndStretchTheMiddle)
{
	core::Application::Current().SetScreenSize(960, 540); // two canvas units per pixel
	auto frame = std::make_shared<Sprite>();
	frame->TextureName = "Sprites/Frame";
	frame->PixelRect = {40, 0, 30, 30};
	// Ten units of border on each side of a 30 unit sprite leave a 10 unit middle, so every cell
	// spans a third of the UVs.
	frame->Border = {10, 10, 10, 10};
	const struct
	{
		math::Vector2 size;
		std::vector<float> columns; // cell edges in pixels from the rect's left, for the bottom row
		const char* label;
	} cases[] = {
		{{200, 100}, {0, 5, 95, 100}, "roomy: 5 pixel corners"},
		{{10, 10}, {0, 2.5f, 5}, "too small: corners shrink, the middle vanishes"},
	};
	for (const auto& c : cases)
	{
		Image& image = ImageAt(root, c.label, {100, 100}, c.size);
		image.SetSprite(frame);
		image.SetType(Image::Type::Sliced);
		app.Step();
		const std::vector<UiQuad> quads = BuildUiDrawList();
		// N edges bound N - 1 cells, and both cases have as many rows as columns: 3 x 3 = 9 quads
		// for the roomy rect, 2 x 2 = 4 for the small one.
		const std::size_t perRow = c.columns.size() - 1;
		ASSERT_EQ(quads.size(), perRow * perRow) << c.label;
		for (std::size_t i = 0; i < perRow; ++i)
		{
			// The rect starts at 100 units, hence the 50 pixels taken off. The first perRow quads
			// are the bottom row, as cells run left to right and then upwards.
			EXPECT_NEAR(quads[i].Screen.x - 50.0f, c.columns[i], 1e-3f) << c.label;
			EXPECT_NEAR(quads[i].Screen.XMax() - 50.0f, c.columns[i + 1], 1e-3f) << c.label;
			EXPECT_EQ(quads[i].Texture, "Sprites/Frame");
			ExpectRect(quads[i].SpriteRect, frame->PixelRect);
		}
		ExpectRect(quads[0].Uv, {0, 0, 1.0f / 3.0f, 1.0f / 3.0f});
		EXPECT_NEAR(quads.back().Uv.XMax(), 1.0f, 1e-5f);
		EXPECT_NEAR(quads.back().Screen.YMax() - 50.0f, c.size.y * 0.5f, 1e-3f) << c.label;
		// Hidden before the next case, whose count would otherwise include these quads.
		image.Object().SetActive(false);
	}
}

TEST_F(DrawListFixture, TiledSpritesRepeatAtTheirSizeWithTheLastRowAndColumnCut)
{
	core::Application::Current().SetScreenSize(960, 540); // two canvas units per pixel
	auto brick = std::make_shared<Sprite>();
	brick->TextureName = "Sprites/Brick";
	brick->PixelRect = {0, 0, 40, 20};
	Image& wall = ImageAt(root, "Wall", {100, 100}, {100, 50}); // 2.5 x 2.5 bricks
	wall.SetSprite(brick);
	wall.SetType(Image::Type::Tiled);
	app.Step();
	const std::vector<UiQuad> quads = BuildUiDrawList();
	// Two and a half bricks each way need three columns and three rows, the last of each cut in
	// half.
	ASSERT_EQ(quads.size(), 9u);
	ExpectRect(quads[0].Screen, {50, 50, 20, 10});
	ExpectRect(quads[0].Uv, {0, 0, 1, 1});
	// The third column starts at 50 + 2 * 20 = 90 and has 10 of its 20 pixels left, so its UVs
	// stop at 0.5.
	ExpectRect(quads[2].Screen, {90, 50, 10, 10}); // the cut column
	ExpectRect(quads[2].Uv, {0, 0, 0.5f, 1});
	ExpectRect(quads[8].Screen, {90, 70, 10, 5}); // the cut corner
	ExpectRect(quads[8].Uv, {0, 0, 0.5f, 0.5f});
	for (const UiQuad& quad : quads)
	{
		EXPECT_EQ(quad.Texture, "Sprites/Brick");
	}

	// A sprite far smaller than the rect stays within the tile budget: tiles grow instead.
	brick->PixelRect = {0, 0, 0.01f, 0.01f};
	app.Step();
	EXPECT_LE(BuildUiDrawList().size(), 4200u);
}

TEST_F(DrawListFixture, RadialFillsCarryRangeOriginAndDirectionAndSortingLayersOrderCanvases)
{
	Image& dial = ImageAt(root, "Dial", {0, 0}, {100, 100});
	dial.SetType(Image::Type::Filled);
	dial.SetFillMethod(Image::FillMethod::Radial180);
	// 6 is binary 110, and its two low bits make 2, the origin expected below.
	dial.SetFillOrigin(6); // only the two low bits count
	dial.SetFillClockwise(false);
	dial.SetFillAmount(0.5f);
	// The lowest sorting order of the three canvases, yet its quad is expected last: the layer is
	// compared before the order.
	Canvas& particles = CreateCanvas("Particles canvas", -100);
	particles.SetSortingLayerName("Particles");
	Child(*RectOf(particles.Object()), "Spark", {10, 10}).Object().AddComponent<Image>();
	Canvas& high = CreateCanvas("High", 500);
	Child(*RectOf(high.Object()), "Top", {10, 10}).Object().AddComponent<Image>();
	app.Step();
	const std::vector<UiQuad> quads = BuildUiDrawList();
	ASSERT_EQ(quads.size(), 3u);
	EXPECT_EQ(quads[0].RadialRange, 180);
	EXPECT_EQ(quads[0].RadialOrigin, 2);
	EXPECT_FALSE(quads[0].RadialClockwise);
	EXPECT_EQ(quads[1].SortingOrder, 500) << "Default layer first, whatever the sort orders";
	EXPECT_EQ(quads[2].SortingOrder, -100) << "the Particles layer draws above";
}

TEST_F(DrawListFixture, TextGlyphsAndInlineSpritesSitInTheRect)
{
	auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
	ASSERT_NE(font, nullptr);
	RectTransform& rect = Child(root, "Label", {600, 100});
	Text& text = rect.Object().AddComponent<Text>();
	text.SetFont(font);
	text.SetFontSize(30);
	// Three quads come out: H, i and the sprite. The space adds none, and the tags act on the text
	// without being drawn.
	text.SetText("<color=red>Hi</color> <sprite name=soft>");
	app.Step();
	const std::vector<UiQuad> quads = BuildUiDrawList();
	ASSERT_EQ(quads.size(), 3u);
	EXPECT_EQ(quads[0].Texture, "font:DejaVu Sans");
	EXPECT_EQ(quads[0].Color, math::Color::Red());
	EXPECT_EQ(quads[2].Texture, "sprite:soft");
	// A glyph quad points at the font's own atlas, while an inline sprite carries null, which lets
	// a consumer tell the two apart.
	EXPECT_EQ(quads[0].Glyphs, &font->Atlas());
	EXPECT_EQ(quads[2].Glyphs, nullptr);
	const math::Rect pixels = RectTransformUtility::PixelRect(rect);
	for (const UiQuad& quad : quads)
	{
		EXPECT_GE(quad.Screen.x, pixels.x);
		EXPECT_LE(quad.Screen.YMax(), pixels.YMax() + 1e-3f);
		// The text fits on one line, so everything must lie within two line heights of the rect's
		// top.
		EXPECT_GT(quad.Screen.y, pixels.YMax() - 2 * font->LineHeight(30));
	}
	EXPECT_GT(quads[1].Screen.x, quads[0].Screen.x);
	EXPECT_FLOAT_EQ(quads[2].Screen.height, font->LineHeight(30));
}

} // namespace
} // namespace platform::ui
