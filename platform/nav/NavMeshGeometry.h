#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <span>
#include <vector>

namespace platform::nav
{

/// A solid box volume: it fills every voxel column it covers from its bottom to its top, so nothing inside it
/// becomes ground.
struct NavMeshBox
{
	math::Vector3 center;
	/// Half size along the box's own axes, metres.
	math::Vector3 halfExtents;
	math::Quaternion rotation = math::Quaternion::Identity();
	/// The upper face becomes ground where its slope allows.
	bool isWalkable = false;
};

/// What a navigation mesh is built from: triangles (ground and thin obstacles) and solid boxes (walls, crates).
/// Walkable triangles become ground where their slope allows; obstacle triangles only block. Winding: a
/// triangle's front side is the one from which Cross(b - a, c - a) points; ground must face up. Triangles have no
/// inside, so a closed triangle shell leaves walkable floor within it: add solid obstacles as boxes.
class NavMeshGeometry
{
public:
	/// Adds triangles given by index triples into vertices. Returns false and adds nothing when the index count is
	/// not a multiple of 3, an index is out of range, or a vertex is not finite.
	[[nodiscard]] bool AddTriangles(std::span<const math::Vector3> vertices, std::span<const int> indices,
	                                bool isWalkable);
	/// Adds a solid box. Returns false and adds nothing for a negative or non-finite size, a non-finite centre or
	/// a rotation that is not of unit length.
	[[nodiscard]] bool AddBox(const NavMeshBox& box);

	/// Vertices as x, y, z floats.
	std::span<const float> Vertices() const { return vertices; }
	/// Triangles as vertex index triples.
	std::span<const int> Triangles() const { return triangles; }
	/// One flag per triangle: 1 walkable, 0 obstacle.
	std::span<const unsigned char> Walkable() const { return walkable; }
	int TriangleCount() const { return static_cast<int>(walkable.size()); }
	std::span<const NavMeshBox> Boxes() const { return boxes; }
	bool IsEmpty() const { return walkable.empty() && boxes.empty(); }

private:
	std::vector<float> vertices;
	std::vector<int> triangles;
	std::vector<unsigned char> walkable;
	std::vector<NavMeshBox> boxes;
};

} // namespace platform::nav
