/*
 * Moves a camera's object after its target by damping a base position towards DesiredPosition and
 * adding shake on top. Each Step first refreshes the smoothed target velocity, because
 * DesiredPosition reads it through TrackedPoint, then closes part of the gap and writes the
 * transform. The base position is kept apart from the transform, so shake never feeds back into
 * the damping.
 */
#include "platform/render/FollowCamera.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace platform::render
{

using math::Mathf;
using math::Quaternion;
using math::Vector3;

namespace
{

constexpr float DefaultFieldOfView = 60.0f;
constexpr float TwoPi = 6.2831853f;

/// The share of a gap closed in deltaTime with damping seconds: 99 % after damping seconds.
float CatchUp(float damping, float deltaTime)
{
	// Zero damping closes the whole gap and keeps the division below defined.
	if (damping <= 0.0f)
	{
		return 1.0f;
	}
	// The factor is ln 100, so deltaTime equal to damping leaves 1 % of the gap. Two half steps
	// leave 10 % of 10 %, the same 1 %, so the result does not depend on the frame rate.
	return 1.0f - std::exp(-4.6051702f * deltaTime / damping);
}

/// Smooth wobble in [-1, 1] from two sines of unrelated periods.
float Wobble(float t, float phase)
{
	// The weights 0.6 and 0.4 add up to 1, which keeps the sum within the range.
	return 0.6f * std::sin(TwoPi * t + phase) + 0.4f * std::sin(TwoPi * 2.31f * t + 1.7f * phase + 0.5f);
}

} // namespace

void FollowCamera::SetFollow(core::Transform* target)
{
	follow = target;
	// Old motion is dropped before Snap, which would otherwise lead the new target by the previous
	// one's velocity.
	smoothedVelocity = Vector3::Zero();
	if (target != nullptr)
	{
		lastTargetPosition = target->Position();
		Snap();
	}
}

Vector3 FollowCamera::TrackedPoint() const
{
	const core::Transform* target = follow.Get();
	if (target == nullptr)
	{
		return Vector3::Zero();
	}
	return target->Position() + framing.trackedObjectOffset + smoothedVelocity * framing.lookaheadTime;
}

Vector3 FollowCamera::DesiredPosition() const
{
	const core::Transform& self = GetTransform();
	const Camera* camera = GetComponent<Camera>();
	const float fieldOfView = camera != nullptr ? camera->FieldOfView() : DefaultFieldOfView;
	const float halfHeight = framing.cameraDistance * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
	const Vector3 up = self.Rotation() * Vector3::Up();
	// Lowering the camera raises the point on screen. With distance 10, 60 degrees and screenY
	// 0.75, halfHeight is about 5.77 and the camera drops 2.89, half of it, putting the point
	// midway between centre and top.
	return TrackedPoint() - self.Forward() * framing.cameraDistance -
	       up * (halfHeight * 2.0f * (framing.screenY - 0.5f));
}

void FollowCamera::Snap()
{
	if (follow.Get() == nullptr)
	{
		return;
	}
	basePosition = DesiredPosition();
	GetTransform().SetPosition(basePosition);
}

void FollowCamera::LateUpdate()
{
	Step(core::Time::DeltaTime());
}

void FollowCamera::Step(float deltaTime)
{
	if (follow.Get() == nullptr)
	{
		return;
	}
	UpdateLookahead(deltaTime);
	const Quaternion rotation = GetTransform().Rotation();
	// The gap is turned into camera axes so that each damping acts on its own axis, then turned
	// back to world space.
	const Vector3 gap = Quaternion::Inverse(rotation) * (DesiredPosition() - basePosition);
	const Vector3 closed(gap.x * CatchUp(framing.xDamping, deltaTime), gap.y * CatchUp(framing.yDamping, deltaTime),
	                     gap.z * CatchUp(framing.zDamping, deltaTime));
	basePosition += rotation * closed;
	noiseTime += deltaTime * noise.frequencyGain;
	GetTransform().SetPosition(basePosition + ShakeOffset());
}

void FollowCamera::UpdateLookahead(float deltaTime)
{
	const Vector3 position = follow->Position();
	if (deltaTime > 0.0f && framing.lookaheadTime > 0.0f)
	{
		const Vector3 velocity = (position - lastTargetPosition) / deltaTime;
		const float share =
			framing.lookaheadSmoothing > 0.0f ? Mathf::Clamp01(deltaTime / framing.lookaheadSmoothing) : 1.0f;
		smoothedVelocity = Vector3::Lerp(smoothedVelocity, velocity, share);
	}
	// Updated even when no velocity is taken, so enabling the lookahead later measures one frame
	// of motion and not the whole distance since.
	lastTargetPosition = position;
}

Vector3 FollowCamera::ShakeOffset() const
{
	if (noise.amplitudeGain == 0.0f)
	{
		return Vector3::Zero();
	}
	const core::Transform& self = GetTransform();
	const Vector3 up = self.Rotation() * Vector3::Up();
	return (self.Right() * Wobble(noiseTime, 0.0f) + up * Wobble(noiseTime, 2.1f)) * noise.amplitudeGain;
}

} // namespace platform::render
