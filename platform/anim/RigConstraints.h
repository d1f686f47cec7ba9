#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace platform::anim
{

/// Two-bone IK: rotates Root and Mid so that Tip reaches Target (or gets as close as the bone lengths allow),
/// bending in the plane the chain already bends in. Weight 0..1 blends from the animated pose. Runs in the
/// animation phase after the animators, while enabled; Solve applies it by hand.
class TwoBoneIKConstraint : public core::Component
{
public:
	core::Handle<core::Transform> root;
	core::Handle<core::Transform> mid;
	core::Handle<core::Transform> tip;
	core::Handle<core::Transform> target;
	/// 0 leaves the pose, 1 reaches the target. Clamped to 0..1.
	float weight = 1.0f;

	/// Applies the constraint once; false (nothing changed) when a transform is missing or a bone has no length.
	bool Solve();

protected:
	void OnEnable() override;
	void OnDisable() override;
};

/// Turns the object so that its forward axis points at Target, blended by weight 0..1. Runs like the IK.
class AimConstraint : public core::Component
{
public:
	core::Handle<core::Transform> target;
	float weight = 1.0f;

	/// Applies the constraint once; false when the target is missing or at the object's position.
	bool Solve();

protected:
	void OnEnable() override;
	void OnDisable() override;
};

} // namespace platform::anim
