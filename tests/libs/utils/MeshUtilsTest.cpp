/*
 * Checks generated circle, rectangle and cube geometry, both as raw vertex, index and normal lists
 * and as built meshes. Exact index lists pin the order of the corners, while cross products of
 * triangle edges verify winding and surface area independently of that order.
 */
#include "libs/utils/scene/MeshUtils.h"

#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{

using OlvernLib::Utilities::MeshUtils;
using platform::math::Vector3;

/// Every triangle's winding, as the y of its face normal (cross of its two edges).
std::vector<float> FaceNormalsY(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& triangles)
{
	std::vector<float> ys;
	// The i + 2 bound makes the loop ignore an incomplete triangle at the end instead of reading
	// past the list.
	for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
	{
		const Vector3 a = vertices[triangles[i]];
		const Vector3 n = Vector3::Cross(vertices[triangles[i + 1]] - a, vertices[triangles[i + 2]] - a);
		ys.push_back(n.y);
	}
	return ys;
}

TEST(MeshUtilsTest, CircleData)
{
	std::vector<Vector3> vertices;
	std::vector<std::uint32_t> triangles;
	std::vector<Vector3> normals;
	// Radius 2 with four segments gives the centre plus four rim points a quarter turn apart,
	// starting at (2, 0, 0). The first triangle, 0 2 1, has edges (0, 0, 2) and (2, 0, 0), whose
	// cross product has y = 2 * 2 = 4.
	MeshUtils::GetCircleMeshData(vertices, triangles, normals, 2.0f, 4);
	ASSERT_EQ(vertices.size(), 5u);
	EXPECT_EQ(vertices[0], Vector3{});
	EXPECT_EQ(vertices[1], (Vector3{2, 0, 0}));
	EXPECT_NEAR(vertices[2].z, 2.0f, 1e-5f);
	EXPECT_NEAR(vertices[3].x, -2.0f, 1e-5f);
	EXPECT_EQ(triangles, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4}));
	EXPECT_EQ(normals, std::vector<Vector3>(5, Vector3{0, -1, 0}));
	// All triangles wind the same way.
	for (float y : FaceNormalsY(vertices, triangles))
	{
		EXPECT_GT(y, 0.0f);
	}
	// Zero segments is rejected with an exception, not answered with an empty mesh.
	EXPECT_THROW(MeshUtils::GetCircleMeshData(vertices, triangles, normals, 1.0f, 0), std::invalid_argument);
}

TEST(MeshUtilsTest, BuiltMeshesHoldTheData)
{
	platform::render::Mesh circle;
	MeshUtils::BuildCircleMesh(circle, 1.0f, 3);
	EXPECT_EQ(circle.VertexCount(), 9);
	EXPECT_EQ(circle.IndexCount(), 24);
	EXPECT_EQ(circle.Normals().size(), 9u);

	platform::render::Mesh square;
	MeshUtils::BuildRectangleMesh(square);
	EXPECT_EQ(square.VertexCount(), 4);
	const auto indices = square.GetTriangles(0);
	EXPECT_EQ(std::vector<std::uint32_t>(indices.begin(), indices.end()),
	          (std::vector<std::uint32_t>{2, 1, 0, 0, 3, 2}));

	platform::render::Mesh cube;
	MeshUtils::BuildCubeMesh(cube);
	EXPECT_EQ(cube.VertexCount(), 8);
	// Six faces of two triangles each make 12 * 3 = 36 indices over only eight shared corners.
	EXPECT_EQ(cube.IndexCount(), 36);
	EXPECT_EQ(cube.Normals()[3], (Vector3{0, -1, 0}));
	EXPECT_EQ(cube.Normals()[4], (Vector3{0, 1, 0}));
}

TEST(MeshUtilsTest, CubeUsesEveryVertexAndCoversSixFaces)
{
	std::vector<Vector3> vertices;
	std::vector<std::uint32_t> triangles;
	std::vector<Vector3> normals;
	MeshUtils::GetCubeMeshData(vertices, triangles, normals);
	std::vector<int> uses(8, 0);
	for (std::uint32_t index : triangles)
	{
		// Stops the test before an index out of range could write outside uses.
		ASSERT_LT(index, 8u);
		++uses[index];
	}
	for (int count : uses)
	{
		// Three faces meet at each corner of a cube, so a corner used by fewer than three
		// triangles would mean a face is missing or misplaced.
		EXPECT_GE(count, 3);
	}
	float area = 0.0f;
	for (std::size_t i = 0; i < triangles.size(); i += 3)
	{
		const Vector3 a = vertices[triangles[i]];
		// Half the length of the edge cross product is a triangle's area. Twelve halves of unit
		// squares add up to 6, the surface of a cube with side 1.
		area += Vector3::Cross(vertices[triangles[i + 1]] - a, vertices[triangles[i + 2]] - a).Magnitude() * 0.5f;
	}
	EXPECT_NEAR(area, 6.0f, 1e-5f);
}

} // namespace
