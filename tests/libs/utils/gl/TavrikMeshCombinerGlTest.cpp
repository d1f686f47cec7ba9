/*
 * Combines two separate boxes into one skinned mesh and checks that the result is drawn once while
 * its parts can still be moved. The boxes share a material and hang under a group object that
 * receives the combiner. The test renders a frame, inspects pixels and bone weights, then moves
 * one part's transform and renders again to see the mesh follow it.
 */
#include "libs/utils/scene/TavrikMeshCombiner.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

namespace
{

using platform::core::SceneObject;
using platform::math::Color32;
using platform::math::Vector3;
using namespace platform::render;

constexpr int Width = 160;
constexpr int Height = 120;

class TavrikMeshCombinerGlTest : public Fixture::GlRenderSystemTest
{
protected:
	TavrikMeshCombinerGlTest() : Fixture::GlRenderSystemTest({"zarnok combiner test", Width, Height, true, true, false})
	{
	}

	std::shared_ptr<Texture2D> RenderAndRead()
	{
		app.Step();
		return Fixture::ReadScreenColor(*system);
	}

	// Dereferences the camera, which the test has to create before it samples a pixel.
	Color32 PixelAt(const Texture2D& image, Vector3 world) const { return Fixture::PixelAt(image, *camera, world); }

	platform::core::HeadlessApp app;
	Camera* camera = nullptr;
};

bool IsGreen(Color32 pixel)
{
	// The small margin allows for rounding in the rendered colour; alpha is ignored.
	return pixel.r < 4 && pixel.g > 250 && pixel.b < 4;
}

bool IsBlack(Color32 pixel)
{
	return pixel.r < 4 && pixel.g < 4 && pixel.b < 4;
}

TEST_F(TavrikMeshCombinerGlTest, TheCombinedGroupIsOneDrawCallAndItsPartsStillMove)
{
	camera = &SceneObject::Create("Camera").AddComponent<Camera>();
	camera->GetTransform().SetPosition({0, 0, -10});
	camera->SetClearFlags(CameraClearFlags::SolidColor);
	camera->SetBackgroundColor(platform::math::Color::Black());
	auto green = std::make_shared<Material>(*Shader::Find("Zarnok/Unlit"));
	green->SetColor("_Color", platform::math::Color::Green());
	SceneObject& group = SceneObject::Create("Group");
	std::vector<SceneObject*> parts;
	// Placing the boxes at x = -2 and x = 2 leaves a gap at the origin, where the background must
	// show.
	for (const Vector3 position : {Vector3(-2, 0, 0), Vector3(2, 0, 0)})
	{
		SceneObject& part = SceneObject::Create("Part", &group);
		part.GetTransform().SetPosition(position);
		part.AddComponent<MeshFilter>().SetSharedMesh(MeshPrimitives::Box());
		// Both parts use the same material object, which lets a single draw cover them.
		part.AddComponent<MeshRenderer>().SetSharedMaterial(green);
		parts.push_back(&part);
	}
	// Added last, when the group already has both children with their meshes and materials.
	TavrikMeshCombiner& combiner = group.AddComponent<TavrikMeshCombiner>();

	const std::shared_ptr<Texture2D> image = RenderAndRead();
	EXPECT_EQ(system->Stats().drawCalls, 1u);
	EXPECT_TRUE(IsGreen(PixelAt(*image, {-2, 0, 0})));
	EXPECT_TRUE(IsGreen(PixelAt(*image, {2, 0, 0})));
	EXPECT_TRUE(IsBlack(PixelAt(*image, {0, 0, 0})));
	const std::shared_ptr<Mesh>& mesh = combiner.SkinnedMeshRenderer()->SharedMesh();
	// A box has 6 faces of 4 vertices, 24 in total, so two boxes give 48. The size is asserted
	// first because the next checks index into the list.
	ASSERT_EQ(mesh->BoneWeights().size(), 48u);
	// Vertices 23 and 24 are the seam between the boxes: the last vertex of the first follows bone
	// 0 with full weight, and the first vertex of the second follows bone 1.
	EXPECT_EQ(mesh->BoneWeights()[23], (BoneWeight{0, 1.0f}));
	EXPECT_EQ(mesh->BoneWeights()[24], (BoneWeight{1, 1.0f}));

	// Moving the original part is enough, with no call to the combiner: its transform acts as the
	// bone for its half of the vertices.
	parts[1]->GetTransform().SetPosition({2, 2.5f, 0});
	const std::shared_ptr<Texture2D> moved = RenderAndRead();
	EXPECT_EQ(system->Stats().drawCalls, 2u);
	EXPECT_TRUE(IsGreen(PixelAt(*moved, {2, 2.5f, 0}))) << "the moved part is drawn where its bone is";
	// The old place must be empty, otherwise the original box or a stale copy of it would still be
	// drawn there.
	EXPECT_TRUE(IsBlack(PixelAt(*moved, {2, 0, 0})));
	EXPECT_TRUE(IsGreen(PixelAt(*moved, {-2, 0, 0})));
}

} // namespace
