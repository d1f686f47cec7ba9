/*
 * Draws a white disc on black through a camera with a blur component and judges the blur by
 * brightness read back from the screen. SetUp builds the scene, Render steps the app by a frame
 * and samples three points of the result, and the test changes the blur's settings between those
 * frames. The last image stays in the fixture, so it can also be written out as a PNG.
 */
#include "platform/ui/CameraBlur.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Disc.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform::ui
{
namespace
{

constexpr int Width = 160;
constexpr int Height = 120;

class CameraBlurTest : public Fixture::GlRenderSystemTest
{
protected:
	CameraBlurTest() : Fixture::GlRenderSystemTest({"zarnok blur test", Width, Height, false, true, false}) {}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		// A skip raised in the base SetUp only returns from that function, so it has to be checked
		// again before system is used.
		if (IsSkipped())
		{
			return;
		}
		CameraBlurFeature::Install(*system);
		CameraBlurFeature::Install(*system); // a second install adds nothing
		camera = &core::SceneObject::Create("Camera").AddComponent<render::Camera>();
		camera->GetTransform().SetPosition({0, 0, -10});
		camera->SetClearFlags(render::CameraClearFlags::SolidColor);
		camera->SetBackgroundColor(math::Color::Black());
		render::Disc& disc = core::SceneObject::Create("Disc").AddComponent<render::Disc>();
		disc.SetRadius(2.0f);
		disc.SetColor(math::Color::White());
		blur = &camera->Object().AddComponent<CameraBlur>();
	}

	/// Brightness (red) at the disc's centre, just outside its right edge and far away, after one frame.
	std::array<int, 3> Render()
	{
		app->Step();
		image = Fixture::ReadScreenColor(*system);
		// The disc has radius 2, so x = 2.15 lies 0.15 units past its edge: black when sharp, lit
		// once the blur spreads.
		return {Fixture::PixelAt(*image, *camera, {0, 0, 0}).r, Fixture::PixelAt(*image, *camera, {2.15f, 0, 0}).r,
		        Fixture::PixelAt(*image, *camera, {-4.5f, 3, 0}).r};
	}

	/// Made before the render system, which hooks into its engine.
	std::unique_ptr<core::HeadlessApp> app = std::make_unique<core::HeadlessApp>();
	render::Camera* camera = nullptr;
	CameraBlur* blur = nullptr;
	std::shared_ptr<render::Texture2D> image;
};

/// Writes image as name into ZARNOK_KEEP_SCREENSHOTS when that names a folder.
void Keep(const render::Texture2D& image, const char* name)
{
	const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS");
	// An empty value counts as unset, so no folder is created from an empty path.
	if (keep == nullptr || *keep == '\0')
	{
		return;
	}
	const std::vector<std::uint8_t> png = image.EncodeToPNG();
	std::filesystem::create_directories(keep);
	std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
		.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST_F(CameraBlurTest, AnEnabledBlurSoftensEdgesAndADisabledOneLeavesThePicture)
{
	EXPECT_EQ(system->RendererFeatures().size(), 1u);
	// Size and iterations get blurring values while the component is off, so a sharp picture shows
	// that the enabled flag alone stops the effect.
	blur->SetEnabled(false);
	blur->SetBlurSize(12.0f);
	blur->SetIterations(2);
	const std::array<int, 3> sharp = Render();
	EXPECT_GT(sharp[0], 250) << "the disc";
	EXPECT_LT(sharp[1], 5) << "black right outside the edge";

	blur->SetEnabled(true);
	const std::array<int, 3> soft = Render();
	Keep(*image, "zarnok-camera-blur.png");
	EXPECT_GT(soft[0], 150) << "the middle stays bright";
	EXPECT_GT(soft[1], 20) << "the edge bleeds outwards";
	EXPECT_LT(soft[2], 5) << "far away stays black";
	EXPECT_EQ(system->TemporariesInUse(), 0u);

	// The component stays enabled here: Blurs() has to turn false from the size alone.
	blur->SetBlurSize(0.0f);
	EXPECT_FALSE(blur->Blurs());
	EXPECT_LT(Render()[1], 5) << "size 0 draws no blur";
}

} // namespace
} // namespace platform::ui
