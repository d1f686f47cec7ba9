#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <variant>

namespace platform::physics
{

class Collider;
class TriangleMesh;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction
{
	/// As the world's QueriesHitTriggers() setting says (true unless changed).
	UseGlobal,
	Ignore,
	Collide,
};

/// Layer mask with every layer.
inline constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

/// Names a collider of one PhysicsWorld; stale once the collider is removed. The default value names none.
struct ColliderId
{
	std::uint32_t index = 0;
	/// 0 for no collider.
	std::uint32_t generation = 0;

	bool IsValid() const { return generation != 0; }
	auto operator<=>(const ColliderId&) const = default;
};

/// Sphere around center (local to the pose, metres). World radius: radius times the largest absolute scale.
struct SphereShape
{
	math::Vector3 center;
	float radius = 0.5f;
};

/// Box of full size around center, both local; scaled per axis.
struct BoxShape
{
	math::Vector3 center;
	math::Vector3 size = math::Vector3::One();
};

/// Capsule along the local y axis: height includes both caps (a height below 2 * radius is a sphere). World
/// radius: radius times the larger of |scale.x| and |scale.z|; world height: height times |scale.y|.
struct CapsuleShape
{
	math::Vector3 center;
	float radius = 0.5f;
	float height = 2.0f;
};

/// Static triangle mesh, shared between colliders; scaled per axis.
struct MeshShape
{
	std::shared_ptr<const TriangleMesh> mesh;
};

using ColliderShape = std::variant<SphereShape, BoxShape, CapsuleShape, MeshShape>;

/// World pose of a collider: the transform's position, rotation and lossy scale.
struct Pose
{
	math::Vector3 position;
	math::Quaternion rotation = math::Quaternion::Identity();
	math::Vector3 scale = math::Vector3::One();
};

/// One hit of a ray or sweep query.
struct RaycastHit
{
	/// World point of impact (zero for a sweep that starts inside the collider).
	math::Vector3 point;
	/// World surface normal at the point, unit length, facing the query.
	math::Vector3 normal;
	/// Metres along the query direction from its origin.
	float distance = 0.0f;
	ColliderId colliderId;
	/// The component owning the collider; null for colliders registered in code.
	Collider* collider = nullptr;
	/// Layer of the collider (0..31).
	int layer = 0;

	bool operator==(const RaycastHit&) const = default;
};

} // namespace platform::physics
