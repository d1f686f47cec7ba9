/*
 * Checks vertex and index spans, copies them into flat arrays and builds Bullet's triangle shape
 * over the copies. Create reports bad input through null and the error text, so the constructor
 * receives finished data and the accessors can read it unchecked.
 */
#include "platform/physics/TriangleMesh.h"

#include "platform/physics/internal/TriangleMeshData.h"

#include <cmath>
#include <type_traits>

namespace platform::physics
{

std::shared_ptr<TriangleMesh> TriangleMesh::Create(std::span<const math::Vector3> vertices,
                                                   std::span<const int> indices, std::string& error)
{
	error.clear();
	if (indices.empty() || indices.size() % 3 != 0)
	{
		error = "TriangleMesh: index count must be a positive multiple of 3";
		return nullptr;
	}
	for (const int index : indices)
	{
		if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
		{
			error = "TriangleMesh: index " + std::to_string(index) + " out of range";
			return nullptr;
		}
	}
	auto data = std::make_unique<internal::TriangleMeshData>();
	data->vertices.reserve(vertices.size() * 3);
	for (const math::Vector3& vertex : vertices)
	{
		if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z))
		{
			error = "TriangleMesh: vertex not finite";
			return nullptr;
		}
		data->vertices.insert(data->vertices.end(), {vertex.x, vertex.y, vertex.z});
	}
	data->indices.assign(indices.begin(), indices.end());
	// Bullet keeps pointers into the two vectors instead of copying them, so neither may be
	// resized from here on. The strides are bytes from one triple to the next.
	data->arrays = std::make_unique<btTriangleIndexVertexArray>(
		static_cast<int>(indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
		static_cast<int>(vertices.size()), data->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
	// The shape refers to the arrays object without owning it, so that object must outlive it;
	// true turns on quantised box compression in the tree.
	data->shape = std::make_unique<btBvhTriangleMeshShape>(data->arrays.get(), true);
	// The constructor is private, so std::make_shared could not call it.
	return std::shared_ptr<TriangleMesh>(new TriangleMesh(std::move(data)));
}

TriangleMesh::TriangleMesh(std::unique_ptr<internal::TriangleMeshData> meshData) : data(std::move(meshData)) {}

TriangleMesh::~TriangleMesh() = default;

int TriangleMesh::TriangleCount() const
{
	return static_cast<int>(data->indices.size() / 3);
}

std::span<const float> TriangleMesh::Vertices() const
{
	static_assert(std::is_same_v<btScalar, float>, "the mesh keeps its vertices as Bullet scalars");
	return data->vertices;
}

std::span<const int> TriangleMesh::Indices() const
{
	return data->indices;
}

} // namespace platform::physics
