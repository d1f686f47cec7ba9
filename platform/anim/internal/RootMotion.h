#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform::anim
{
struct AnimationClip;
struct CurveBinding;
} // namespace platform::anim

namespace platform::anim::internal
{

/// Motion of the animator's own object over a stretch of play time, in that object's frame at the start: move by
/// Position along the object's own axes, then turn by Rotation.
struct RootDelta
{
	math::Vector3 Position;
	math::Quaternion Rotation = math::Quaternion::Identity();
};

/// True for curves on the animator object's own local position or local Euler angles: they drive root motion and
/// are never written as a pose.
bool IsRootMotionBinding(const CurveBinding& binding);

/// The root motion of clip between two play times (seconds, not wrapped; times of a looping clip count the loops
/// played, at most 16 loops are summed). Zero for a clip without root curves or of length 0.
RootDelta ClipRootDelta(const AnimationClip& clip, float fromSeconds, float toSeconds);

/// a then b.
RootDelta Then(const RootDelta& a, const RootDelta& b);
/// The weighted sum of deltas (weights should sum to at most 1): positions add up, rotations turn by their share.
void Accumulate(RootDelta& sum, const RootDelta& delta, float weight);

} // namespace platform::anim::internal
