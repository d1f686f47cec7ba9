#pragma once

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::core
{

class Scene;

/// Axes a rotation or translation refers to.
enum class Space
{
	Self,
	World,
};

/// Position, rotation and scale of a scene object relative to its parent, and the object hierarchy (parent and
/// ordered children; sibling order is search order for finds and draw order for UI). Every object has exactly one,
/// as its first component; it cannot be destroyed alone. World values are cached and recomputed on demand, so
/// queries always see current poses. Angles in degrees; the frame is left-handed (+z forward, +y up).
class Transform : public Component
{
public:
	using Vector3 = math::Vector3;
	using Quaternion = math::Quaternion;
	using Matrix4x4 = math::Matrix4x4;

	Transform();
	~Transform() override;

	// Hierarchy.

	/// nullptr for a root.
	Transform* Parent() const { return parent; }
	/// Re-parents keeping the world pose, as assigning the parent does.
	void SetParent(Transform* newParent);
	/// Re-parents as the last child of newParent (nullptr: a root of the object's scene). worldPositionStays keeps
	/// the world pose, otherwise the local values are kept. Returns false, changing nothing (logged error), when
	/// newParent is this transform or one of its descendants or belongs to a destroyed object.
	bool SetParent(Transform* newParent, bool worldPositionStays);
	/// The topmost ancestor (this transform for a root).
	Transform& Root();
	/// True when ancestor is this transform or one of its ancestors.
	bool IsChildOf(const Transform& ancestor) const;
	int ChildCount() const { return static_cast<int>(children.size()); }
	/// Child by sibling index. [Limit: 0 <= index < ChildCount(); asserts otherwise]
	Transform& GetChild(int index) const;
	/// Position among the siblings (the scene's roots for a root).
	int SiblingIndex() const;
	/// Moves to index among the siblings, clamped to the valid range.
	void SetSiblingIndex(int index);
	void SetAsFirstSibling() { SetSiblingIndex(0); }
	void SetAsLastSibling();
	/// Direct child named name, or the descendant at a "A/B/C" path below this transform; inactive children
	/// included; names compare ordinally. nullptr when none.
	Transform* Find(std::string_view nameOrPath) const;

	// Local pose (relative to the parent).

	Vector3 LocalPosition() const { return localPosition; }
	void SetLocalPosition(Vector3 value);
	Quaternion LocalRotation() const { return localRotation; }
	void SetLocalRotation(Quaternion value);
	Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
	void SetLocalEulerAngles(Vector3 value) { SetLocalRotation(Quaternion::Euler(value)); }
	Vector3 LocalScale() const { return localScale; }
	void SetLocalScale(Vector3 value);
	void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

	// World pose.

	Vector3 Position() const;
	void SetPosition(Vector3 value);
	Quaternion Rotation() const;
	void SetRotation(Quaternion value);
	Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
	void SetEulerAngles(Vector3 value) { SetRotation(Quaternion::Euler(value)); }
	void SetPositionAndRotation(Vector3 position, Quaternion rotation);
	/// World scale as the product of the local scales up the chain (exact without rotated non-uniform scale).
	Vector3 LossyScale() const;
	/// World +z axis of the object.
	Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
	/// Rotates the object to look along value (world up kept as up); a zero vector changes nothing.
	void SetForward(Vector3 value);
	Vector3 Right() const { return Rotation() * Vector3::Right(); }
	Vector3 Up() const { return Rotation() * Vector3::Up(); }

	// Operations.

	/// Rotates so that forward points at worldPosition with up as close to worldUp as possible. Looking at its own
	/// position changes nothing.
	void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());
	void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up());
	/// Rotates by eulerAngles (z, then x, then y) about the object's own axes or the world axes.
	void Rotate(Vector3 eulerAngles, Space relativeTo);
	/// Rotates by angle degrees about axis (world) through point (world), moving and turning the object.
	void RotateAround(Vector3 point, Vector3 axis, float angle);
	/// Moves by translation along the object's own axes or the world axes (own axes include no scale).
	void Translate(Vector3 translation, Space relativeTo);

	// Conversions.

	Matrix4x4 LocalToWorldMatrix() const;
	Matrix4x4 WorldToLocalMatrix() const;
	/// Local point to world (position, rotation and scale).
	Vector3 TransformPoint(Vector3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
	Vector3 InverseTransformPoint(Vector3 point) const { return WorldToLocalMatrix().MultiplyPoint3x4(point); }
	/// Local direction to world: rotation only, length kept.
	Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
	Vector3 InverseTransformDirection(Vector3 direction) const { return Quaternion::Inverse(Rotation()) * direction; }
	/// Local vector to world: rotation and scale, no translation.
	Vector3 TransformVector(Vector3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
	Vector3 InverseTransformVector(Vector3 vector) const { return WorldToLocalMatrix().MultiplyVector(vector); }

	// Change tracking for physics, navigation and UI layout.

	/// Grows whenever the world pose may have changed: the own local pose, the parent, or any ancestor's pose.
	/// Watchers keep the last value they saw.
	std::uint64_t ChangeStamp() const;
	/// True when the pose changed since SetHasChanged(false).
	bool HasChanged() const { return ChangeStamp() > seenStamp; }
	void SetHasChanged(bool value) { seenStamp = value ? 0 : ChangeStamp(); }

private:
	friend class SceneObject;
	friend class internal::ObjectWorld;
	friend class internal::SceneSystem;

	struct WorldPose
	{
		Matrix4x4 LocalToWorld;
		Matrix4x4 WorldToLocal; // valid while InverseStamp == Stamp
		Quaternion Rotation;
		Vector3 Position;
		Vector3 LossyScale;
		std::uint64_t Stamp = 0;
		std::uint64_t InverseStamp = 0;
	};

	const WorldPose& World() const;
	void MarkChanged();
	std::vector<Transform*>& Siblings() const;
	void Detach();
	void AttachTo(Transform* newParent, Scene& scene);
	void SetScene(Scene& scene);

	Transform* parent = nullptr;
	std::vector<Transform*> children;
	Vector3 localPosition;
	Quaternion localRotation = Quaternion::Identity();
	Vector3 localScale = Vector3::One();
	std::uint64_t localStamp = 0;
	std::uint64_t seenStamp = 0;
	mutable WorldPose cache;
};

} // namespace platform::core
