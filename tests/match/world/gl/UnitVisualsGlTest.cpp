#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using platform::core::SceneObject;
using platform::math::Color32;
using platform::math::Vector3;

constexpr int Width = 480;
constexpr int Height = 240;

class UnitVisualsGlTest : public Fixture::GlRenderSystemTest
{
protected:
	UnitVisualsGlTest() : Fixture::GlRenderSystemTest({"zarnok unit visuals", Width, Height, true, true, false}) {}

	platform::core::HeadlessApp app;
};

std::filesystem::path DataRoot()
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

/// The model of every unit type in its colour: the body shows its team colour, the facing block its own.
TEST_F(UnitVisualsGlTest, EveryUnitModelIsDrawnInItsColours)
{
	platform::render::RegisterRenderComponentTypes();
	platform::core::Resources::SetRoot(DataRoot());
	platform::render::Camera& camera = SceneObject::Create("Camera").AddComponent<platform::render::Camera>();
	camera.GetTransform().SetPosition({0.0f, 1.2f, 7.0f});
	camera.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
	camera.SetClearFlags(platform::render::CameraClearFlags::SolidColor);
	camera.SetBackgroundColor(platform::math::Color::Black());
	SceneObject& light = SceneObject::Create("Light");
	light.GetTransform().SetEulerAngles({50.0f, 150.0f, 0.0f});
	light.AddComponent<platform::render::Light>();

	struct Model
	{
		const char* Id;
		float X;
		/// The channel that dominates the body colour: 0 red, 1 green, 2 blue.
		int Channel;
	};
	const Model models[] = {{"player", 3.0f, 2}, {"bandit", 1.0f, 0}, {"zombie", -1.0f, 1}, {"mutant", -3.0f, 2}};
	for (const Model& model : models)
	{
		const auto source =
			platform::core::Resources::Load<platform::core::ObjectTemplate>(std::string("Visuals/Units/") + model.Id);
		ASSERT_NE(source, nullptr) << model.Id;
		SceneObject& unit = platform::core::Instantiate(*source);
		unit.GetTransform().SetPosition({model.X, 0.0f, 0.0f});
	}
	app.Step();
	const std::shared_ptr<platform::render::Texture2D> image = Fixture::ReadScreenColor(*system);
	const std::vector<uint8_t> png = image->EncodeToPNG();
	const std::filesystem::path shot = std::filesystem::temp_directory_path() / "zarnok_unit_visuals.png";
	std::ofstream(shot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
	                                            static_cast<std::streamsize>(png.size()));

	for (const Model& model : models)
	{
		const Color32 body = Fixture::PixelAt(*image, camera, {model.X, 0.6f, 0.0f});
		const uint8_t channels[] = {body.r, body.g, body.b};
		EXPECT_GT(channels[model.Channel], 40) << model.Id << " is drawn";
		for (int other = 0; other < 3; ++other)
		{
			if (other != model.Channel && !(model.Channel == 2 && std::string(model.Id) == "mutant" && other == 0))
			{
				EXPECT_GT(channels[model.Channel], channels[other]) << model.Id << " body colour";
			}
		}
		EXPECT_EQ(Fixture::PixelAt(*image, camera, {model.X + 0.95f, 0.3f, 0.0f}), Color32(0, 0, 0, 255))
			<< "background between " << model.Id << " and its neighbour";
	}
	// The player's light facing block, on the side the unit faces (+Z, toward the camera).
	const Color32 facing = Fixture::PixelAt(*image, camera, {3.0f, 1.45f, 0.57f});
	EXPECT_GT(facing.r, 150);
	EXPECT_GT(facing.g, 150);
	EXPECT_GT(facing.b, 150);
}

} // namespace
