/*
 * Renders a UI screen with a 3D model preview in a real GL window and judges the result by reading
 * pixels back. SetUp adds an overlay callback that stores the screen in a texture, BuildScreen
 * lays out the backdrop, the preview and the box, and stepping the app produces the image. The
 * pixel checks then look at places given as fractions of the preview's rectangle. Pixels read
 * after a step belong to the latest stored image, so a change has to be followed by a step before
 * it is checked.
 */
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiRenderer.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "ui/framework/widgets/UI3DImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color;
using platform::math::Color32;

// Half of the 1920 x 1080 canvas in both directions, so one canvas unit is half a pixel and the
// 600 unit preview covers 300 pixels.
constexpr int Width = 960;
constexpr int Height = 540;
// The three colours differ clearly, so a sampled pixel can be told apart as backdrop, preview
// background or model.
const Color Backdrop{0.05f, 0.05f, 0.08f, 1.0f};
const Color PreviewBackground{0.1f, 0.3f, 0.6f, 1.0f};
const Color ModelColor{1.0f, 0.5f, 0.0f, 1.0f};

class UI3DImageScreenshotTest : public Fixture::GlRenderSystemTest
{
protected:
	UI3DImageScreenshotTest() : Fixture::GlRenderSystemTest({"zarnok preview test", Width, Height, false, true, false})
	{
	}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		// A skip in the base SetUp only returns from that function. Without this check the code
		// below would go on to use a render system that may not exist.
		if (IsSkipped())
		{
			return;
		}
		ui = std::make_unique<platform::ui::UISystem>();
		renderer = std::make_unique<platform::ui::UiRenderer>();
		// The callback replaces shot whenever it runs and captures this, so the fixture has to
		// outlive the rendering that calls it.
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
		                           { shot = Fixture::ReadScreen(*system); });
	}
	void TearDown() override
	{
		// Torn down in reverse order of creation, and before the base class ends the render system
		// they were created on.
		renderer.reset();
		ui.reset();
		Fixture::GlRenderSystemTest::TearDown();
	}

	/// A dark screen with a 600 x 600 preview (canvas units of 1920 x 1080) of a lit orange box.
	void BuildScreen()
	{
		platform::ui::RectTransform& root = *platform::ui::RectOf(platform::ui::CreateCanvas("Canvas", 0).Object());
		platform::ui::RectTransform& back = platform::ui::CreateRect("Backdrop", &root);
		back.SetSizeDelta({1920, 1080});
		back.Object().AddComponent<platform::ui::Image>().SetColor(Backdrop);

		previewRect = &platform::ui::CreateRect("Preview", &root);
		previewRect->SetSizeDelta({600, 600});
		previewRect->SetAnchoredPosition({300, 0});
		// Inactive while it is assembled, so UI3DImage first becomes active with its raw image and
		// settings in place.
		previewRect->Object().SetActive(false);
		auto& raw = previewRect->Object().AddComponent<platform::ui::RawImage>();
		preview = &previewRect->Object().AddComponent<UI3DImage>();
		preview->SetRawImage(&raw);
		PreviewSettings settings;
		settings.backgroundColor = PreviewBackground;
		settings.cameraDistance = 4.0f;
		settings.cameraTiltAngle = 25.0f;
		settings.cameraRotationAngle = 35.0f;
		settings.ambientLight = {0.35f, 0.35f, 0.35f, 1.0f};
		settings.mainLightColor = {0.8f, 0.8f, 0.8f, 1.0f};
		settings.mainLightRotation = {40.0f, 20.0f, 0.0f};
		preview->SetSettings(settings);
		previewRect->Object().SetActive(true);

		model = &platform::core::SceneObject::Create("Box");
		model->AddComponent<platform::render::MeshFilter>().SetSharedMesh(platform::render::MeshPrimitives::Box());
		// A material of its own, built from the shader, so setting the colour does not touch a
		// material used elsewhere.
		auto material =
			std::make_shared<platform::render::Material>(*platform::render::Shader::Find("Zarnok/SimpleLit"));
		material->SetColor("_Color", ModelColor);
		model->AddComponent<platform::render::MeshRenderer>().SetSharedMaterial(material);
		model->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
	}

	// Maps fractions of the preview's rectangle to a screen pixel: 0 and 1 are its edges, 0.5 its
	// middle. The rectangle starts at x = 480 and is 300 pixels wide, so fx = 0.5 reads column
	// 630. BuildScreen and at least one rendered frame must come first, since both pointers are
	// used unchecked.
	Color32 PreviewPixel(float fx, float fy) const
	{
		const platform::math::Rect r = platform::ui::RectTransformUtility::PixelRect(*previewRect);
		return shot->GetPixel(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
	}

	void SaveShot(const char* name) const
	{
		const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
		// A failed assertion in a helper returns from the helper only; the calling test carries on
		// with its own checks.
		ASSERT_FALSE(bytes.empty());
		const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS");
		const std::filesystem::path folder =
			keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
		std::filesystem::create_directories(folder);
		const std::filesystem::path file = folder / name;
		// The stream is a temporary, so it is flushed and closed at the end of this statement,
		// before the file may be removed below.
		std::ofstream(file, std::ios::binary)
			.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		// Without the variable the file is removed again and the run leaves no image behind.
		if (keep == nullptr)
		{
			std::filesystem::remove(file);
		}
	}

	std::unique_ptr<platform::core::HeadlessApp> app = std::make_unique<platform::core::HeadlessApp>();
	std::unique_ptr<platform::ui::UISystem> ui;
	std::unique_ptr<platform::ui::UiRenderer> renderer;
	std::shared_ptr<platform::render::Texture2D> shot;
	platform::ui::RectTransform* previewRect = nullptr;
	UI3DImage* preview = nullptr;
	platform::core::SceneObject* model = nullptr;
};

/// True when the pixel is the model's orange, lit or in shade: red above green above blue.
bool IsModel(Color32 pixel)
{
	// Compares channels rather than an exact colour, because shading scales the orange. Full
	// orange, about (255, 128, 0), passes, while the preview background, about (26, 77, 153),
	// already fails on red.
	return pixel.r > 60 && pixel.r > pixel.g + 20 && pixel.g > pixel.b;
}

TEST_F(UI3DImageScreenshotTest, ThePreviewShowsTheLitModelOnItsBackgroundInsideTheRawImage)
{
	BuildScreen();
	app->Step();
	preview->SetRenderObject(*model, false);
	app->Step();
	app->Step();
	ASSERT_NE(shot, nullptr);
	SaveShot("zarnok-ui3dimage.png");

	const Color32 centre = PreviewPixel(0.5f, 0.5f);
	EXPECT_TRUE(IsModel(centre)) << "model at the centre: " << int(centre.r) << "," << int(centre.g) << ","
	                             << int(centre.b);
	// Taken 3 percent in from two opposite corners, about 9 pixels, which keeps clear of the edge
	// and of the box in the middle.
	Fixture::ExpectColor(PreviewPixel(0.03f, 0.03f), static_cast<Color32>(PreviewBackground), "preview corner");
	Fixture::ExpectColor(PreviewPixel(0.97f, 0.97f), static_cast<Color32>(PreviewBackground), "other corner");
	Fixture::ExpectColor(shot->GetPixel(20, 20), static_cast<Color32>(Backdrop), "outside the preview");
	int modelPixels = 0;
	int shades = 0;
	Color32 first = centre;
	// Samples the preview every 5 percent, roughly 19 by 19 or 361 points. The limits of 40 and
	// 300 below thus mean about 11 and 83 percent of its area.
	for (float fy = 0.05f; fy < 1.0f; fy += 0.05f)
	{
		for (float fx = 0.05f; fx < 1.0f; fx += 0.05f)
		{
			const Color32 pixel = PreviewPixel(fx, fy);
			if (IsModel(pixel))
			{
				++modelPixels;
				// Counts model pixels whose red differs from the centre's by more than 12, which
				// takes a face with another brightness.
				shades += std::abs(pixel.r - first.r) > 12 ? 1 : 0;
			}
		}
	}
	EXPECT_GT(modelPixels, 40) << "the box covers a good part of the preview";
	EXPECT_LT(modelPixels, 300) << "and leaves background around it";
	EXPECT_GT(shades, 5) << "faces turned differently to the light are lit differently";

	// Ten replacements of texture and model leave as many render textures alive as before.
	const std::size_t live = platform::render::RenderTexture::LiveCount();
	for (int round = 0; round < 10; ++round)
	{
		preview->Refresh(true);
		app->Step();
	}
	EXPECT_EQ(platform::render::RenderTexture::LiveCount(), live);
	EXPECT_TRUE(IsModel(PreviewPixel(0.5f, 0.5f))) << "still drawn after the replacements";
}

} // namespace
} // namespace Zarnok::UI
