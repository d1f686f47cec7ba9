/*
 * Checks mesh data without a camera, a device or a frame: meshes are built in memory, changed
 * through the setters and read back. The setters and CombineMeshes report bad input differently,
 * by an AssertionException in the first case and by false plus a logged error in the second, and
 * in both cases the old contents have to survive. The remaining tests cover winding, normals and
 * bounds, which share one convention: a triangle is clockwise to the viewer it faces. Vertices go
 * in before indices and bone weights, because both are validated against the vertex count.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Assert.h"
#include "platform/core/LogCapture.h"
#include "platform/render/MeshPrimitives.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::render
{
namespace
{

using math::Vector3;

// Builds a one-triangle mesh whose winding matches its normals: the edges (0, 1, 0) and (1, 1, 0)
// have the cross product (0, 0, -1), which is Vector3::Back().
std::shared_ptr<Mesh> Triangle(Vector3 offset)
{
	auto mesh = std::make_shared<Mesh>("Triangle");
	const std::vector<Vector3> vertices = {offset, offset + Vector3(0, 1, 0), offset + Vector3(1, 1, 0)};
	mesh->SetVertices(vertices);
	mesh->SetNormals(std::vector<Vector3>(3, Vector3::Back()));
	mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2}, 0);
	return mesh;
}

TEST(Mesh, TrianglesAreValidatedAndBoundsFollowTheVertices)
{
	Mesh mesh("Strip");
	// No single vertex is a corner of the bounds: the minimum takes x from the first vertex and y
	// and z from the third, the maximum takes x and y from the second.
	const std::vector<Vector3> vertices = {{-1, 0, 2}, {3, 5, 2}, {0, -2, -4}};
	mesh.SetVertices(vertices);
	// Read after SetVertices, so that the later increase can only come from SetTriangles.
	const std::uint64_t version = mesh.Version();
	mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 2}, 0);
	EXPECT_GT(mesh.Version(), version);
	EXPECT_EQ(mesh.GetBounds().Min(), Vector3(-1, -2, -4));
	EXPECT_EQ(mesh.GetBounds().Max(), Vector3(3, 5, 2));
	// The three refusals have different causes: index 3 is past the last of three vertices, two
	// indices do not make a triangle, and submesh 1 does not exist.
	EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 3}, 0), core::AssertionException);
	EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1}, 0), core::AssertionException);
	EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 2}, 1), core::AssertionException);
	EXPECT_EQ(mesh.GetTriangles(0).size(), 3u) << "a refused call leaves the indices alone";
	mesh.Clear();
	EXPECT_EQ(mesh.VertexCount(), 0);
	EXPECT_EQ(mesh.IndexCount(), 0);
}

TEST(Mesh, SixteenBitMeshesRefuseMoreThan65535Vertices)
{
	Mesh mesh;
	// The limit is inclusive: MaxVertices16 vertices are accepted and one more is refused.
	const std::vector<Vector3> limit(Mesh::MaxVertices16);
	mesh.SetVertices(limit);
	const std::vector<Vector3> tooMany(Mesh::MaxVertices16 + 1);
	EXPECT_THROW(mesh.SetVertices(tooMany), core::AssertionException);
	// The wider format has to be set before the larger vertex array. Going back is refused while
	// those vertices are present, and the format stays UInt32.
	mesh.SetIndexFormat(IndexFormat::UInt32);
	mesh.SetVertices(tooMany);
	EXPECT_THROW(mesh.SetIndexFormat(IndexFormat::UInt16), core::AssertionException);
	EXPECT_EQ(mesh.GetIndexFormat(), IndexFormat::UInt32);
}

TEST(Mesh, RecalculatedNormalsFaceTheViewerOfClockwiseTriangles)
{
	// The quad faces -z: a camera looking along +z sees it clockwise.
	auto quad = MeshPrimitives::Quad();
	// Copied out because RecalculateNormals replaces the values that Normals() exposes.
	const std::vector<Vector3> authored(quad->Normals().begin(), quad->Normals().end());
	quad->RecalculateNormals();
	ASSERT_EQ(quad->Normals().size(), authored.size());
	for (std::size_t i = 0; i < authored.size(); ++i)
	{
		EXPECT_EQ(quad->Normals()[i], Vector3::Back()) << i;
	}
	// Every box face's winding agrees with its authored normal.
	auto box = MeshPrimitives::Box();
	const std::vector<Vector3> boxNormals(box->Normals().begin(), box->Normals().end());
	box->RecalculateNormals();
	for (std::size_t i = 0; i < boxNormals.size(); ++i)
	{
		EXPECT_EQ(box->Normals()[i], boxNormals[i]) << i;
	}
}

TEST(Mesh, PrimitivesWindOutwards)
{
	for (const auto& mesh : {MeshPrimitives::Disc(1.0f, 12), MeshPrimitives::Capsule(0.5f, 2.0f, 8)})
	{
		const auto indices = mesh->GetTriangles(0);
		const auto vertices = mesh->Vertices();
		float outward = 0.0f;
		// Written as i + 2 < size so that an empty index list ends the loop at once; size() - 2
		// would wrap round in unsigned arithmetic.
		for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
		{
			const Vector3 a = vertices[indices[i]];
			const Vector3 b = vertices[indices[i + 1]];
			const Vector3 c = vertices[indices[i + 2]];
			// The length of the cross product is twice the triangle's area, so the sum below
			// weighs large faces more than small ones.
			const Vector3 face = Vector3::Cross(b - a, c - a);
			const Vector3 centre = (a + b + c) / 3.0f;
			// The disc faces -z; the capsule's faces point away from its axis.
			outward += mesh->Name() == "Disc" ? -face.z : Vector3::Dot(face, Vector3(centre.x, 0, centre.z));
		}
		EXPECT_GT(outward, 0.0f) << mesh->Name();
	}
	const auto capsule = MeshPrimitives::Capsule(0.5f, 3.0f, 8);
	// The height argument includes the round ends, so the y size is 3 and not 3 plus two radii.
	// The width is twice the radius of 0.5.
	EXPECT_NEAR(capsule->GetBounds().Size().y, 3.0f, 1e-4f);
	EXPECT_NEAR(capsule->GetBounds().Size().x, 1.0f, 1e-4f);
}

TEST(Mesh, CombineMeshesMergesOrKeepsSubmeshesAndAppliesMatrices)
{
	// The half turn about y maps (x, y, z) to (-x, y, -z). The third vertex (1, 1, 0) therefore
	// becomes (11, 1, 0) in the translated part and (-1, 1, 0) in the turned one.
	const std::vector<CombineInstance> parts = {
		{Triangle({0, 0, 0}), 0, math::Matrix4x4::Translate({10, 0, 0})},
		{Triangle({0, 0, 0}), 0, math::Matrix4x4::Rotate(math::Quaternion::Euler(0, 180, 0))},
	};
	Mesh merged("Merged");
	// The first flag merges the parts into one submesh, the second applies their matrices. The
	// second part's indices 0, 1, 2 move up by the three vertices before them and become 3, 4, 5.
	ASSERT_TRUE(merged.CombineMeshes(parts, true, true));
	EXPECT_EQ(merged.VertexCount(), 6);
	EXPECT_EQ(merged.SubMeshCount(), 1);
	EXPECT_EQ(std::vector<std::uint32_t>(merged.GetTriangles(0).begin(), merged.GetTriangles(0).end()),
	          (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
	EXPECT_EQ(merged.Vertices()[2], Vector3(11, 1, 0));
	EXPECT_EQ(merged.Vertices()[5], Vector3(-1, 1, 0));
	EXPECT_EQ(merged.Normals()[3], Vector3::Forward()) << "normals turn with the matrix";

	Mesh separate("Separate");
	ASSERT_TRUE(separate.CombineMeshes(parts, false, false));
	EXPECT_EQ(separate.SubMeshCount(), 2);
	// Separate submeshes still share one vertex array, so the second one starts at index 3 and not
	// at 0.
	EXPECT_EQ(separate.GetTriangles(1)[0], 3u);
	EXPECT_EQ(separate.Vertices()[5], Vector3(1, 1, 0)) << "matrices ignored";
}

TEST(Mesh, CombineMeshesRefusesBadPartsAndLeavesTheMeshAlone)
{
	core::LogCapture log;
	Mesh target("Target");
	// Gives the target three vertices first, so that a refused call which cleared or replaced them
	// would show in the count below.
	ASSERT_TRUE(target.CombineMeshes(std::vector<CombineInstance>{{Triangle({0, 0, 0}), 0, {}}}, true, false));
	const std::vector<CombineInstance> missing = {{nullptr, 0, math::Matrix4x4::Identity()}};
	EXPECT_FALSE(target.CombineMeshes(missing, true, false));
	const std::vector<CombineInstance> noSubmesh = {{Triangle({0, 0, 0}), 3, math::Matrix4x4::Identity()}};
	EXPECT_FALSE(target.CombineMeshes(noSubmesh, true, false));
	auto big = std::make_shared<Mesh>("Big");
	// One copy of 40000 vertices fits 16-bit indices, but two copies make 80000 and do not.
	big->SetVertices(std::vector<Vector3>(40000));
	const std::vector<CombineInstance> tooMany = {{big, 0, {}}, {big, 0, {}}};
	EXPECT_FALSE(target.CombineMeshes(tooMany, true, false));
	// Each of the three refusals logs exactly one error.
	EXPECT_EQ(log.Count(core::LogLevel::Error), 3u);
	EXPECT_EQ(target.VertexCount(), 3);
	// The same parts are accepted once the index format is wide enough; nothing else has changed.
	target.SetIndexFormat(IndexFormat::UInt32);
	EXPECT_TRUE(target.CombineMeshes(tooMany, true, false));
	EXPECT_EQ(target.VertexCount(), 80000);
}

TEST(Mesh, BoneWeightsAreOnePerVertexAndSurviveCopiesButNotCombination)
{
	auto mesh = Triangle({0, 0, 0});
	// Each entry is a bone index and a weight. The 0.5 shows that a vertex's weight does not have
	// to be 1.
	const std::vector<BoneWeight> weights = {{0, 1.0f}, {1, 0.5f}, {1, 1.0f}};
	const std::vector<math::Matrix4x4> bindPoses = {math::Matrix4x4::Identity(),
	                                                math::Matrix4x4::Translate({0, -1, 0})};
	// Two weights for three vertices are refused, and so is a negative bone index in the middle of
	// an otherwise valid list.
	EXPECT_THROW(mesh->SetBoneWeights(std::vector<BoneWeight>(2, {0, 1.0f})), core::AssertionException);
	EXPECT_THROW(mesh->SetBoneWeights(std::vector<BoneWeight>{{0, 1.0f}, {-1, 1.0f}, {0, 1.0f}}),
	             core::AssertionException);
	EXPECT_TRUE(mesh->BoneWeights().empty()) << "a refused call keeps the old weights";
	const std::uint64_t version = mesh->Version();
	mesh->SetBoneWeights(weights);
	mesh->SetBindPoses(bindPoses);
	EXPECT_GT(mesh->Version(), version);

	const Mesh copy(*mesh);
	EXPECT_EQ(std::vector<BoneWeight>(copy.BoneWeights().begin(), copy.BoneWeights().end()), weights);
	EXPECT_EQ(copy.BindPoses().size(), 2u);
	// Column 3 holds the translation, here (0, -1, 0), so this shows that the pose's contents were
	// copied and not just the number of poses.
	EXPECT_EQ(copy.BindPoses()[1].GetColumn(3), bindPoses[1].GetColumn(3));

	// Combined meshes start without weights: the combining code binds them itself.
	Mesh combined("Combined");
	ASSERT_TRUE(combined.CombineMeshes(std::vector<CombineInstance>{{mesh, 0, {}}}, true, false));
	EXPECT_TRUE(combined.BoneWeights().empty());
	EXPECT_TRUE(combined.BindPoses().empty());
	mesh->Clear();
	EXPECT_TRUE(mesh->BoneWeights().empty());
	EXPECT_TRUE(mesh->BindPoses().empty());
}

} // namespace
} // namespace platform::render
