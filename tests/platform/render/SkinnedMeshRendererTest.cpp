/*
 * Checks how vertices are moved by weighted bones and how the result reaches the draw list. The
 * fixture builds a small strip on two bones whose bind poses match their starting places, so the
 * skinned mesh begins equal to the rest shape. Tests then move, turn or destroy bones, or change
 * the mesh, and ask the renderer for its skinned mesh again. The later tests also step frames to
 * check the draw matrix, re-skinning, culling and the fallback for meshes without usable weights.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "RenderTestSupport.h"
#include "platform/core/EngineObject.h"

namespace platform::render::testing
{
namespace
{

using math::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& label)
{
	EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
	EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
	EXPECT_NEAR(actual.z, expected.z, 1e-4f) << label;
}

// Compares with exact equality, not a tolerance, so it suits matrices that are expected to be
// passed on unchanged.
void ExpectSameMatrix(const math::Matrix4x4& actual, const math::Matrix4x4& expected)
{
	for (int column = 0; column < 4; ++column)
	{
		EXPECT_EQ(actual.GetColumn(column), expected.GetColumn(column)) << "column " << column;
	}
}

/// A quad strip of four vertices on bones at x = 1 and x = -1: vertices 0 and 1 fully on bone 0, vertex 2 half
/// on bone 1, vertex 3 on no weight at all.
class SkinnedMeshRendererTest : public RenderFixture
{
protected:
	SkinnedMeshRendererTest()
		: rendererObject(core::SceneObject::Create("Skinned"))
		, boneA(core::SceneObject::Create("BoneA", &rendererObject).GetTransform())
		, boneB(core::SceneObject::Create("BoneB", &rendererObject).GetTransform())
		, renderer(rendererObject.AddComponent<SkinnedMeshRenderer>())
	{
		// The bones must stand in their final rest places before the bind poses are read from them
		// below; otherwise the first skinned result would not equal the rest shape.
		boneA.SetPosition({1, 0, 0});
		boneB.SetPosition({-1, 0, 0});
		mesh = std::make_shared<Mesh>("Strip");
		mesh->SetVertices(rest);
		mesh->SetNormals(std::vector<Vector3>(4, Vector3::Back()));
		mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}, 0);
		// Each entry is a bone index and a weight. Weights need not add up to 1: vertex 2 gives
		// 0.5 to bone 1, and the remaining 0.5 follows the renderer's own transform.
		mesh->SetBoneWeights(std::vector<BoneWeight>{{0, 1.0f}, {0, 1.0f}, {1, 0.5f}, {0, 0.0f}});
		mesh->SetBindPoses(std::vector<math::Matrix4x4>{boneA.WorldToLocalMatrix(), boneB.WorldToLocalMatrix()});
		renderer.SetSharedMesh(mesh);
		core::Transform* bones[] = {&boneA, &boneB};
		renderer.SetBones(bones);
		renderer.SetSharedMaterial(MakeMaterial("Zarnok/Unlit", "Unlit"));
	}

	// Asks for the skinned mesh on each call, so a bone moved just before is already taken into
	// account.
	Vector3 Skinned(int vertex) { return renderer.SkinnedMesh()->Vertices()[static_cast<std::size_t>(vertex)]; }

	const std::vector<Vector3> rest = {{1, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, 0, 0}};
	// The constructor reads these members while it initialises the later ones, and C++ initialises
	// them in declaration order. The object must therefore stay above the bones, which are created
	// as its children.
	core::SceneObject& rendererObject;
	core::Transform& boneA;
	core::Transform& boneB;
	SkinnedMeshRenderer& renderer;
	std::shared_ptr<Mesh> mesh;
};

TEST_F(SkinnedMeshRendererTest, VerticesFollowTheirBoneByWeightAndTheRestFollowsTheRenderer)
{
	for (int vertex = 0; vertex < 4; ++vertex)
	{
		ExpectNear(Skinned(vertex), rest[static_cast<std::size_t>(vertex)], "bind pose " + std::to_string(vertex));
	}
	boneA.SetPosition({1, 2, 0});
	// Bone B rises by 4, but vertex 2 hangs on it by half only: 1 + 0.5 * 4 = 3.
	boneB.SetPosition({-1, 4, 0});
	ExpectNear(Skinned(0), {1, 2, 0}, "fully on the moved bone");
	ExpectNear(Skinned(1), {1, 3, 0}, "fully on the moved bone");
	ExpectNear(Skinned(2), {-1, 3, 0}, "half on a bone that moved 4");
	ExpectNear(Skinned(3), {-1, 0, 0}, "no weight");

	// The renderer's own move carries the unweighted share; the bones are its children, so they move along.
	rendererObject.GetTransform().SetPosition({10, 0, 0});
	ExpectNear(Skinned(0), {11, 2, 0}, "bone child of the renderer");
	ExpectNear(Skinned(3), {9, 0, 0}, "no weight follows the renderer");

	// Turning a bone turns its vertices and normals about the bone.
	rendererObject.GetTransform().SetPosition({0, 0, 0});
	// Puts bone A back in its bind place, so the turn that follows is its only difference from the
	// rest pose.
	boneA.SetPosition({1, 0, 0});
	boneA.SetRotation(math::Quaternion::Euler(0, 90, 0));
	ExpectNear(Skinned(1), {1, 1, 0}, "on the turning axis");
	ExpectNear(renderer.SkinnedMesh()->Normals()[1], Vector3::Left(), "normal turned with the bone");
	ExpectNear(renderer.SkinnedMesh()->Normals()[3], Vector3::Back(), "unweighted normal");

	// A destroyed bone hands its vertices to the renderer's transform.
	boneB.SetPosition({-1, 4, 0});
	// Bone B is still raised by 4 here. Vertex 2 falling from y = 3 back to 1 shows that the
	// destroyed bone's share now follows the unmoved renderer.
	core::EngineObject::DestroyNow(boneB.Object());
	// The slot stays in the list as null, so the bone indices stored in the weights keep their
	// meaning.
	EXPECT_EQ(renderer.Bones()[1], nullptr);
	ExpectNear(Skinned(2), {-1, 1, 0}, "bone destroyed");
}

TEST_F(SkinnedMeshRendererTest, SkinsOnlyWhenSomethingMovedAndDrawsOnceWithTheIdentityMatrix)
{
	MakeCamera("Camera", {0, 0, -10});
	app.Step();
	EXPECT_EQ(Filter(LastFrame(), "DrawMesh"),
	          std::vector<std::string>{"DrawMesh Strip (Skinned) Unlit submesh 0 pass 0"});
	// The command is copied because the next steps replace the frame's list. std::get throws if
	// the fifth command is not a mesh draw, so the test also depends on the order of the commands
	// before it.
	const DrawMeshCommand draw = std::get<DrawMeshCommand>(system->LastFrameCommands()[4]);
	// The skinned vertices are already in world space; the object's own matrix would move them a
	// second time.
	ExpectSameMatrix(draw.matrix, math::Matrix4x4::Identity());
	EXPECT_EQ(draw.mesh, renderer.SkinnedMesh());
	const std::uint64_t version = renderer.SkinnedMesh()->Version();
	app.Step();
	EXPECT_EQ(renderer.SkinnedMesh()->Version(), version) << "nothing moved: no new upload";
	boneA.SetPosition({1, 0.5f, 0});
	app.Step();
	EXPECT_GT(renderer.SkinnedMesh()->Version(), version);
	// This draw was recorded in the first frame, yet its mesh shows the new position, so skinning
	// updates the same mesh object in place.
	ExpectNear(draw.mesh->Vertices()[0], {1, 0.5f, 0}, "the drawn mesh is the skinned one");

	// A new mesh of another size replaces the skinned copy's topology.
	auto single = std::make_shared<Mesh>("Single");
	single->SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
	single->SetTriangles(std::vector<std::uint32_t>{0, 1, 2}, 0);
	single->SetBoneWeights(std::vector<BoneWeight>(3, {0, 1.0f}));
	// With an identity bind pose the bone's whole transform is added to the vertex, not just its
	// movement since binding: (1, 1, 0) becomes (2, 1.5, 0).
	single->SetBindPoses(std::vector<math::Matrix4x4>{math::Matrix4x4::Identity()});
	renderer.SetSharedMesh(single);
	ASSERT_EQ(renderer.SkinnedMesh()->VertexCount(), 3);
	EXPECT_EQ(renderer.SkinnedMesh()->IndexCount(), 3);
	ExpectNear(Skinned(2), Vector3(1, 1, 0) + Vector3(1, 0.5f, 0), "identity bind pose: bone A's offset");
}

TEST_F(SkinnedMeshRendererTest, BoundsFollowTheBonesSoCullingSeesMovedParts)
{
	MakeCamera("Camera", {0, 0, -10});
	rendererObject.GetTransform().SetPosition({500, 0, 0}); // the renderer's own place is out of view
	// The bones are children and were carried along by the renderer's move, so they are brought
	// back to the origin only after it.
	boneA.SetPosition({0, 0, 0});
	boneB.SetPosition({0, 0, 0});
	// The bounds must cover a wide spread: vertex 0 sits at x = 0, vertex 2 halfway at 249.5 and
	// vertex 3, which has no weight, at 499.
	const math::Bounds bounds = renderer.Bounds();
	EXPECT_TRUE(bounds.Contains(Skinned(0)));
	EXPECT_TRUE(bounds.Contains(Skinned(2)));
	EXPECT_TRUE(bounds.Contains(Skinned(3)));
	app.Step();
	EXPECT_EQ(Filter(LastFrame(), "DrawMesh").size(), 1u) << "the bone-bound part is in view";
}

TEST_F(SkinnedMeshRendererTest, WithoutUsableBoneWeightsItDrawsLikeAMeshRenderer)
{
	MakeCamera("Camera", {0, 0, -10});
	rendererObject.GetTransform().SetPosition({0, 0, 3});
	mesh->SetBoneWeights({});
	EXPECT_EQ(renderer.SkinnedMesh(), nullptr);
	app.Step();
	const DrawMeshCommand draw = std::get<DrawMeshCommand>(system->LastFrameCommands()[4]);
	EXPECT_EQ(draw.mesh, mesh);
	// The mesh is drawn unskinned here, so the object's transform has to come in through the
	// matrix.
	ExpectSameMatrix(draw.matrix, rendererObject.GetTransform().LocalToWorldMatrix());
	EXPECT_TRUE(renderer.Bounds().Contains({1, 1, 3}));

	// Weights that no longer match the vertex count are ignored the same way.
	mesh->SetBoneWeights(std::vector<BoneWeight>(4, {0, 1.0f}));
	mesh->SetVertices(std::vector<Vector3>(5));
	EXPECT_EQ(renderer.SkinnedMesh(), nullptr);
}

} // namespace
} // namespace platform::render::testing
