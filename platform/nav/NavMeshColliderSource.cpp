/*
 * Turns the scene's colliders into navigation geometry. AddSceneColliders filters them and hands
 * each one to AddCollider, which bakes position, rotation and absolute scale into a world-space
 * box, or passes a mesh on to AddMesh for its triangles. A collider counts only when the geometry
 * accepted it, so a refused shape is skipped without stopping the rest.
 */
#include "platform/nav/NavMeshColliderSource.h"

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriangleMesh.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace platform::nav
{

namespace
{

// Mirrored objects have negative scale, and NavMeshGeometry::AddBox refuses negative half sizes.
math::Vector3 Abs(math::Vector3 v)
{
	return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

bool AddMesh(NavMeshGeometry& geometry, const core::Transform& transform, const physics::TriangleMesh& mesh)
{
	const std::span<const float> local = mesh.Vertices();
	std::vector<math::Vector3> world;
	world.reserve(local.size() / 3);
	// The bound i + 2 leaves out a trailing incomplete triple.
	for (std::size_t i = 0; i + 2 < local.size(); i += 3)
	{
		world.push_back(transform.TransformPoint({local[i], local[i + 1], local[i + 2]}));
	}
	return geometry.AddTriangles(world, mesh.Indices(), true);
}

bool AddCollider(NavMeshGeometry& geometry, const physics::Collider& collider)
{
	const core::Transform& transform = collider.GetTransform();
	const math::Vector3 scale = Abs(transform.LossyScale());
	const math::Quaternion rotation = transform.Rotation();
	const physics::ColliderShape shape = collider.Shape();
	if (const auto* box = std::get_if<physics::BoxShape>(&shape))
	{
		return geometry.AddBox(
			{transform.TransformPoint(box->center), math::Vector3::Scale(box->size, scale) * 0.5f, rotation, true});
	}
	if (const auto* sphere = std::get_if<physics::SphereShape>(&shape))
	{
		// Scale (1, 3, 2) and radius 0.5 give half extents of 1.5. Rotation is dropped because a
		// sphere looks the same in every orientation.
		const float radius = sphere->radius * std::max({scale.x, scale.y, scale.z});
		return geometry.AddBox(
			{transform.TransformPoint(sphere->center), {radius, radius, radius}, math::Quaternion::Identity(), false});
	}
	if (const auto* capsule = std::get_if<physics::CapsuleShape>(&shape))
	{
		const float radius = capsule->radius * std::max(scale.x, scale.z);
		// The height includes both caps, so half of it may not fall below the radius: height 1,
		// radius 0.5 and scale (2, 1, 2) give radius 1 and half height 1, not 0.5.
		const float halfHeight = std::max(capsule->height * scale.y * 0.5f, radius);
		return geometry.AddBox(
			{transform.TransformPoint(capsule->center), {radius, halfHeight, radius}, rotation, false});
	}
	const auto& mesh = std::get<physics::MeshShape>(shape).mesh;
	return mesh != nullptr && AddMesh(geometry, transform, *mesh);
}

} // namespace

int AddSceneColliders(NavMeshGeometry& geometry, std::uint32_t layerMask)
{
	int added = 0;
	for (const physics::Collider* collider : core::EngineObject::FindObjectsOfType<physics::Collider>())
	{
		if (collider->IsActiveAndEnabled() && !collider->IsTrigger() &&
		    core::LayerMask::Contains(layerMask, collider->Object().Layer()) && AddCollider(geometry, *collider))
		{
			++added;
		}
	}
	return added;
}

} // namespace platform::nav
