#pragma once

#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace platform::render
{
class Mesh;
}

namespace OlvernLib::Utilities
{

/// Vertex, triangle and normal data of a flat disc, a unit square and a unit cube, and meshes built from them.
struct MeshUtils
{
	using Vector3 = platform::math::Vector3;
	using Mesh = platform::render::Mesh;

	/// Disc on the ground plane facing down: centre plus subdivision rim vertices, 3 * subdivision indices.
	/// Throws std::invalid_argument when subdivision < 1.
	static void GetCircleMeshData(std::vector<Vector3>& vertices, std::vector<std::uint32_t>& triangles,
	                              std::vector<Vector3>& normals, float radius = 1.0f, int subdivision = 8);
	/// The disc with at least 8 segments, assigned to mesh: vertices, then triangles, then normals.
	static void BuildCircleMesh(Mesh& mesh, float radius = 1.0f, int subdivision = 8);
	/// Unit square on the ground plane centred on the origin: 4 vertices, 2 triangles.
	static void GetRectangleMeshData(std::vector<Vector3>& vertices, std::vector<std::uint32_t>& triangles,
	                                 std::vector<Vector3>& normals);
	static void BuildRectangleMesh(Mesh& mesh);
	/// Unit cube centred on the origin with 8 shared vertices and 12 triangles.
	static void GetCubeMeshData(std::vector<Vector3>& vertices, std::vector<std::uint32_t>& triangles,
	                            std::vector<Vector3>& normals);
	static void BuildCubeMesh(Mesh& mesh);
};

} // namespace OlvernLib::Utilities
