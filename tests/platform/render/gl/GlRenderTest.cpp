/*
 * Renders small scenes through a window's real graphics backend and checks the pixels that come
 * out. BuildScene places a camera, a disc, a ring and a box; each test creates a render system,
 * steps the app and reads the screen colour texture at the spots where the camera projects known
 * world points. A blit pass, added through a renderer feature, covers custom passes and temporary
 * targets. Further tests compare the draw list with that of the null backend and follow a window
 * resize through to the camera texture.
 */
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Disc.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::render
{
namespace
{

using Fixture::ExpectColor;
using math::Vector3;

// Also the reference for the resize test, which waits until the drawable width differs from Width.
constexpr int Width = 160;
constexpr int Height = 120;

/// Copies the camera image through a material into a temporary and back, before post-processing.
class BlitPass : public ScriptableRenderPass
{
public:
	explicit BlitPass(std::shared_ptr<Material> passMaterial) : material(std::move(passMaterial))
	{
		// Running before post-processing means the camera image is already drawn when the pass
		// reads it.
		SetRenderPassEvent(RenderPassEvent::BeforeRenderingPostProcessing);
	}
	void Execute(ScriptableRenderContext& context, RenderingData& data) override
	{
		// Taken from a pool, so it has to be given back at the end of Execute, after the context
		// has executed it.
		std::unique_ptr<CommandBuffer> buffer = CommandBufferPool::Get("Grey");
		const int temp = Shader::PropertyToID("_GreyTemp");
		buffer->GetTemporaryRT(temp, data.cameraData.cameraTargetDescriptor, FilterMode::Point);
		// The image goes through a temporary because a target cannot be reliably read and written
		// in the same draw.
		buffer->Blit(RenderTargetIdentifier::CameraTarget(), RenderTargetIdentifier::FromTemporary(temp), material, 0);
		// No material and pass -1 ask for a plain copy, so the grey conversion is applied just
		// once, on the way out.
		buffer->Blit(RenderTargetIdentifier::FromTemporary(temp), RenderTargetIdentifier::CameraTarget(), nullptr, -1);
		// The release is recorded behind both blits, so the temporary is still there when the
		// second one reads it. The blit test checks that no temporaries remain in use.
		buffer->ReleaseTemporaryRT(temp);
		context.ExecuteCommandBuffer(*buffer);
		CommandBufferPool::Release(std::move(buffer));
	}

private:
	std::shared_ptr<Material> material;
};

class BlitFeature : public ScriptableRendererFeature
{
public:
	void Create() override
	{
		pass = std::make_unique<BlitPass>(std::make_shared<Material>(*Shader::Find("Zarnok/Grayscale")));
	}
	void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& /*data*/) override
	{
		// The renderer is given a reference while the feature keeps ownership, so the same pass
		// object is queued again for each frame and must live as long as the feature.
		renderer.EnqueuePass(*pass);
	}

private:
	std::unique_ptr<BlitPass> pass;
};

class GlRenderTest : public Fixture::GlWindowTest
{
protected:
	GlRenderTest() : Fixture::GlWindowTest({"zarnok test", Width, Height, true, true, false}) {}

	/// A camera at z = -10 looking along +z at a red disc (upper right), a green box (lower left) and a blue ring
	/// (upper left), on a black background.
	void BuildScene()
	{
		Camera& camera = core::SceneObject::Create("Camera").AddComponent<Camera>();
		camera.GetTransform().SetPosition({0, 0, -10});
		camera.SetClearFlags(CameraClearFlags::SolidColor);
		camera.SetBackgroundColor(math::Color::Black());
		// The tests project world points through this camera, so BuildScene has to run before
		// PixelAt is called.
		cameraPointer = &camera;

		disc = &core::SceneObject::Create("Disc").AddComponent<Disc>();
		disc->GetTransform().SetPosition({2, 1, 0});
		disc->SetRadius(1.0f);
		disc->SetColor(math::Color::Red());

		Disc& ring = core::SceneObject::Create("Ring").AddComponent<Disc>();
		ring.GetTransform().SetPosition({-2.5f, 1.5f, 0});
		ring.SetType(DiscType::Ring);
		ring.SetRadius(1.0f);
		// The band reaches 0.2 to each side of the radius, from 0.8 to 1.2, which leaves a hole of
		// radius 0.8 around the centre.
		ring.SetThickness(0.4f);
		ring.SetColor(math::Color::Blue());
		ringPointer = &ring;

		core::SceneObject& box = core::SceneObject::Create("Box");
		box.GetTransform().SetPosition({-2, -1.5f, 2});
		// The unit box grows to 1.5 a side, so its front face lies at z = 2 - 0.75 = 1.25, and the
		// tested centre point at z = 2 is hidden behind it.
		box.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
		auto mesh = MeshPrimitives::Box();
		box.AddComponent<MeshFilter>().SetSharedMesh(mesh);
		auto unlit = std::make_shared<Material>(*Shader::Find("Zarnok/Unlit"));
		unlit->SetName("Green");
		unlit->SetColor("_Color", math::Color::Green());
		box.AddComponent<MeshRenderer>().SetSharedMaterial(unlit);
		boxPointer = &box;
	}

	/// The screen colour texture's pixels after one frame.
	std::shared_ptr<Texture2D> RenderAndRead()
	{
		app.Step();
		return Fixture::ReadScreenColor(*system);
	}

	// Takes a world position instead of pixel coordinates, so the expectations hold for any image
	// size, also after a resize.
	math::Color32 PixelAt(const Texture2D& image, Vector3 world) const
	{
		return Fixture::PixelAt(image, *cameraPointer, world);
	}

	std::vector<std::string> LastFrame() const
	{
		std::vector<std::string> lines;
		for (const RenderCommand& command : system->LastFrameCommands())
		{
			lines.push_back(DescribeCommand(command));
		}
		return lines;
	}

	core::HeadlessApp app;
	Camera* cameraPointer = nullptr;
	Disc* disc = nullptr;
	Disc* ringPointer = nullptr;
	core::SceneObject* boxPointer = nullptr;
};

TEST_F(GlRenderTest, ShapesAndMeshesLandWhereTheCameraProjectsThem)
{
	system = std::make_unique<RenderSystem>(window->CreateRenderBackend());
	EXPECT_NE(core::Application::Current().GraphicsDeviceName(), "Null Device");
	BuildScene();
	const std::shared_ptr<Texture2D> image = RenderAndRead();
	ExpectColor(PixelAt(*image, {2, 1, 0}), {255, 0, 0, 255}, "disc centre");
	// The point is 0.6 off the centre on both axes, a distance of about 0.85, inside the radius of
	// 1.
	ExpectColor(PixelAt(*image, {2.6f, 1.6f, 0}), {255, 0, 0, 255}, "inside the disc");
	// At 0.9 on both axes the distance is about 1.27, outside the disc but still on the quad that
	// carries it, so the shader has to cut the corner away.
	ExpectColor(PixelAt(*image, {2.9f, 1.9f, 0}), {0, 0, 0, 255}, "the quad's corner outside the disc");
	ExpectColor(PixelAt(*image, {-2.5f, 1.5f, 0}), {0, 0, 0, 255}, "the ring's hole");
	// This point is exactly 1 above the ring's centre, in the middle of the band.
	ExpectColor(PixelAt(*image, {-2.5f, 2.5f, 0}), {0, 0, 255, 255}, "the ring's band");
	ExpectColor(PixelAt(*image, {-2, -1.5f, 2}), {0, 255, 0, 255}, "box centre");
	ExpectColor(PixelAt(*image, {0, 0, 0}), {0, 0, 0, 255}, "background");

	// Moving the disc moves its pixels.
	disc->GetTransform().SetPosition({0, 0, 0});
	const std::shared_ptr<Texture2D> moved = RenderAndRead();
	ExpectColor(PixelAt(*moved, {0, 0, 0}), {255, 0, 0, 255}, "moved disc");
	// Black here shows that the second frame was cleared and did not keep the first frame's disc.
	ExpectColor(PixelAt(*moved, {2, 1, 0}), {0, 0, 0, 255}, "where the disc was");
}

TEST_F(GlRenderTest, SimpleLitFacesFollowTheMainLight)
{
	system = std::make_unique<RenderSystem>(window->CreateRenderBackend());
	BuildScene();
	auto lit = std::make_shared<Material>(*Shader::Find("Zarnok/SimpleLit"));
	// Replaces the unlit green of BuildScene, so the colour read from the box now depends on the
	// light.
	boxPointer->GetComponent<MeshRenderer>()->SetSharedMaterial(lit);
	system->Environment().ambientLight = math::Color(0.2f, 0.2f, 0.2f, 1.0f);
	Light& light = core::SceneObject::Create("Sun").AddComponent<Light>();
	light.SetColor(math::Color(0.5f, 0.5f, 0.5f, 1.0f));
	// The box's face towards the camera faces -z: a light shining along +z lights it fully.
	const struct
	{
		Vector3 euler;
		// The expected grey is (ambient + light * cosine) * 255. Facing the light it is 0.7 * 255
		// = 178.5, rounded to 179; from behind the light adds nothing, and 0.2 * 255 = 51; at 60
		// degrees the cosine is 0.5, and 0.45 * 255 = 114.75 gives 115.
		std::uint8_t expected;
		const char* label;
	} cases[] = {
		{{0, 0, 0}, 179, "light towards the face: ambient + light"},
		{{0, 180, 0}, 51, "light from behind: ambient only"},
		{{0, 60, 0}, 115, "light at 60 degrees: ambient + half the light"},
	};
	for (const auto& c : cases)
	{
		light.GetTransform().SetEulerAngles(c.euler);
		const std::shared_ptr<Texture2D> image = RenderAndRead();
		ExpectColor(PixelAt(*image, {-2, -1.5f, 2}), {c.expected, c.expected, c.expected, 255}, c.label);
	}
}

TEST_F(GlRenderTest, ABlitPassChangesThePixelsAsItsMaterialSays)
{
	system = std::make_unique<RenderSystem>(window->CreateRenderBackend());
	system->AddRendererFeature(std::make_unique<BlitFeature>());
	BuildScene();
	const std::shared_ptr<Texture2D> image = RenderAndRead();
	// Luminance: red 0.299, green 0.587.
	ExpectColor(PixelAt(*image, {2, 1, 0}), {76, 76, 76, 255}, "grey disc");
	// Green gives 0.587 * 255 = 149.7, rounded to 150, and red gives 0.299 * 255 = 76.2, rounded
	// to 76.
	ExpectColor(PixelAt(*image, {-2, -1.5f, 2}), {150, 150, 150, 255}, "grey box");
	EXPECT_EQ(system->TemporariesInUse(), 0u);

	// The read-back encodes to a PNG that decodes to the same pixels.
	const std::vector<std::uint8_t> png = image->EncodeToPNG();
	const std::filesystem::path file = std::filesystem::temp_directory_path() / "zarnok-gl-test.png";
	// The unnamed stream is destroyed at the end of this statement, which flushes and closes the
	// file before it is opened for reading below.
	std::ofstream(file, std::ios::binary)
		.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
	std::ifstream stream(file, std::ios::binary);
	// The extra parentheses around the first iterator keep this from being parsed as a function
	// declaration.
	const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
	std::filesystem::remove(file);
	const std::shared_ptr<Texture2D> decoded = Texture2D::FromPng(written);
	ASSERT_NE(decoded, nullptr);
	ExpectColor(PixelAt(*decoded, {2, 1, 0}), {76, 76, 76, 255}, "decoded grey disc");
}

TEST_F(GlRenderTest, TheNullRendererRecordsTheSameDrawListAsTheGlRenderer)
{
	// The scene is built once, before either render system, so both lists come from the same
	// objects.
	BuildScene();
	system = std::make_unique<RenderSystem>(window->CreateRenderBackend());
	system->AddRendererFeature(std::make_unique<BlitFeature>());
	app.Step();
	// The descriptions are kept as strings because the system that recorded the commands is
	// replaced next.
	const std::vector<std::string> gl = LastFrame();
	system = std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>());
	system->AddRendererFeature(std::make_unique<BlitFeature>());
	app.Step();
	EXPECT_EQ(LastFrame(), gl);
	// Guards against two empty or nearly empty lists counting as a match.
	EXPECT_GT(gl.size(), 10u);
}

TEST_F(GlRenderTest, AResizeReachesTheScreenSizeAndTheCameraTexture)
{
	system = std::make_unique<RenderSystem>(window->CreateRenderBackend());
	input::InputSystem input;
	// The pump captures input and window by reference; each pump call passes the window's events
	// on to this input system.
	input.SetEventPump([&] { window->PollEvents(input); });
	BuildScene();
	app.Step();
	// Compared with the drawable size and not with Width, because on high-density displays a
	// window can have more pixels than its nominal size.
	EXPECT_EQ(system->ScreenColorTexture()->Width(), window->DrawableWidth());
	window->SetSize(200, 150);
	bool resized = false;
	// The resize arrives as a window event that may take some frames to show up, so the loop polls
	// for up to 50 frames and stops at the first match.
	for (int frame = 0; frame < 50 && !resized; ++frame)
	{
		app.Step();
		// The screen and drawable widths can already agree before the resize, so the drawable
		// width must also have left its starting value.
		resized =
			core::Application::Current().ScreenWidth() == window->DrawableWidth() && window->DrawableWidth() != Width;
	}
	ASSERT_TRUE(resized) << "no resize event reached the input system";
	// One more frame is drawn so that the camera texture is checked after a frame that began with
	// the new screen size.
	app.Step();
	EXPECT_EQ(system->ScreenColorTexture()->Width(), window->DrawableWidth());
	EXPECT_EQ(system->ScreenColorTexture()->Height(), window->DrawableHeight());
	const std::shared_ptr<Texture2D> image = RenderAndRead();
	ExpectColor(PixelAt(*image, {2, 1, 0}), {255, 0, 0, 255}, "disc after the resize");
}

} // namespace
} // namespace platform::render
