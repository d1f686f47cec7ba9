#pragma once

#include "platform/math/Vector3.h"

#include <memory>
#include <span>
#include <string>

namespace platform::physics
{

namespace internal
{
struct TriangleMeshData;
}

/// Static triangle geometry for mesh colliders (map geometry), with its bounding-volume tree built once. A
/// triangle's front side is the one from which Cross(b - a, c - a) points; rays hit front sides only.
class TriangleMesh
{
public:
	/// Copies the triangles (index triples into vertices) and builds the tree. Returns null and sets error when
	/// there is no triangle, the index count is not a multiple of 3, an index is out of range or a vertex is not
	/// finite.
	static std::shared_ptr<TriangleMesh> Create(std::span<const math::Vector3> vertices, std::span<const int> indices,
	                                            std::string& error);
	~TriangleMesh();
	TriangleMesh(const TriangleMesh&) = delete;
	TriangleMesh& operator=(const TriangleMesh&) = delete;

	int TriangleCount() const;
	/// Vertices as x, y, z floats in the mesh's own frame.
	std::span<const float> Vertices() const;
	/// Triangles as vertex index triples.
	std::span<const int> Indices() const;

	/// Bullet's view of the mesh, for this library's own use.
	internal::TriangleMeshData& Data() const { return *data; }

private:
	explicit TriangleMesh(std::unique_ptr<internal::TriangleMeshData> meshData);

	std::unique_ptr<internal::TriangleMeshData> data;
};

} // namespace platform::physics
