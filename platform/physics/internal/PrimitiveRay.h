#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <optional>

namespace platform::physics::internal
{

/// Where a ray meets a primitive: distance along the ray and the world surface normal.
struct PrimitiveHit
{
	btScalar distance = 0;
	btVector3 normal{0, 0, 0};
};

/// True when the object's shape is a sphere, box or capsule (solved exactly here, not by Bullet's iterative
/// casts, which are less precise and not free of shared state).
bool IsPrimitive(const btCollisionObject& object);

/// The first point at or after the origin where the ray (unit direction, up to length) enters the primitive.
/// None when it misses, when the entry lies behind the origin, or when the origin is inside. Thread-safe.
std::optional<PrimitiveHit> RayPrimitive(const btCollisionObject& object, const btVector3& origin,
                                         const btVector3& direction, btScalar length);

} // namespace platform::physics::internal
