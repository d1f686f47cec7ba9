/*
 * Captures icons of three coloured boxes to PNG files and reads the files back to check their size
 * and colours. The fixture points the application's persistent data path at a scratch directory,
 * where the test later looks for one file per model, named after its object. The capture component
 * gets its models and size before the first frame, and its work is done over the frames stepped
 * afterwards.
 */
#include "libs/utils/scene/SaveItemIconToPNG.h"
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/runtime/Files.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "tests/platform/core/ScratchDirectory.h"

#include <gtest/gtest.h>

namespace
{

using platform::core::SceneObject;
using platform::math::Color;
using platform::math::Color32;
using namespace platform::render;
using TavrikLib::Utils::SaveItemIconToPNG;

class SaveItemIconToPNGGlTest : public Fixture::GlRenderSystemTest
{
protected:
	SaveItemIconToPNGGlTest() : Fixture::GlRenderSystemTest({"zarnok icon test", 160, 120, true, true, false}) {}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		// The base SetUp may have skipped the test; without this return the application would
		// still be configured.
		if (IsSkipped())
		{
			return;
		}
		platform::core::Application& application = platform::core::Application::Current();
		application.SetDevelopmentBuild(true);
		// The path is set before the capture component exists, and the test reads the icons from
		// the same directory.
		application.SetPersistentDataPath(scratch.Path());
	}

	static SceneObject& MakeCube(std::string_view name, Color color)
	{
		// An unlit material needs no light in the scene, so the rendered pixel can be compared
		// directly with the colour set here.
		auto material = std::make_shared<Material>(*Shader::Find("Zarnok/Unlit"));
		material->SetColor("_Color", color);
		SceneObject& cube = SceneObject::Create(name);
		cube.AddComponent<MeshFilter>().SetSharedMesh(MeshPrimitives::Box());
		cube.AddComponent<MeshRenderer>().SetSharedMaterial(material);
		return cube;
	}

	platform::core::HeadlessApp app;
	platform::core::ScratchDirectory scratch;
};

bool IsNear(Color32 pixel, Color32 expected)
{
	// Differences up to 4 pass in both directions: 251 matches 255 but 250 does not. Alpha is not
	// compared.
	const auto near = [](int a, int b) { return a - b < 5 && b - a < 5; };
	return near(pixel.r, expected.r) && near(pixel.g, expected.g) && near(pixel.b, expected.b);
}

TEST_F(SaveItemIconToPNGGlTest, EachIconShowsItsModelAloneAtTheGivenSize)
{
	Camera& camera = SceneObject::Create("Main Camera").AddComponent<Camera>();
	// The capture component is given no camera; the scene's one camera carries the main camera tag
	// instead.
	camera.Object().SetTag(Camera::MainCameraTag);
	camera.GetTransform().SetPosition({0, 0, -4});
	camera.SetClearFlags(CameraClearFlags::SolidColor);
	camera.SetBackgroundColor(Color::Black());
	const std::vector<std::pair<std::string_view, Color32>> models{
		{"RedBox", {255, 0, 0, 255}}, {"GreenBox", {0, 255, 0, 255}}, {"BlueBox", {0, 0, 255, 255}}};
	std::vector<SceneObject*> objects;
	for (const auto& [name, color] : models)
	{
		// The boxes are all left at the same place, so an icon taken with another model still
		// visible could show the wrong colour. The division maps 0 to 255 onto 0 to 1.
		objects.push_back(&MakeCube(name, Color{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f}));
	}
	SaveItemIconToPNG& capture = SceneObject::Create("IconTool").AddComponent<SaveItemIconToPNG>();
	capture.SetModels(objects);
	// The size differs from the 160 by 120 window, also in its proportions, so an icon that merely
	// copied the screen would fail.
	capture.SetWidth(64);
	capture.SetHeight(40);
	// Four frames cover the three models with one to spare.
	for (int frame = 0; frame < 4; ++frame)
	{
		app.Step();
	}

	for (const auto& [name, color] : models)
	{
		SCOPED_TRACE(name);
		const auto bytes = platform::runtime::ReadAllBytes(scratch.Path() / (std::string(name) + ".png"));
		// Stops here when the file is absent, since the next step dereferences the bytes.
		ASSERT_TRUE(bytes.has_value());
		const std::shared_ptr<Texture2D> icon = Texture2D::FromPng(*bytes);
		ASSERT_NE(icon, nullptr);
		EXPECT_EQ(icon->Width(), 64);
		EXPECT_EQ(icon->Height(), 40);
		EXPECT_TRUE(IsNear(icon->GetPixel(32, 20), color)) << "the model in the middle";
		EXPECT_TRUE(IsNear(icon->GetPixel(1, 1), {0, 0, 0, 255})) << "the background in the corner";
	}
	// After the captures the camera must have no target texture left, so that it draws to the
	// screen again.
	EXPECT_EQ(camera.TargetTexture(), nullptr);
}

} // namespace
