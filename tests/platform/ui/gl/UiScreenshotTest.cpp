/*
 * Builds a sample screen of panel, buttons, rich text, sprites and fills, draws it with the UI
 * renderer and checks the resulting pixels. BuildScreen makes the sprite sheet, loads it and
 * creates the widgets, keeping pointers to those the tests look at. An app step draws the frame,
 * and an overlay callback stores it in shot, which PixelAt and CountNear then read. Positions are
 * given in canvas units of 1920x1080 and come out at half size on the 960x540 window.
 */
#include "platform/core/HeadlessApp.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/SpriteDatabase.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiRenderer.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace platform::ui
{
namespace
{

using math::Color32;

constexpr int Width = 960;
constexpr int Height = 540;

const math::Color Backdrop{0.05f, 0.05f, 0.08f, 1.0f};
const math::Color PanelColor{0.15f, 0.2f, 0.3f, 1.0f};
const math::Color ButtonColors[] = {{0.8f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.7f, 0.3f, 1.0f}, {0.2f, 0.4f, 0.9f, 1.0f}};
const math::Color BarBack{0.3f, 0.3f, 0.3f, 1.0f};
const math::Color BarFill{0.1f, 0.9f, 0.2f, 1.0f};
const math::Color DialFill{1.0f, 0.5f, 0.0f, 1.0f};
// Has to equal the #FFCC00FF run in the title's markup (CC is 204), since CountNear searches for
// this value.
constexpr Color32 Title{255, 204, 0, 255};
constexpr Color32 Coin{255, 128, 0, 255};
constexpr Color32 Gem{0, 255, 255, 255};
constexpr Color32 FrameEdge{255, 0, 255, 255};
constexpr Color32 FrameFill{40, 40, 40, 255};

/// A 96x32 sheet of three 32x32 sprites: a coin (orange disc on transparent), a gem (cyan square) and a frame
/// (magenta 8 pixel edge around dark grey).
std::vector<std::uint8_t> SheetPng()
{
	render::Texture2D sheet(96, 32);
	for (int y = 0; y < 32; ++y)
	{
		for (int x = 0; x < 32; ++x)
		{
			// The middle of pixels 0 to 31 is 15.5. On the middle rows x = 2 is 13.5 away and
			// inside the disc, x = 1 is 14.5 away and outside, so the coin is 28 pixels wide.
			// Pixels outside the disc are left unset.
			const float dx = static_cast<float>(x) - 15.5f;
			const float dy = static_cast<float>(y) - 15.5f;
			if (dx * dx + dy * dy < 14.0f * 14.0f)
			{
				sheet.SetPixel(x, y, Coin);
			}
			sheet.SetPixel(32 + x, y, Gem);
			// Leaves a 16x16 middle at 8 to 23, in step with the border of 8 given for the frame
			// in SheetJson.
			const bool edge = x < 8 || y < 8 || x >= 24 || y >= 24;
			sheet.SetPixel(64 + x, y, edge ? FrameEdge : FrameFill);
		}
	}
	return sheet.EncodeToPNG();
}

// The rects repeat the x offsets 0, 32 and 64 at which SheetPng paints. The names are the keys
// used by sprites.Find and by the sprite tag in the title.
constexpr const char* SheetJson =
	R"({"sprites": [{"name": "coin", "rect": [0, 0, 32, 32]}, {"name": "gem", "rect": [32, 0, 32, 32]},
	{"name": "frame", "rect": [64, 0, 32, 32], "border": [8, 8, 8, 8]}]})";

class UiScreenshotTest : public Fixture::GlRenderSystemTest
{
protected:
	UiScreenshotTest() : Fixture::GlRenderSystemTest({"zarnok ui test", Width, Height, false, true, false}) {}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		if (IsSkipped())
		{
			return;
		}
		ui = std::make_unique<UISystem>();
		renderer = std::make_unique<UiRenderer>();
		// Reads the screen after the UI drew and before the frame is presented.
		system->AddOverlayRenderer([this](render::ScriptableRenderContext&) { shot = Fixture::ReadScreen(*system); });
	}
	void TearDown() override
	{
		// The renderer holds a pointer to sprites, which is a member and so outlives it. The
		// renderer goes first, then the UI system, then the render system of the base fixture.
		renderer.reset();
		ui.reset();
		Fixture::GlRenderSystemTest::TearDown();
	}

	RectTransform& Place(RectTransform& parent, const char* name, math::Vector2 at, math::Vector2 size)
	{
		RectTransform& rect = CreateRect(name, &parent);
		rect.SetSizeDelta(size);
		rect.SetAnchoredPosition(at);
		return rect;
	}

	// Siblings made later are drawn over earlier ones, so the order of the calls in BuildScreen is
	// the stacking order.
	Image& ImageAt(RectTransform& parent, const char* name, math::Vector2 at, math::Vector2 size, math::Color color)
	{
		Image& image = Place(parent, name, at, size).Object().AddComponent<Image>();
		image.SetColor(color);
		return image;
	}

	// Needs font to be loaded already. The aspect callback lets the text ask for the proportions
	// of an inline sprite by name; it captures the fixture and reads sprites at the time of the
	// call.
	Text& Label(RectTransform& rect, std::string_view markup, int size)
	{
		Text& text = rect.Object().AddComponent<Text>();
		text.SetFont(font);
		text.SetFontSize(size);
		text.SetAlignment(TextAnchor::MiddleCenter);
		text.SetSpriteAspect([this](std::string_view name) { return sprites.Aspect(name); });
		text.SetText(markup);
		return text;
	}

	/// Panel with a title (a coloured run, plain text, an inline coin), a row of three buttons, a gem icon, a
	/// sliced frame, a horizontal bar filled 60% and a radial dial filled a quarter, over a dark backdrop (canvas
	/// units of 1920x1080).
	void BuildScreen()
	{
		// The tests depend on this system font being installed; the assertion below stops the
		// build of the screen without it.
		font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
		ASSERT_NE(font, nullptr);
		const std::vector<std::uint8_t> png = SheetPng();
		const std::filesystem::path sheetFile = std::filesystem::temp_directory_path() / "zarnok-ui-sheet.png";
		// The temporary stream is closed at the end of the statement, so the file is complete on
		// disk before it is read back below.
		std::ofstream(sheetFile, std::ios::binary)
			.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
		std::ifstream in(sheetFile, std::ios::binary);
		const std::vector<std::uint8_t> loaded{std::istreambuf_iterator<char>(in), {}};
		// This name ties the texture to the atlas: FromSheet gets the same string as the texture
		// its sprites are cut from.
		ASSERT_TRUE(renderer->LoadTexture("Sprites/Sheet", loaded));
		std::string error;
		std::optional<SpriteAtlas> atlas = SpriteAtlas::FromSheet("Sheet", SheetJson, "Sprites/Sheet", error);
		ASSERT_TRUE(atlas) << error;
		sprites.AddAtlas(std::move(*atlas));
		renderer->SetSpriteDatabase(&sprites);

		RectTransform& root = *RectOf(CreateCanvas("Canvas", 0).Object());
		// Covers the whole canvas, which gives pixels outside the panel a known colour.
		ImageAt(root, "Backdrop", {0, 0}, {1920, 1080}, Backdrop);
		panel = &ImageAt(root, "Panel", {0, 0}, {1400, 800}, PanelColor);
		RectTransform& panelRect = *RectOf(panel->Object());
		title = &Label(Place(panelRect, "Title", {0, 300}, {1300, 120}),
		               "<color=#FFCC00FF>Zarnok</color> Extraction <sprite name=coin>", 72);

		RectTransform& row = Place(panelRect, "Buttons", {0, 80}, {1200, 160});
		auto& group = row.Object().AddComponent<HorizontalLayoutGroup>();
		group.SetSpacing(40);
		// The buttons get no size of their own: the group sets their width and height within the
		// row.
		group.SetChildControlWidth(true);
		group.SetChildControlHeight(true);
		for (int i = 0; i < 3; ++i)
		{
			static const char* const names[] = {"Play", "Shop", "Quit"};
			RectTransform& button = CreateRect(names[i], &row);
			Image& image = button.Object().AddComponent<Image>();
			image.SetColor(ButtonColors[i]);
			button.Object().AddComponent<Button>().SetTargetGraphic(&image);
			RectTransform& caption = CreateRect("Text", &button);
			// Anchors from corner to corner with a zero size delta make the caption fill its
			// button, whatever size the layout group gives it.
			caption.SetAnchorMin({0, 0});
			caption.SetAnchorMax({1, 1});
			caption.SetSizeDelta({0, 0});
			Label(caption, names[i], 48);
			buttons[i] = &image;
		}

		// White leaves the sprite's own colours unchanged, so the test can compare with the
		// colours of the sheet.
		gem = &ImageAt(panelRect, "Gem", {-600, -200}, {96, 96}, math::Color::White());
		gem->SetSprite(sprites.Find("gem"));
		frame = &ImageAt(panelRect, "Frame", {-50, -320}, {300, 100}, math::Color::White());
		frame->SetSprite(sprites.Find("frame"));
		frame->SetType(Image::Type::Sliced);
		ImageAt(panelRect, "BarBack", {-50, -200}, {800, 60}, BarBack);
		// Lies exactly over BarBack, which shows through where the bar is not filled. At 0.6 the
		// fill takes 480 of 800 units.
		bar = &ImageAt(panelRect, "Bar", {-50, -200}, {800, 60}, BarFill);
		bar->SetType(Image::Type::Filled);
		bar->SetFillMethod(Image::FillMethod::Horizontal);
		bar->SetFillAmount(0.6f);
		dial = &ImageAt(panelRect, "Dial", {550, -200}, {200, 200}, DialFill);
		// No fill method is set, so the dial relies on the default one, which the tests expect to
		// be radial.
		dial->SetType(Image::Type::Filled);
		dial->SetFillAmount(0.25f);
	}

	// fy counts upwards from the bottom of the rect. The dial covers pixels 705 to 805 across and
	// 120 to 220 up, so (0.25, 0.25) reads pixel (730, 145) in its lower left quadrant.
	Color32 PixelAt(const Graphic& graphic, float fx, float fy) const
	{
		const math::Rect r = RectTransformUtility::PixelRect(static_cast<const RectTransform&>(graphic.GetTransform()));
		return shot->GetPixel(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
	}

	/// Pixels of graphic's rect within tolerance of color.
	int CountNear(const Graphic& graphic, Color32 color) const
	{
		const math::Rect r = RectTransformUtility::PixelRect(static_cast<const RectTransform&>(graphic.GetTransform()));
		int count = 0;
		for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
		{
			for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x)
			{
				const Color32 p = shot->GetPixel(x, y);
				// The comparison adds 1 or 0, and alpha is ignored. A tolerance of 8 keeps the
				// searched colours apart: Title and Coin differ by 76 in green.
				count += std::abs(p.r - color.r) <= 8 && std::abs(p.g - color.g) <= 8 && std::abs(p.b - color.b) <= 8;
			}
		}
		return count;
	}

	/// Writes the shot as PNG to the temp dir (kept in ZARNOK_KEEP_SCREENSHOTS when that names a folder).
	void SaveShot(const char* name) const
	{
		const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
		ASSERT_FALSE(bytes.empty());
		const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS");
		const std::filesystem::path folder =
			keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
		std::filesystem::create_directories(folder);
		const std::filesystem::path file = folder / name;
		std::ofstream(file, std::ios::binary)
			.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		// Decodes the bytes again, which checks the encoder even when nobody keeps the picture.
		EXPECT_TRUE(render::Texture2D::FromPng(bytes)) << file;
		if (keep == nullptr)
		{
			std::filesystem::remove(file);
		}
	}

	/// Made before the render system, which hooks into its engine.
	std::unique_ptr<core::HeadlessApp> app = std::make_unique<core::HeadlessApp>();
	std::unique_ptr<UISystem> ui;
	std::unique_ptr<UiRenderer> renderer;
	std::shared_ptr<render::Texture2D> shot;
	std::shared_ptr<Font> font;
	SpriteDatabase sprites;
	// These point at components held by their scene objects and are null until BuildScreen has
	// run.
	Image* panel = nullptr;
	Text* title = nullptr;
	Image* buttons[3] = {};
	Image* gem = nullptr;
	Image* frame = nullptr;
	Image* bar = nullptr;
	Image* dial = nullptr;
};

// Turns a colour of floats into bytes before comparing, for example 0.2 into 51, so the constants
// used to build the screen serve as expected values too.
void ExpectColor(Color32 actual, math::Color expected, const char* label)
{
	Fixture::ExpectColor(actual, static_cast<Color32>(expected), label);
}

TEST_F(UiScreenshotTest, SampleScreenDrawsPanelButtonsRichTextSpritesAndFills)
{
	BuildScreen();
	app->Step();
	ASSERT_NE(shot, nullptr);
	SaveShot("zarnok-ui-screen.png");

	// 2% of the 700 pixel wide panel is 14 pixels in from its left edge, clear of the button row,
	// which starts 50 pixels in.
	ExpectColor(PixelAt(*panel, 0.02f, 0.5f), PanelColor, "inside the panel");
	ExpectColor(shot->GetPixel(5, 5), Backdrop, "outside the panel");
	for (int i = 0; i < 3; ++i)
	{
		// Beside the centred caption, inside the button.
		ExpectColor(PixelAt(*buttons[i], 0.08f, 0.5f), ButtonColors[i], "button");
		EXPECT_GT(CountNear(*buttons[i], {255, 255, 255, 255}), 50) << "white caption pixels";
	}
	EXPECT_GT(CountNear(*title, Title), 200) << "the coloured run";
	EXPECT_GT(CountNear(*title, {255, 255, 255, 255}), 200) << "the plain run";
	EXPECT_GT(CountNear(*title, Coin), 300) << "the inline coin, sampled from its sheet";
	EXPECT_EQ(CountNear(*title, Gem), 0) << "the gem half of the sheet stays out of the coin";
	ExpectColor(PixelAt(*gem, 0.5f, 0.5f), static_cast<math::Color>(Gem), "gem sprite of the sheet");
	// The frame's 8 sprite pixel edge is 4 screen pixels wide at any frame size.
	const math::Rect frameRect = RectTransformUtility::PixelRect(*RectOf(frame->Object()));
	// Half height keeps the samples away from the top and bottom edges. The frame covers x from
	// 380 to 530, so the columns read below are 381, 388 and 528.
	const int middle = static_cast<int>(frameRect.y + frameRect.height * 0.5f);
	ExpectColor(shot->GetPixel(static_cast<int>(frameRect.x) + 1, middle), static_cast<math::Color>(FrameEdge),
	            "frame edge");
	// Shows that the sprite is sliced: simply stretched to 150 pixels, its edge would be 37 pixels
	// wide and would still cover this column.
	ExpectColor(shot->GetPixel(static_cast<int>(frameRect.x) + 8, middle), static_cast<math::Color>(FrameFill),
	            "frame middle right after the edge");
	ExpectColor(shot->GetPixel(static_cast<int>(frameRect.XMax()) - 2, middle), static_cast<math::Color>(FrameEdge),
	            "frame right edge");
	ExpectColor(PixelAt(*bar, 0.3f, 0.5f), BarFill, "filled part of the bar");
	ExpectColor(PixelAt(*bar, 0.8f, 0.5f), BarBack, "unfilled part of the bar");
	// A quarter from the bottom, clockwise: the lower left quadrant.
	ExpectColor(PixelAt(*dial, 0.25f, 0.25f), DialFill, "filled quarter of the dial");
	ExpectColor(PixelAt(*dial, 0.75f, 0.25f), PanelColor, "lower right of the dial");
	ExpectColor(PixelAt(*dial, 0.25f, 0.75f), PanelColor, "upper left of the dial");
}

TEST_F(UiScreenshotTest, ChangedFillsAndTextReachTheNextFrame)
{
	BuildScreen();
	// Draws the first values once, so the next step has to update graphics that were already on
	// screen.
	app->Step();
	bar->SetFillAmount(0.9f);
	// Three quarters clockwise from the bottom fill the lower left, upper left and upper right,
	// leaving the lower right empty.
	dial->SetFillAmount(0.75f);
	title->SetText("Plain");
	app->Step();
	ASSERT_NE(shot, nullptr);
	ExpectColor(PixelAt(*bar, 0.8f, 0.5f), BarFill, "the bar grew");
	ExpectColor(PixelAt(*dial, 0.25f, 0.75f), DialFill, "the dial grew to the upper left");
	ExpectColor(PixelAt(*dial, 0.75f, 0.25f), PanelColor, "the last quarter stays empty");
	EXPECT_EQ(CountNear(*title, Title), 0) << "no coloured run any more";
	EXPECT_EQ(CountNear(*title, Coin), 0) << "no coin any more";
	EXPECT_GT(CountNear(*title, {255, 255, 255, 255}), 100);
}

} // namespace
} // namespace platform::ui
