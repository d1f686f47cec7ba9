/*
 * Solves rays against Bullet's sphere, box and capsule shapes in closed form. RayPrimitive carries
 * the ray into the object's local frame, picks the solver by shape type, drops hits beyond the
 * ray's length and turns the normal back to world space. The solvers rely on a unit direction, so
 * their ray parameter is a distance.
 */
#include "platform/physics/internal/PrimitiveRay.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>

namespace platform::physics::internal
{

namespace
{

/// Entry distance of a ray (local origin o, unit direction d) into a sphere of radius r at centre c; none when the
/// origin is inside.
std::optional<btScalar> EnterSphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r)
{
	const btVector3 m = o - c;
	const btScalar b = m.dot(d);
	const btScalar k = m.length2() - r * r;
	if (k < 0 || (k > 0 && b > 0))
	{
		return std::nullopt; // inside, or outside and moving away
	}
	// For an origin 5 away, aimed at the centre with r = 1, b is -5 and k is 24, so the
	// discriminant is 1 and the entry lies at 5 - 1 = 4.
	const btScalar discriminant = b * b - k;
	if (discriminant < 0)
	{
		return std::nullopt;
	}
	// k >= 0 and b <= 0 keep t >= 0.
	return -b - std::sqrt(discriminant);
}

std::optional<PrimitiveHit> RaySphere(const btVector3& o, const btVector3& d, btScalar radius)
{
	const std::optional<btScalar> t = EnterSphere(o, d, btVector3(0, 0, 0), radius);
	if (!t)
	{
		return std::nullopt;
	}
	return PrimitiveHit{*t, (o + d * *t) / radius};
}

std::optional<PrimitiveHit> RayBox(const btVector3& o, const btVector3& d, const btVector3& half)
{
	// The ray is inside the box from its latest entry between a pair of faces to its earliest
	// exit. With half extents 1, origin (-3, 0, 0) and direction (1, 0, 0), x gives 2 to 4, so the
	// hit is at 2 with normal (-1, 0, 0).
	btScalar enter = 0;
	btScalar leave = BT_LARGE_FLOAT;
	int enterAxis = -1;
	for (int axis = 0; axis < 3; ++axis)
	{
		// A ray parallel to a pair of faces never crosses them: it misses if it starts outside
		// them, else the axis sets no limit.
		if (std::abs(d[axis]) < btScalar(1e-12))
		{
			if (std::abs(o[axis]) > half[axis])
			{
				return std::nullopt;
			}
			continue;
		}
		btScalar near = (-half[axis] - o[axis]) / d[axis];
		btScalar far = (half[axis] - o[axis]) / d[axis];
		if (near > far)
		{
			std::swap(near, far);
		}
		// The >= lets an origin exactly on a face, heading inwards, count as entering there at
		// distance 0.
		if (near >= enter)
		{
			enter = near;
			enterAxis = axis;
		}
		leave = std::min(leave, far);
		if (enter > leave)
		{
			return std::nullopt;
		}
	}
	if (enterAxis < 0)
	{
		return std::nullopt; // the origin is inside on every axis
	}
	btVector3 normal(0, 0, 0);
	normal[enterAxis] = d[enterAxis] > 0 ? btScalar(-1) : btScalar(1);
	return PrimitiveHit{enter, normal};
}

std::optional<PrimitiveHit> RayCapsule(const btVector3& o, const btVector3& d, btScalar radius, btScalar halfHeight)
{
	std::optional<PrimitiveHit> best;
	// The side: the infinite cylinder about y, kept where the entry lies between the caps.
	const btScalar a = d.x() * d.x() + d.z() * d.z();
	if (a > btScalar(1e-12))
	{
		const btScalar b = o.x() * d.x() + o.z() * d.z();
		const btScalar k = o.x() * o.x() + o.z() * o.z() - radius * radius;
		const btScalar discriminant = b * b - a * k;
		// Inside the infinite cylinder the ray can only enter through a cap.
		if (discriminant >= 0 && k >= 0 && b <= 0)
		{
			const btScalar t = (-b - std::sqrt(discriminant)) / a;
			const btVector3 point = o + d * t;
			// With radius 1 and halfHeight 2, a ray crossing at y = 2.5 meets the infinite
			// cylinder but not the side, and is left to the caps.
			if (std::abs(point.y()) <= halfHeight)
			{
				best = PrimitiveHit{t, btVector3(point.x(), 0, point.z()) / radius};
			}
		}
	}
	for (const btScalar capY : {-halfHeight, halfHeight})
	{
		const btVector3 center(0, capY, 0);
		const std::optional<btScalar> t = EnterSphere(o, d, center, radius);
		if (t && (!best || *t < best->distance))
		{
			best = PrimitiveHit{*t, (o + d * *t - center) / radius};
		}
	}
	return best;
}

} // namespace

bool IsPrimitive(const btCollisionObject& object)
{
	const int type = object.getCollisionShape()->getShapeType();
	return type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

std::optional<PrimitiveHit> RayPrimitive(const btCollisionObject& object, const btVector3& origin,
                                         const btVector3& direction, btScalar length)
{
	const btTransform& pose = object.getWorldTransform();
	const btVector3 o = pose.invXform(origin);
	// The transpose undoes the basis as long as that is a pure rotation, which also keeps d at
	// unit length.
	const btVector3 d = pose.getBasis().transpose() * direction;
	const btCollisionShape* shape = object.getCollisionShape();
	std::optional<PrimitiveHit> hit;
	switch (shape->getShapeType())
	{
		case SPHERE_SHAPE_PROXYTYPE:
			hit = RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius());
			break;
		case BOX_SHAPE_PROXYTYPE:
			// Bullet stores box half extents less the collision margin; this call gives the full
			// size.
			hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
			break;
		case CAPSULE_SHAPE_PROXYTYPE:
		{
			const auto* capsule = static_cast<const btCapsuleShape*>(shape);
			hit = RayCapsule(o, d, capsule->getRadius(), capsule->getHalfHeight());
			break;
		}
		default:
			return std::nullopt;
	}
	if (!hit || hit->distance > length)
	{
		return std::nullopt;
	}
	hit->normal = pose.getBasis() * hit->normal;
	return hit;
}

} // namespace platform::physics::internal
