#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace platform::render
{

/// Where a follow camera frames its target and how it catches up with it.
struct FollowCameraFraming
{
	/// Distance from the camera to the tracked point along the camera's view.
	float cameraDistance = 10.0f;
	/// Added to the target's position to give the tracked point.
	math::Vector3 trackedObjectOffset;
	/// Seconds to cover most of a gap along the camera's right, up and forward axes; 0 follows at once.
	float xDamping = 1.0f;
	float yDamping = 1.0f;
	float zDamping = 1.0f;
	/// Height of the tracked point on the screen, as a fraction from the bottom (0.5 the centre).
	float screenY = 0.5f;
	/// Seconds of the target's motion to lead by, and seconds over which that motion is smoothed.
	float lookaheadTime = 0.0f;
	float lookaheadSmoothing = 0.0f;
};

/// Camera shake: a smooth wobble across the view of amplitudeGain units at frequencyGain cycles a second.
struct FollowCameraNoise
{
	float amplitudeGain = 0.0f;
	float frequencyGain = 0.0f;
};

/// A follow rig on a camera's object: every late update it moves the object so that the tracked point (the
/// target's position plus the offset, led by its motion) sits at the framing's distance in front of the camera
/// and at its screen height, damped per camera axis, then adds the shake. The object's rotation is its own (set
/// by whoever tunes the camera); the vertical field of view is the camera's on the same object, or 60 degrees.
/// Game time. Main thread only.
class FollowCamera final : public core::Component
{
public:
	FollowCameraFraming& Framing() { return framing; }
	const FollowCameraFraming& Framing() const { return framing; }
	FollowCameraNoise& Noise() { return noise; }
	const FollowCameraNoise& Noise() const { return noise; }

	/// The transform followed; none stops the rig where it is. A new target is framed at once.
	void SetFollow(core::Transform* target);
	core::Transform* Follow() const { return follow.Get(); }

	/// The target's position plus the offset and the lead; zero without a target.
	math::Vector3 TrackedPoint() const;
	/// Where the undamped, unshaken camera would stand now.
	math::Vector3 DesiredPosition() const;
	/// Moves the camera straight to the desired position (no damping, no shake).
	void Snap();
	/// One frame of deltaTime seconds.
	void Step(float deltaTime);

protected:
	void LateUpdate() override;

private:
	math::Vector3 ShakeOffset() const;
	void UpdateLookahead(float deltaTime);

	FollowCameraFraming framing;
	FollowCameraNoise noise;
	core::Handle<core::Transform> follow;
	math::Vector3 basePosition;
	math::Vector3 lastTargetPosition;
	math::Vector3 smoothedVelocity;
	float noiseTime = 0.0f;
};

} // namespace platform::render
