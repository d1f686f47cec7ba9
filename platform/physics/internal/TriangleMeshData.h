#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <vector>

namespace platform::physics::internal
{

/// Bullet's view of a TriangleMesh: it points into vertices and indices, which must not move.
struct TriangleMeshData
{
	std::vector<btScalar> vertices;
	std::vector<int> indices;
	std::unique_ptr<btTriangleIndexVertexArray> arrays;
	std::unique_ptr<btBvhTriangleMeshShape> shape;
};

} // namespace platform::physics::internal
