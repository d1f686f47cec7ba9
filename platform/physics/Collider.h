#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>

namespace platform::physics
{

namespace internal
{
class PhysicsScene;
}

void RegisterPhysicsComponentTypes();

/// Base of the collider components. An enabled collider on an active object is in the physics world of the
/// current engine, with the object's layer and its transform's world pose and lossy scale (synced before every
/// query and physics step). Disabling, deactivating or destroying it ends its contacts without exit notices. A
/// collider whose shape is unusable (radius 0, no mesh) is in no query. Main thread only.
class Collider : public core::Component
{
public:
	~Collider() override;

	bool IsTrigger() const { return isTrigger; }
	/// Takes effect for the next query and physics step.
	void SetIsTrigger(bool value);
	/// The collider's id in its physics world; invalid while it is not in one.
	ColliderId Id() const { return id; }

	/// The shape in the object's own frame (before the transform's scale).
	virtual ColliderShape Shape() const = 0;

protected:
	Collider() = default;

	/// Subclass setters call this after changing the shape; it takes effect for the next query.
	void ShapeChanged();

	void OnEnable() override;
	void OnDisable() override;

private:
	friend class internal::PhysicsScene;
	friend void RegisterPhysicsComponentTypes();

	internal::PhysicsScene* scene = nullptr;
	ColliderId id;
	std::uint64_t seenStamp = 0;
	int seenLayer = 0;
	bool isTrigger = false;
};

/// A sphere: centre in the object's frame, radius in metres scaled by the largest absolute scale.
class SphereCollider final : public Collider
{
public:
	math::Vector3 Center() const { return center; }
	void SetCenter(math::Vector3 value)
	{
		center = value;
		ShapeChanged();
	}
	float Radius() const { return radius; }
	/// [Limit: > 0 to take part in queries]
	void SetRadius(float value)
	{
		radius = value;
		ShapeChanged();
	}
	ColliderShape Shape() const override { return SphereShape{center, radius}; }

private:
	friend void RegisterPhysicsComponentTypes();

	math::Vector3 center;
	float radius = 0.5f;
};

/// A box: centre and full size in the object's frame, scaled per axis.
class BoxCollider final : public Collider
{
public:
	math::Vector3 Center() const { return center; }
	void SetCenter(math::Vector3 value)
	{
		center = value;
		ShapeChanged();
	}
	math::Vector3 Size() const { return size; }
	/// [Limit: every component >= 0]
	void SetSize(math::Vector3 value)
	{
		size = value;
		ShapeChanged();
	}
	ColliderShape Shape() const override { return BoxShape{center, size}; }

private:
	friend void RegisterPhysicsComponentTypes();

	math::Vector3 center;
	math::Vector3 size = math::Vector3::One();
};

/// A capsule along the object's y axis; height includes both caps.
class CapsuleCollider final : public Collider
{
public:
	math::Vector3 Center() const { return center; }
	void SetCenter(math::Vector3 value)
	{
		center = value;
		ShapeChanged();
	}
	float Radius() const { return radius; }
	/// [Limit: > 0 to take part in queries]
	void SetRadius(float value)
	{
		radius = value;
		ShapeChanged();
	}
	float Height() const { return height; }
	void SetHeight(float value)
	{
		height = value;
		ShapeChanged();
	}
	ColliderShape Shape() const override { return CapsuleShape{center, radius, height}; }

private:
	friend void RegisterPhysicsComponentTypes();

	math::Vector3 center;
	float radius = 0.5f;
	float height = 2.0f;
};

/// Static triangle geometry (map meshes); without a mesh it is in no query.
class MeshCollider final : public Collider
{
public:
	const std::shared_ptr<const TriangleMesh>& SharedMesh() const { return mesh; }
	void SetSharedMesh(std::shared_ptr<const TriangleMesh> value)
	{
		mesh = std::move(value);
		ShapeChanged();
	}
	ColliderShape Shape() const override { return MeshShape{mesh}; }

private:
	std::shared_ptr<const TriangleMesh> mesh;
};

} // namespace platform::physics
