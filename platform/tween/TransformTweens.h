#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Shake.h"
#include "platform/tween/Tweener.h"

#include <memory>

namespace platform::core
{
class Transform;
}

namespace platform::tween
{

/// How a rotation tween reaches its end angles.
enum class RotateMode
{
	Fast,          // the shortest way to the end rotation
	FastBeyond360, // Euler angles interpolated as numbers: 0 to 720 turns twice
	LocalAxisAdd,  // the end angles are added about the object's own axes to the start rotation
};

// Shortcuts on transforms. Each makes a tween in the current TweenSystem (asserts when none), bound to the
// transform's object (destroying the object kills it) and returns it for further settings. Durations in seconds.

/// Local position to end.
std::shared_ptr<Tweener<math::Vector3>> DOLocalMove(core::Transform& transform, math::Vector3 end, float duration);
/// Local x to end.
std::shared_ptr<Tweener<float>> DOLocalMoveX(core::Transform& transform, float end, float duration);
/// Local rotation to the Euler angles end (degrees) as mode says.
std::shared_ptr<Tween> DOLocalRotate(core::Transform& transform, math::Vector3 end, float duration, RotateMode mode);
/// Uniform local scale to end.
std::shared_ptr<Tweener<math::Vector3>> DOScale(core::Transform& transform, float end, float duration);
/// Local scale to end.
std::shared_ptr<Tweener<math::Vector3>> DOScale(core::Transform& transform, math::Vector3 end, float duration);
/// Shakes the local Euler angles (degrees, strength per axis).
std::shared_ptr<ShakeTweener> DOShakeRotation(core::Transform& transform, float duration, const ShakeOptions& options);

} // namespace platform::tween
