#pragma once

#include "platform/physics/PhysicsTypes.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <memory>
#include <string>

namespace platform::physics::internal
{

/// A Bullet shape for a collider at some scale, with the transform from the collider pose to the shape.
struct BuiltShape
{
	/// Null when shape is a mesh's shared shape.
	std::unique_ptr<btCollisionShape> owned;
	btCollisionShape* shape = nullptr;
	/// Scaled local centre.
	btVector3 offset{0, 0, 0};
};

/// Empty when shape is usable: finite sizes, radius > 0, height and box size >= 0, a mesh present.
std::string CheckShape(const ColliderShape& shape);
/// Empty when pose is finite with a non-zero rotation.
std::string CheckPose(const Pose& pose);
BuiltShape BuildShape(const ColliderShape& shape, math::Vector3 scale);
/// Gives box Bullet's default margin, or its smallest half extent when that is thinner, so that the margin never
/// exceeds the box.
void FitMargin(btBoxShape& box);
/// World transform of the shape: the pose (rotation normalised) moved by the offset.
btTransform ShapeTransform(const Pose& pose, const btVector3& offset);

/// True when point lies strictly inside a sphere, box or capsule object; always false for meshes (rays skip
/// colliders that contain their origin).
bool ContainsPoint(const btCollisionObject& object, const btVector3& point);

inline btVector3 ToBullet(math::Vector3 v)
{
	return {v.x, v.y, v.z};
}

inline math::Vector3 FromBullet(const btVector3& v)
{
	return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

} // namespace platform::physics::internal
