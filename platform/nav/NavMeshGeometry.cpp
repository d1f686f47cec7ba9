/*
 * Collects triangles and boxes for the mesh build. Both adders check their whole input before
 * storing any of it, so a refused call leaves the geometry as it was.
 */
#include "platform/nav/NavMeshGeometry.h"

#include <cmath>

namespace platform::nav
{

namespace
{

bool IsFinite(math::Vector3 v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

bool NavMeshGeometry::AddTriangles(std::span<const math::Vector3> newVertices, std::span<const int> indices,
                                   bool isWalkable)
{
	if (indices.size() % 3 != 0)
	{
		return false;
	}
	for (const int index : indices)
	{
		if (index < 0 || static_cast<std::size_t>(index) >= newVertices.size())
		{
			return false;
		}
	}
	for (const math::Vector3& vertex : newVertices)
	{
		if (!IsFinite(vertex))
		{
			return false;
		}
	}
	// Indices count from the call's own first vertex. With 4 vertices already stored (12 floats),
	// base is 4 and index 2 becomes 6.
	const int base = static_cast<int>(vertices.size() / 3);
	for (const math::Vector3& vertex : newVertices)
	{
		vertices.insert(vertices.end(), {vertex.x, vertex.y, vertex.z});
	}
	for (const int index : indices)
	{
		triangles.push_back(base + index);
	}
	walkable.insert(walkable.end(), indices.size() / 3, isWalkable ? 1 : 0);
	return true;
}

bool NavMeshGeometry::AddBox(const NavMeshBox& box)
{
	const math::Vector3 half = box.halfExtents;
	const float rotationLength = std::sqrt(math::Quaternion::Dot(box.rotation, box.rotation));
	// The length test is written negated so that a NaN rotation, for which every comparison is
	// false, is refused too.
	if (!IsFinite(box.center) || !IsFinite(half) || half.x < 0.0f || half.y < 0.0f || half.z < 0.0f ||
	    !(std::abs(rotationLength - 1.0f) < 1e-3f))
	{
		return false;
	}
	boxes.push_back(box);
	return true;
}

} // namespace platform::nav
