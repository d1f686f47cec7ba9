/*
 * Checks collider shapes and poses, turns them into Bullet shapes, places those in the world and
 * tests points against them. CheckShape and CheckPose return the problem as text; BuildShape and
 * ShapeTransform repeat none of their tests, so they expect input that has passed. BuildShape
 * bakes the scale into the shape and its offset, because ShapeTransform carries only rotation and
 * position. ContainsPoint then works from the finished collision object alone.
 */
#include "platform/physics/internal/Shapes.h"

#include "platform/physics/TriangleMesh.h"
#include "platform/physics/internal/TriangleMeshData.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace platform::physics::internal
{

namespace
{

bool IsFinite(math::Vector3 v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

math::Vector3 Abs(math::Vector3 v)
{
	return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// Bullet's default margin; thin boxes get a smaller one so that the margin never exceeds the box.
constexpr btScalar DefaultMargin = 0.04f;

} // namespace

std::string CheckShape(const ColliderShape& shape)
{
	if (const auto* sphere = std::get_if<SphereShape>(&shape))
	{
		if (!IsFinite(sphere->center) || !std::isfinite(sphere->radius) || !(sphere->radius > 0.0f))
		{
			return "sphere needs a finite centre and a radius > 0";
		}
	}
	else if (const auto* box = std::get_if<BoxShape>(&shape))
	{
		if (!IsFinite(box->center) || !IsFinite(box->size) || box->size.x < 0.0f || box->size.y < 0.0f ||
		    box->size.z < 0.0f)
		{
			return "box needs a finite centre and a size >= 0";
		}
	}
	else if (const auto* capsule = std::get_if<CapsuleShape>(&shape))
	{
		if (!IsFinite(capsule->center) || !std::isfinite(capsule->radius) || !(capsule->radius > 0.0f) ||
		    !std::isfinite(capsule->height) || capsule->height < 0.0f)
		{
			return "capsule needs a finite centre, a radius > 0 and a height >= 0";
		}
	}
	else if (std::get<MeshShape>(shape).mesh == nullptr)
	{
		// Reached only when the variant holds none of the three primitives; std::get would throw
		// if a further alternative were added without its own branch.
		return "mesh shape without a mesh";
	}
	return {};
}

std::string CheckPose(const Pose& pose)
{
	const math::Quaternion& q = pose.rotation;
	// A NaN or infinite component makes the length non-finite too, so this one number covers all
	// four components. The lower bound keeps the later normalisation in ShapeTransform from
	// dividing by almost nothing.
	const float length = std::sqrt(math::Quaternion::Dot(q, q));
	if (!IsFinite(pose.position) || !IsFinite(pose.scale) || !std::isfinite(length) || !(length > 1e-6f))
	{
		return "pose needs a finite position and scale and a non-zero rotation";
	}
	return {};
}

BuiltShape BuildShape(const ColliderShape& shape, math::Vector3 scale)
{
	BuiltShape built;
	// Sizes use the absolute scale so that mirroring never gives a negative extent, while centres
	// below use the signed scale and do move to the mirrored side.
	const math::Vector3 size = Abs(scale);
	if (const auto* sphere = std::get_if<SphereShape>(&shape))
	{
		// A sphere can't become an ellipsoid, so the largest axis wins: radius 0.5 at scale (1,
		// -2, 1) gives radius 1.
		built.owned = std::make_unique<btSphereShape>(sphere->radius * std::max({size.x, size.y, size.z}));
		built.offset = ToBullet(math::Vector3::Scale(sphere->center, scale));
	}
	else if (const auto* box = std::get_if<BoxShape>(&shape))
	{
		const math::Vector3 half = math::Vector3::Scale(box->size, size) * 0.5f;
		auto boxShape = std::make_unique<btBoxShape>(ToBullet(half));
		FitMargin(*boxShape);
		built.owned = std::move(boxShape);
		built.offset = ToBullet(math::Vector3::Scale(box->center, scale));
	}
	else if (const auto* capsule = std::get_if<CapsuleShape>(&shape))
	{
		const float radius = capsule->radius * std::max(size.x, size.z);
		const float height = capsule->height * size.y;
		// The collider's height includes both caps, Bullet's only the part between them. Radius
		// 0.5 and height 2 give 1 at unit scale; at scale (2, 1, 1) the radius is 1 and nothing is
		// left between the caps, so the capsule is a sphere. The max keeps wider cases from going
		// negative.
		built.owned = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
		built.offset = ToBullet(math::Vector3::Scale(capsule->center, scale));
	}
	else
	{
		btBvhTriangleMeshShape* meshShape = std::get<MeshShape>(shape).mesh->Data().shape.get();
		// At unit scale the mesh's own shape is shared and owned stays null. Otherwise the owned
		// wrapper still points at the mesh's shape, so the mesh must outlive the result in both
		// cases.
		if (scale == math::Vector3::One())
		{
			built.shape = meshShape;
			return built;
		}
		built.owned = std::make_unique<btScaledBvhTriangleMeshShape>(meshShape, ToBullet(scale));
	}
	built.shape = built.owned.get();
	return built;
}

void FitMargin(btBoxShape& box)
{
	const btVector3 half = box.getHalfExtentsWithMargin();
	// Half extents (1, 0.01, 1) give a margin of 0.01, and (1, 1, 1) gives 0.04. setMargin keeps
	// the outer size, as Bullet takes the margin out of the inner box.
	box.setMargin(std::min(DefaultMargin, half.minAxis() == 0 ? half.x() : half.minAxis() == 1 ? half.y() : half.z()));
}

btTransform ShapeTransform(const Pose& pose, const btVector3& offset)
{
	const math::Quaternion rotation = pose.rotation.Normalized();
	const btQuaternion basis(rotation.x, rotation.y, rotation.z, rotation.w);
	const btTransform placed(basis, ToBullet(pose.position));
	// The offset is applied first, in the pose's frame, so it turns with the rotation: offset (1,
	// 0, 0) turned 90 degrees about z at position (10, 0, 0) ends at (10, 1, 0).
	return placed * btTransform(btQuaternion::getIdentity(), offset);
}

bool ContainsPoint(const btCollisionObject& object, const btVector3& point)
{
	const btVector3 local = object.getWorldTransform().invXform(point);
	const btCollisionShape* shape = object.getCollisionShape();
	switch (shape->getShapeType())
	{
		case SPHERE_SHAPE_PROXYTYPE:
		{
			const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
			return local.length2() < radius * radius;
		}
		case BOX_SHAPE_PROXYTYPE:
		{
			const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
			return std::abs(local.x()) < half.x() && std::abs(local.y()) < half.y() && std::abs(local.z()) < half.z();
		}
		case CAPSULE_SHAPE_PROXYTYPE:
		{
			const auto* capsule = static_cast<const btCapsuleShape*>(shape);
			const btScalar halfHeight = capsule->getHalfHeight();
			// The nearest point on the segment between the cap centres, which runs along local y
			// as BuildShape makes it. With radius 0.5 and half height 0.5, local (0, 0.9, 0)
			// clamps to y = 0.5 and lies 0.4 away, so it is inside.
			const btVector3 axisPoint(0, std::clamp(local.y(), -halfHeight, halfHeight), 0);
			const btScalar radius = capsule->getRadius();
			return (local - axisPoint).length2() < radius * radius;
		}
		default:
			return false;
	}
}

} // namespace platform::physics::internal
