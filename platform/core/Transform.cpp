/*
 * Keeps the object tree and turns local poses into world poses on demand. A pose or parent change
 * gives the transform a fresh stamp through MarkChanged and tells the tree listener; World() then
 * compares the highest stamp on the way to the root with the one in its cache and recomputes only
 * when they differ, so a parent's change reaches its descendants without visiting them. World
 * setters convert into the parent's space and end in the local setters. Parent pointers, child
 * lists, scene roots and each object's scene must agree, which Detach and AttachTo see to as a
 * pair.
 */
#include "platform/core/Transform.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TreeChanges.h"
#include "platform/core/internal/ObjectWorld.h"

#include <algorithm>

namespace platform::core
{
namespace
{

using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;

// One process-wide counter: a new stamp is larger than every stamp handed out before, so the maximum along an
// ancestor chain grows whenever any link of the chain changes.
std::uint64_t NextStamp()
{
	static std::uint64_t last = 0;
	return ++last;
}

TreeChangeListener& CurrentTreeChangeListener()
{
	static TreeChangeListener listener = nullptr;
	return listener;
}

float Divide(float value, float by)
{
	// A zero parent scale cannot be undone by any local scale, so that axis gets 0 instead of
	// infinity or NaN.
	return by != 0.0f ? value / by : 0.0f;
}

} // namespace

// Stamps start at 1, so the untouched cache with stamp 0 never passes for current and a new
// transform reports HasChanged().
Transform::Transform() : localStamp(NextStamp())
{
	implementedPhases = 0; // no frame callbacks and no start: costs nothing per frame
	started = true;
}

Transform::~Transform() = default;

void Transform::SetParent(Transform* newParent)
{
	SetParent(newParent, true);
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
	SceneObject& object = Object();
	if (object.destroyed || (newParent != nullptr && newParent->Object().destroyed))
	{
		Log::Error("Cannot re-parent a destroyed object: " + object.FullPath());
		return false;
	}
	// IsChildOf counts the transform itself, so this also stops an object from becoming its own
	// parent; a cycle would make the walks to the root endless.
	if (newParent != nullptr && newParent->IsChildOf(*this))
	{
		Log::Error("Cannot make '" + object.FullPath() + "' a child of itself or of its descendant '" +
		           newParent->Object().FullPath() + "'");
		return false;
	}
	if (newParent == parent)
	{
		return true;
	}
	// Copied, because World() returns a reference to the cache, which a query after the move would
	// overwrite.
	const WorldPose before = World();
	Scene& scene = newParent != nullptr ? newParent->Object().GetScene() : object.GetScene();
	Detach();
	AttachTo(newParent, scene);
	if (worldPositionStays)
	{
		if (newParent != nullptr)
		{
			const Vector3 parentScale = newParent->LossyScale();
			// Inverts what World() composes: with a world scale of 6 under a parent scale of 2 the
			// local scale becomes 3.
			localPosition = newParent->WorldToLocalMatrix().MultiplyPoint3x4(before.Position);
			localRotation = Quaternion::Inverse(newParent->Rotation()) * before.Rotation;
			localScale = {Divide(before.LossyScale.x, parentScale.x), Divide(before.LossyScale.y, parentScale.y),
			              Divide(before.LossyScale.z, parentScale.z)};
		}
		else
		{
			localPosition = before.Position;
			localRotation = before.Rotation;
			localScale = before.LossyScale;
		}
	}
	// Needed even when the local values are kept: with an own stamp of 9, moving from a parent at
	// 5 to one at 7 leaves the maximum at 9, and the cache would pass for current.
	MarkChanged();
	object.world.RefreshActivation(object);
	return true;
}

Transform& Transform::Root()
{
	Transform* root = this;
	while (root->parent != nullptr)
	{
		root = root->parent;
	}
	return *root;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
	for (const Transform* link = this; link != nullptr; link = link->parent)
	{
		if (link == &ancestor)
		{
			return true;
		}
	}
	return false;
}

Transform& Transform::GetChild(int index) const
{
	Assert(index >= 0 && index < ChildCount(), "Transform child index out of range");
	return *children[static_cast<std::size_t>(index)];
}

int Transform::SiblingIndex() const
{
	const std::vector<Transform*>& siblings = Siblings();
	return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
	std::vector<Transform*>& siblings = Siblings();
	const auto current = std::find(siblings.begin(), siblings.end(), this);
	const auto target = siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
	if (target < current)
	{
		// From A B C D, moving D to index 1 gives A D B C here; in the other branch, moving A to
		// index 2 gives B C A D. The others keep their order.
		std::rotate(target, current, current + 1);
	}
	else if (current < target)
	{
		std::rotate(current, current + 1, target + 1);
	}
	else
	{
		return;
	}
	NotifyTreeChanged(*this, TreeChange::Place);
}

void Transform::SetAsLastSibling()
{
	SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

Transform* Transform::Find(std::string_view nameOrPath) const
{
	const Transform* current = this;
	while (current != nullptr)
	{
		const std::size_t slash = nameOrPath.find('/');
		const std::string_view segment = nameOrPath.substr(0, slash);
		const auto found = std::find_if(current->children.begin(), current->children.end(),
		                                [&](const Transform* child) { return child->Object().Name() == segment; });
		// Only the first child with a matching name is followed, so a later namesake that does
		// hold the rest of the path is not tried.
		current = found != current->children.end() ? *found : nullptr;
		if (slash == std::string_view::npos)
		{
			break;
		}
		nameOrPath.remove_prefix(slash + 1);
	}
	return const_cast<Transform*>(current);
}

void Transform::SetLocalPosition(Vector3 value)
{
	localPosition = value;
	MarkChanged();
}

void Transform::SetLocalRotation(Quaternion value)
{
	localRotation = value;
	MarkChanged();
}

void Transform::SetLocalScale(Vector3 value)
{
	localScale = value;
	MarkChanged();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation)
{
	localPosition = position;
	localRotation = rotation;
	MarkChanged();
}

Vector3 Transform::Position() const
{
	return World().Position;
}

void Transform::SetPosition(Vector3 value)
{
	SetLocalPosition(parent != nullptr ? parent->WorldToLocalMatrix().MultiplyPoint3x4(value) : value);
}

Quaternion Transform::Rotation() const
{
	return World().Rotation;
}

void Transform::SetRotation(Quaternion value)
{
	SetLocalRotation(parent != nullptr ? Quaternion::Inverse(parent->Rotation()) * value : value);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation)
{
	SetPosition(position);
	SetRotation(rotation);
}

Vector3 Transform::LossyScale() const
{
	return World().LossyScale;
}

void Transform::SetForward(Vector3 value)
{
	if (value.SqrMagnitude() > 1e-10f)
	{
		SetRotation(Quaternion::LookRotation(value));
	}
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp)
{
	const Vector3 direction = worldPosition - Position();
	if (direction.SqrMagnitude() > 1e-10f)
	{
		SetRotation(Quaternion::LookRotation(direction, worldUp));
	}
}

void Transform::LookAt(const Transform& target, Vector3 worldUp)
{
	LookAt(target.Position(), worldUp);
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo)
{
	const Quaternion turn = Quaternion::Euler(eulerAngles);
	if (relativeTo == Space::Self)
	{
		// The side of the product picks the axes: turn on the right acts in the object's own
		// frame, turn on the left in the world's.
		SetLocalRotation(localRotation * turn);
	}
	else
	{
		SetRotation(turn * Rotation());
	}
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle)
{
	const Quaternion turn = Quaternion::AngleAxis(angle, axis);
	const Vector3 position = Position();
	const Quaternion rotation = Rotation();
	// The offset from the point is turned, not the position: (3, 0, 0) turned 180 degrees about y
	// through (1, 0, 0) ends at (-1, 0, 0).
	SetPosition(point + turn * (position - point));
	SetRotation(turn * rotation);
}

void Transform::Translate(Vector3 translation, Space relativeTo)
{
	SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

Matrix4x4 Transform::LocalToWorldMatrix() const
{
	return World().LocalToWorld;
}

Matrix4x4 Transform::WorldToLocalMatrix() const
{
	const WorldPose& pose = World();
	if (pose.InverseStamp != pose.Stamp)
	{
		cache.WorldToLocal = pose.LocalToWorld.Inverse();
		cache.InverseStamp = pose.Stamp;
	}
	return cache.WorldToLocal;
}

std::uint64_t Transform::ChangeStamp() const
{
	std::uint64_t stamp = localStamp;
	for (const Transform* link = parent; link != nullptr; link = link->parent)
	{
		stamp = std::max(stamp, link->localStamp);
	}
	return stamp;
}

const Transform::WorldPose& Transform::World() const
{
	// Goes up to the root first, so the parent's cache is current before it is read. With a local
	// stamp of 5 and a parent at 8 the result is 8, and a cache made at 5 is rebuilt.
	const WorldPose* parentPose = parent != nullptr ? &parent->World() : nullptr;
	const std::uint64_t stamp = parentPose != nullptr ? std::max(localStamp, parentPose->Stamp) : localStamp;
	if (cache.Stamp == stamp)
	{
		return cache;
	}
	const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
	if (parentPose != nullptr)
	{
		cache.LocalToWorld = parentPose->LocalToWorld * local;
		cache.Position = parentPose->LocalToWorld.MultiplyPoint3x4(localPosition);
		cache.Rotation = parentPose->Rotation * localRotation;
		cache.LossyScale = Vector3::Scale(parentPose->LossyScale, localScale);
	}
	else
	{
		cache.LocalToWorld = local;
		cache.Position = localPosition;
		cache.Rotation = localRotation;
		cache.LossyScale = localScale;
	}
	cache.Stamp = stamp;
	return cache;
}

void Transform::MarkChanged()
{
	localStamp = NextStamp();
	NotifyTreeChanged(*this, TreeChange::Pose);
}

std::vector<Transform*>& Transform::Siblings() const
{
	return parent != nullptr ? parent->children : Object().scene->roots;
}

void Transform::Detach()
{
	// Sent while the transform still hangs in its old place, so the listener can see what it
	// leaves; AttachTo reports the new one.
	NotifyTreeChanged(*this, TreeChange::Place);
	// Siblings() goes by parent, so the list is fetched before parent is cleared; the transform
	// must be in it for erase to have a valid position.
	std::vector<Transform*>& siblings = Siblings();
	siblings.erase(std::find(siblings.begin(), siblings.end(), this));
	parent = nullptr;
}

void Transform::AttachTo(Transform* newParent, Scene& scene)
{
	parent = newParent;
	if (newParent != nullptr)
	{
		newParent->children.push_back(this);
	}
	else
	{
		scene.roots.push_back(this);
	}
	// A root finds its siblings through its object's scene, so the scene has to match the roots
	// list it was added to; descendants take it too.
	if (Object().scene != &scene)
	{
		SetScene(scene);
	}
	NotifyTreeChanged(*this, TreeChange::Place);
}

void Transform::SetScene(Scene& scene)
{
	Object().scene = &scene;
	for (Transform* child : children)
	{
		child->SetScene(scene);
	}
}

void SetTreeChangeListener(TreeChangeListener listener)
{
	CurrentTreeChangeListener() = listener;
}

void NotifyTreeChanged(const Transform& changed, TreeChange change)
{
	if (TreeChangeListener listener = CurrentTreeChangeListener())
	{
		listener(changed, change);
	}
}

} // namespace platform::core
