/*
 * Draws canvas graphics with grayscale, shine and particle effects and checks the pixels that
 * reach the screen. An overlay callback copies the screen into shot during an app step, and the
 * tests then sample shot at places worked out from a graphic's rect. A changed setting therefore
 * shows up only after another step. The canvas is drawn at half scale: 1920x1080 units on 960x540
 * pixels.
 */
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UIEffects.h"
#include "platform/ui/UIParticles.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiRenderer.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform::ui
{
namespace
{

using math::Color32;

constexpr Color32 Orange{255, 128, 0, 255};

class UiEffectsScreenshotTest : public Fixture::GlRenderSystemTest
{
protected:
	UiEffectsScreenshotTest() : Fixture::GlRenderSystemTest({"zarnok ui effects test", 960, 540, false, true, false}) {}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		if (IsSkipped())
		{
			return;
		}
		ui = std::make_unique<UISystem>();
		renderer = std::make_unique<UiRenderer>();
		// Runs during a step, once the UI is on the screen, and replaces shot; before the first
		// step shot is null.
		system->AddOverlayRenderer([this](render::ScriptableRenderContext&) { shot = Fixture::ReadScreen(*system); });
		auto texture = std::make_shared<render::Texture2D>(16, 16);
		for (int y = 0; y < 16; ++y)
		{
			for (int x = 0; x < 16; ++x)
			{
				texture->SetPixel(x, y, Orange);
			}
		}
		texture->Apply();
		// Swatch asks for the texture by this name, so the two strings have to match.
		renderer->SetTexture("Orange", texture);
	}
	void TearDown() override
	{
		// Released in reverse order of creation, while the render system of the base fixture still
		// exists. After a skipped SetUp both pointers are null and the resets do nothing.
		renderer.reset();
		ui.reset();
		Fixture::GlRenderSystemTest::TearDown();
	}

	// Swatches are 400 units wide, so the offsets -500, 0 and 500 used by the test leave gaps of
	// 100 units between them.
	RawImage& Swatch(RectTransform& root, const char* name, float x)
	{
		RectTransform& rect = CreateRect(name, &root);
		rect.SetSizeDelta({400, 400});
		rect.SetAnchoredPosition({x, 0});
		RawImage& image = rect.Object().AddComponent<RawImage>();
		image.SetTextureName("Orange");
		return image;
	}

	// fx and fy are fractions of the graphic's rect in screen pixels. The swatch at -500 covers x
	// from 130 to 330, so fx = 0.5 reads column 230.
	Color32 PixelAt(const Graphic& graphic, float fx, float fy) const
	{
		const math::Rect r = RectTransformUtility::PixelRect(static_cast<const RectTransform&>(graphic.GetTransform()));
		return shot->GetPixel(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
	}

	void SaveShot(const char* name) const
	{
		const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS");
		if (keep == nullptr || *keep == '\0')
		{
			return;
		}
		const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
		std::filesystem::create_directories(keep);
		std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
			.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}

	std::unique_ptr<core::HeadlessApp> app = std::make_unique<core::HeadlessApp>();
	std::unique_ptr<UISystem> ui;
	std::unique_ptr<UiRenderer> renderer;
	std::shared_ptr<render::Texture2D> shot;
};

TEST_F(UiEffectsScreenshotTest, GrayscaleAndShineChangeThePixelsOfTheirGraphicOnly)
{
	RectTransform& root = *RectOf(CreateCanvas("Canvas", 0).Object());
	RawImage& plain = Swatch(root, "Plain", -500);
	RawImage& gray = Swatch(root, "Gray", 0);
	gray.Object().AddComponent<UIGrayscale>().SetStrength(1.0f);
	RawImage& tinted = Swatch(root, "Tinted", 500);
	// Tells the order of the two steps: grey first and tint second gives about (151, 0, 0), while
	// tinting first would leave pure red, whose luminance is only about 76.
	tinted.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
	tinted.Object().AddComponent<UIGrayscale>().SetStrength(1.0f);
	app->Step();
	ASSERT_NE(shot, nullptr);
	SaveShot("zarnok-ui-effects-gray.png");
	Fixture::ExpectColor(PixelAt(plain, 0.5f, 0.5f), Orange, "no effect");
	const Color32 grey = PixelAt(gray, 0.5f, 0.5f);
	// With the weights 0.299 for red and 0.587 for green, orange gives 0.299 * 255 + 0.587 * 128 =
	// 151.4; blue adds nothing.
	EXPECT_NEAR(grey.r, 151, 4) << "the orange texture's luminance";
	EXPECT_NEAR(grey.g, grey.r, 2);
	EXPECT_NEAR(grey.b, grey.r, 2);
	const Color32 red = PixelAt(tinted, 0.5f, 0.5f);
	EXPECT_NEAR(red.r, 151, 4) << "grey tinted by the graphic colour";
	EXPECT_LE(red.g, 3);

	gray.GetComponent<UIGrayscale>()->SetStrength(0.0f);
	UIShine& shine = plain.Object().AddComponent<UIShine>();
	shine.SetFactor(0.5f);
	app->Step();
	SaveShot("zarnok-ui-effects-shine.png");
	Fixture::ExpectColor(PixelAt(gray, 0.5f, 0.5f), Orange, "strength 0 is the plain texture");
	const Color32 band = PixelAt(plain, 0.5f, 0.5f);
	// Red is already at its maximum in the orange texture, so the brightening can be seen only in
	// green (from 128) and blue (from 0).
	EXPECT_EQ(band.r, 255);
	EXPECT_GT(band.g, 200) << "the sweep brightens the middle at factor 0.5";
	EXPECT_GT(band.b, 100);
	Fixture::ExpectColor(PixelAt(plain, 0.05f, 0.05f), Orange, "a corner is outside the band");
	shine.SetEnabled(false);
	app->Step();
	Fixture::ExpectColor(PixelAt(plain, 0.5f, 0.5f), Orange, "a disabled shine draws nothing");
}

TEST_F(UiEffectsScreenshotTest, ParticleImagesAreDrawnAroundTheirEmitter)
{
	RectTransform& root = *RectOf(CreateCanvas("Canvas", 0).Object());
	RectTransform& emitter = CreateRect("Sparks", &root);
	emitter.SetSizeDelta({10, 10});
	UIParticles& particles = emitter.Object().AddComponent<UIParticles>();
	UIParticles::Settings settings;
	settings.burst = 40;
	// With no steady rate the burst is the sole source of particles, and the lifetime of 2 seconds
	// outlasts the half second simulated below.
	settings.rate = 0.0f;
	settings.lifetime = 2.0f;
	settings.startSize = 24.0f;
	settings.startSpeed = 300.0f;
	settings.color = {0.0f, 1.0f, 0.0f, 1.0f};
	particles.SetSettings(settings);
	particles.Play();
	app->StepFor(0.5);
	ASSERT_NE(shot, nullptr);
	SaveShot("zarnok-ui-particles.png");
	int green = 0;
	int far = 0;
	// Looks at one pixel in four. A particle of 24 units is 12 pixels wide and so gives about 36
	// samples at its start size.
	for (int y = 0; y < shot->Height(); y += 2)
	{
		for (int x = 0; x < shot->Width(); x += 2)
		{
			const Color32 pixel = shot->GetPixel(x, y);
			if (pixel.g > 100 && pixel.r < 40 && pixel.b < 40)
			{
				++green;
				// 150 canvas units out after half a second: 75 pixels at half scale.
				far += std::hypot(x - 480.0, y - 270.0) > 50.0 ? 1 : 0;
			}
		}
	}
	EXPECT_GT(green, 100) << "the particles are drawn";
	// The limit of 50 pixels sits below the expected 75, which leaves room for the size of the
	// particles and for the step length.
	EXPECT_GT(far, green / 2) << "and have flown out from the centre";
}

} // namespace
} // namespace platform::ui
