/*
 * Generates vertices, triangle indices and normals for a disc, a square and a cube, and loads them
 * into meshes. The Get methods replace the contents of the caller's vectors, and the Build methods
 * run them on temporary vectors and pass the result to Assign. Positions and normals run in
 * parallel, one normal per vertex, so a change to a vertex list needs the same change to its
 * normals and indices.
 */
#include "libs/utils/scene/MeshUtils.h"

#include "platform/render/Mesh.h"

#include <cmath>
#include <stdexcept>

namespace OlvernLib::Utilities
{

namespace
{

// Vertices go in first because the indices and normals that follow refer to them.
void Assign(MeshUtils::Mesh& mesh, const std::vector<MeshUtils::Vector3>& vertices,
            const std::vector<std::uint32_t>& triangles, const std::vector<MeshUtils::Vector3>& normals)
{
	mesh.SetVertices(vertices);
	mesh.SetTriangles(triangles, 0);
	mesh.SetNormals(normals);
}

} // namespace

void MeshUtils::GetCircleMeshData(std::vector<Vector3>& vertices, std::vector<std::uint32_t>& triangles,
                                  std::vector<Vector3>& normals, float radius, int subdivision)
{
	// Tested before any output is written, so the vectors are unchanged when this throws, and the
	// division below cannot be by zero.
	if (subdivision < 1)
	{
		throw std::invalid_argument("MeshUtils::GetCircleMeshData: subdivision must be at least 1");
	}
	const auto n = static_cast<std::uint32_t>(subdivision);
	// A full turn in radians split evenly: subdivision 8 gives about 0.785, or 45 degrees.
	const float step = 6.2831855f / static_cast<float>(subdivision);
	// The centre takes index 0, which leaves indices 1 to n for the rim.
	vertices.assign(1, Vector3{});
	for (std::uint32_t k = 1; k <= n; ++k)
	{
		const float theta = step * static_cast<float>(k - 1);
		vertices.push_back({radius * std::cos(theta), 0.0f, radius * std::sin(theta)});
	}
	normals.assign(n + 1, Vector3{0.0f, -1.0f, 0.0f});
	triangles.clear();
	// Fans triangles out from the centre. With n = 4 the loop adds (0, 2, 1), (0, 3, 2) and (0, 4,
	// 3).
	for (std::uint32_t k = 1; k < n; ++k)
	{
		triangles.insert(triangles.end(), {0u, k + 1, k});
	}
	// Closes the fan by joining the last rim vertex to the first, since k + 1 would run past the
	// rim at k = n.
	triangles.insert(triangles.end(), {0u, 1u, n});
}

void MeshUtils::BuildCircleMesh(Mesh& mesh, float radius, int subdivision)
{
	std::vector<Vector3> vertices;
	std::vector<std::uint32_t> triangles;
	std::vector<Vector3> normals;
	// Raising small values to 8 also means the exception for subdivision below 1 cannot occur
	// here.
	GetCircleMeshData(vertices, triangles, normals, radius, subdivision < 8 ? 8 : subdivision);
	Assign(mesh, vertices, triangles, normals);
}

void MeshUtils::GetRectangleMeshData(std::vector<Vector3>& vertices, std::vector<std::uint32_t>& triangles,
                                     std::vector<Vector3>& normals)
{
	vertices = {{0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}};
	normals.assign(4, Vector3{0.0f, 0.0f, -1.0f});
	// Both triangles share the diagonal between corners 0 and 2.
	triangles = {2, 1, 0, 0, 3, 2};
}

void MeshUtils::BuildRectangleMesh(Mesh& mesh)
{
	std::vector<Vector3> vertices;
	std::vector<std::uint32_t> triangles;
	std::vector<Vector3> normals;
	GetRectangleMeshData(vertices, triangles, normals);
	Assign(mesh, vertices, triangles, normals);
}

void MeshUtils::GetCubeMeshData(std::vector<Vector3>& vertices, std::vector<std::uint32_t>& triangles,
                                std::vector<Vector3>& normals)
{
	// The lower four corners come first and the upper four follow in the same order, so corner i +
	// 4 lies directly above corner i. The normals below depend on that split.
	vertices = {{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f},
	            {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, -0.5f},  {-0.5f, 0.5f, -0.5f}};
	normals.assign(4, Vector3{0.0f, -1.0f, 0.0f});
	normals.insert(normals.end(), 4, Vector3{0.0f, 1.0f, 0.0f});
	// Two triangles per side, in the order +z, -z, -x, +x, top, bottom.
	triangles = {0, 4, 1, 1, 4, 5, 3, 7, 2, 2, 7, 6, 0, 3, 4, 4, 3, 7,
	             1, 5, 2, 2, 5, 6, 4, 7, 5, 5, 7, 6, 0, 1, 3, 3, 1, 2};
}

void MeshUtils::BuildCubeMesh(Mesh& mesh)
{
	std::vector<Vector3> vertices;
	std::vector<std::uint32_t> triangles;
	std::vector<Vector3> normals;
	GetCubeMeshData(vertices, triangles, normals);
	Assign(mesh, vertices, triangles, normals);
}

} // namespace OlvernLib::Utilities
