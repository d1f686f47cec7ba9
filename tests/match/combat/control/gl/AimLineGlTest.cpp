/*
 * Renders an aim line that meets a wall and checks the picture by single pixels. The camera looks
 * straight down on a carrier at the origin and a wall ahead of it along z; after 0.1 s of frames
 * the screen is read back, and world points are mapped through the camera to the pixels compared.
 * The background is plain black, so empty places can be matched exactly, while the line, marker
 * and wall are checked with margins.
 */
#include "match/combat/control/AimLine.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Color;
using platform::math::Color32;
using platform::math::Vector3;

constexpr int Width = 480;
constexpr int Height = 320;

class AimLineGlTest : public Fixture::GlRenderSystemTest
{
protected:
	AimLineGlTest() : Fixture::GlRenderSystemTest({"zarnok aim line", Width, Height, true, true, false}) {}

	platform::core::HeadlessApp app;
};

/// A grey wall 1.1 m high whose near face is 4 m in front of the carrier.
void Wall()
{
	// Centred at z 4.5 and 1 m deep, it spans z 4 to 5; centred at y 0.55, it stands from 0 to
	// 1.1. The collider is there for the aim to hit, the mesh for the camera to see.
	SceneObject& wall = SceneObject::Create("Wall");
	wall.GetTransform().SetPosition({0.0f, 0.55f, 4.5f});
	wall.GetTransform().SetLocalScale({3.0f, 1.1f, 1.0f});
	wall.AddComponent<platform::physics::BoxCollider>();
	wall.AddComponent<platform::render::MeshFilter>().SetSharedMesh(platform::render::MeshPrimitives::Box());
	auto grey = std::make_shared<platform::render::Material>(*platform::render::Shader::Find("Zarnok/Unlit"));
	grey->SetColor("_Color", Color(0.4f, 0.4f, 0.4f, 1.0f));
	wall.AddComponent<platform::render::MeshRenderer>().SetSharedMaterial(grey);
}

/// Seen from above: the red line runs from the start to the wall, the marker sits on it at the wall, nothing lies
/// beside the line or behind the wall.
TEST_F(AimLineGlTest, TheLineRunsToTheWallWithItsMarkerAtTheHit)
{
	platform::render::Camera& camera = SceneObject::Create("Camera").AddComponent<platform::render::Camera>();
	camera.GetTransform().SetPosition({0.0f, 7.0f, 2.5f});
	camera.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
	camera.SetClearFlags(platform::render::CameraClearFlags::SolidColor);
	camera.SetBackgroundColor(Color::Black());
	Wall();
	SceneObject& carrier = SceneObject::Create("Hero");
	// The aim starts at y 1, just under the wall's top at 1.1, so it meets the near face. Its 8 m
	// would reach z 8 without the wall.
	AimLine& aim = AimLine::CreateUnder(carrier, {0.0f, 1.0f, 0.0f});
	aim.distance = 8.0f;
	app.StepFor(0.1);

	const std::shared_ptr<platform::render::Texture2D> image = Fixture::ReadScreenColor(*system);
	const std::vector<uint8_t> png = image->EncodeToPNG();
	// Leaves the picture in the temporary directory; no check below reads the file.
	std::ofstream(std::filesystem::temp_directory_path() / "zarnok_aim_line.png", std::ios::binary)
		.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

	for (const float z : {0.5f, 2.0f, 3.5f})
	{
		const Color32 line = Fixture::PixelAt(*image, camera, {0.0f, 1.0f, z});
		EXPECT_GT(line.r, 120) << "the line at z " << z;
		EXPECT_GT(line.r, line.g + 60) << "red at z " << z;
		EXPECT_EQ(Fixture::PixelAt(*image, camera, {0.3f, 1.0f, z}), Color32(0, 0, 0, 255)) << "beside it at z " << z;
	}
	const Color32 marker = Fixture::PixelAt(*image, camera, {0.11f, 1.0f, 4.0f - aim.aimOffset});
	EXPECT_GT(marker.r, 120) << "the marker is wider than the line";
	EXPECT_GT(marker.r, marker.g + 60);
	const Color32 wallTop = Fixture::PixelAt(*image, camera, {1.0f, 1.1f, 4.5f});
	EXPECT_NEAR(wallTop.r, wallTop.g, 10) << "the grey wall";
	// The material's 0.4 is 102 on the scale of 255, well clear of the black background.
	EXPECT_GT(wallTop.g, 60);
	// The wall's far face is at z 5. A line running on through it would be covered from above up
	// to there and show again here.
	EXPECT_EQ(Fixture::PixelAt(*image, camera, {0.0f, 1.0f, 5.6f}), Color32(0, 0, 0, 255)) << "nothing behind the wall";
}

} // namespace
} // namespace Zarnok
