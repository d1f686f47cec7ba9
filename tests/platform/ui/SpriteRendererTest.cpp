/*
 * Checks the quad that a sprite renderer builds: its corners, texture coordinates, colours, bounds
 * and material. The fixture writes a real 64x32 PNG into a scratch directory and points the
 * resource root there, so textures load by name as they would in a program. The tests assign a
 * sprite to the renderer and then read the resulting geometry. One of them names a texture that
 * doesn't exist, to show that drawing goes on without it.
 */
#include "platform/ui/SpriteRenderer.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/core/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace platform::ui
{
namespace
{

// Member order matters: previousRoot is read before the constructor body changes the root, and the
// app exists before the scene object is created. The destructor body runs before members are
// destroyed, so the old root is back in place before the scratch directory goes.
class SpriteRendererTest : public ::testing::Test
{
protected:
	SpriteRendererTest()
	{
		render::Texture2D sheet(64, 32);
		const std::vector<std::uint8_t> png = sheet.EncodeToPNG();
		std::filesystem::create_directories(scratch.Path() / "Sprites");
		// The stream is a temporary that closes at the end of this statement, so the file is fully
		// written before anything loads it.
		std::ofstream(scratch.Path() / "Sprites" / "Sheet.png", std::ios::binary)
			.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
		core::Resources::SetRoot(scratch.Path());
	}
	~SpriteRendererTest() override { core::Resources::SetRoot(previousRoot); }

	std::filesystem::path previousRoot = core::Resources::Root();
	core::ScratchDirectory scratch;
	core::HeadlessApp app;
	SpriteRenderer& renderer = core::SceneObject::Create("Marker").AddComponent<SpriteRenderer>();
};

TEST_F(SpriteRendererTest, DrawsTheSpritesPartOfItsTextureAtItsSizeAroundItsPivot)
{
	EXPECT_FALSE(renderer.Geometry({})) << "no sprite: nothing to draw";
	auto sprite = std::make_shared<Sprite>();
	sprite->Name = "flag";
	sprite->TextureName = "Sprites/Sheet";
	sprite->PixelRect = {32, 0, 32, 16};
	sprite->Pivot = {0.5f, 0.0f};
	sprite->PixelsPerUnit = 16.0f;
	renderer.SetSprite(sprite);
	renderer.SetColor({1.0f, 0.0f, 0.0f, 0.5f});
	renderer.GetTransform().SetPosition({10, 0, 0});

	const std::optional<render::RendererGeometry> geometry = renderer.Geometry({});
	ASSERT_TRUE(geometry);
	const std::span<const math::Vector3> vertices = geometry->mesh->Vertices();
	ASSERT_EQ(vertices.size(), 4u);
	// 32x16 pixels at 16 per unit make 2 x 1 units. The pivot (0.5, 0) puts x from -1 to 1 and y
	// from 0 to 1; index 0 is the lower left corner and index 2 the upper right.
	EXPECT_EQ(vertices[0], (math::Vector3{-1.0f, 0.0f, 0.0f})) << "2 x 1 units, pivot at the bottom middle";
	EXPECT_EQ(vertices[2], (math::Vector3{1.0f, 1.0f, 0.0f}));
	// Pixel x 32 of 64 gives 0.5 and the right edge 64 of 64 gives 1; the top is 16 of 32, or 0.5.
	EXPECT_EQ(geometry->mesh->Uv()[0], (math::Vector2{0.5f, 0.0f})) << "the right half of the sheet";
	EXPECT_EQ(geometry->mesh->Uv()[2], (math::Vector2{1.0f, 0.5f}));
	// The alpha 0.5 * 255 = 127.5 rounds up to 128.
	EXPECT_EQ(geometry->mesh->Colors()[1], (math::Color32{255, 0, 0, 128}));
	EXPECT_EQ(geometry->mesh->GetTriangles(0).size(), 6u);
	// Bounds are in world space and include the position x of 10, while the mesh vertices above
	// stay local.
	EXPECT_NEAR(renderer.Bounds().center.x, 10.0f, 1e-5f);
	EXPECT_NEAR(renderer.Bounds().Size().x, 2.0f, 1e-5f);
	ASSERT_NE(renderer.SharedMaterial(), nullptr);
	EXPECT_EQ(renderer.SharedMaterial()->GetShader().Name(), "Sprites/Default");
	const auto texture = renderer.SharedMaterial()->GetTexture(render::ShaderNames::MainTex);
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->Width(), 64);

	// A second renderer of the same sheet shares the loaded texture.
	SpriteRenderer& other = core::SceneObject::Create("Other").AddComponent<SpriteRenderer>();
	other.SetSprite(sprite);
	// Compares the texture pointers, so an equal but separately loaded copy would fail.
	EXPECT_EQ(other.SharedMaterial()->GetTexture(render::ShaderNames::MainTex), texture);
}

TEST_F(SpriteRendererTest, AMissingTextureIsLoggedAndTheColourStillDraws)
{
	auto sprite = std::make_shared<Sprite>();
	sprite->Name = "ghost";
	sprite->TextureName = "Sprites/Missing";
	sprite->PixelRect = {0, 0, 100, 100};
	// Capturing must start before SetSprite, because the missing texture is reported during that
	// call.
	core::LogCapture log;
	renderer.SetSprite(sprite);
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "Sprites/Missing of sprite ghost"));
	const std::optional<render::RendererGeometry> geometry = renderer.Geometry({});
	ASSERT_TRUE(geometry);
	// With no texture size to divide by, the coordinates still span the full 0 to 1 range.
	EXPECT_EQ(geometry->mesh->Uv()[2], (math::Vector2{1.0f, 1.0f}));
	// The sprite keeps its default pivot and density: 100 pixels / 100 = 1 unit, centred, so the
	// corner is at 0.5.
	EXPECT_EQ(geometry->mesh->Vertices()[2], (math::Vector3{0.5f, 0.5f, 0.0f})) << "100 pixels per unit";
}

} // namespace
} // namespace platform::ui
