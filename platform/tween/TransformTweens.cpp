/*
 * Turns transform properties into tweens by wrapping a getter and a setter around the transform,
 * registering the tween with the current system and binding it to the transform's object. The
 * start value is read when the delay has ended, not when the shortcut is called. The closures keep
 * a bare transform pointer, so the binding matters: TweenSystem::Update kills the tween when the
 * object is gone.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace platform::tween
{

using math::Quaternion;
using math::Vector3;

namespace
{

// SetTarget returns a plain Tween reference, so this helper hands back the typed shared pointer
// that the shortcuts return.
template <typename T>
std::shared_ptr<T> Bound(std::shared_ptr<T> tween, const core::Transform& transform)
{
	tween->SetTarget(transform.Object());
	return tween;
}

} // namespace

std::shared_ptr<Tweener<Vector3>> DOLocalMove(core::Transform& transform, Vector3 end, float duration)
{
	core::Transform* target = &transform;
	return Bound(TweenSystem::Require().To<Vector3>([target] { return target->LocalPosition(); },
	                                                [target](const Vector3& value) { target->SetLocalPosition(value); },
	                                                end, duration),
	             transform);
}

std::shared_ptr<Tweener<float>> DOLocalMoveX(core::Transform& transform, float end, float duration)
{
	core::Transform* target = &transform;
	return Bound(TweenSystem::Require().To<float>([target] { return target->LocalPosition().x; },
	                                              [target](const float& value)
	                                              {
													  // Rereads the whole position at every step so that y
													  // and z keep what others wrote meanwhile: (1, 2, 3)
													  // with value 5 becomes (5, 2, 3).
													  Vector3 position = target->LocalPosition();
													  position.x = value;
													  target->SetLocalPosition(position);
												  },
	                                              end, duration),
	             transform);
}

std::shared_ptr<Tween> DOLocalRotate(core::Transform& transform, Vector3 end, float duration, RotateMode mode)
{
	core::Transform* target = &transform;
	TweenSystem& system = TweenSystem::Require();
	switch (mode)
	{
		// The end angles become one rotation up front, so whole turns vanish: 360 degrees on an
		// axis ends where 0 does.
		case RotateMode::Fast:
			return Bound(system.To<Quaternion>([target] { return target->LocalRotation(); },
			                                   [target](const Quaternion& value) { target->SetLocalRotation(value); },
			                                   Quaternion::Euler(end), duration),
			             transform);
		case RotateMode::FastBeyond360:
			return Bound(system.To<Vector3>([target] { return target->LocalEulerAngles(); },
			                                [target](const Vector3& value) { target->SetLocalEulerAngles(value); }, end,
			                                duration),
			             transform);
		case RotateMode::LocalAxisAdd:
			break;
	}
	// The start rotation is captured when the tween starts; the setter adds the tweened angles to it.
	auto start = std::make_shared<Quaternion>(Quaternion::Identity());
	// Both closures share start through the pointer; captured by value, the setter would keep its
	// own identity copy. The tween runs from zero to end, and multiplying on the right turns about
	// the object's own axes: end (0, 90, 0) at eased progress 0.5 gives start * Euler(0, 45, 0).
	return Bound(system.To<Vector3>(
					 [target, start]
					 {
						 *start = target->LocalRotation();
						 return Vector3::Zero();
					 },
					 [target, start](const Vector3& added)
					 { target->SetLocalRotation(*start * Quaternion::Euler(added)); },
					 end, duration),
	             transform);
}

std::shared_ptr<Tweener<Vector3>> DOScale(core::Transform& transform, float end, float duration)
{
	return DOScale(transform, Vector3{end, end, end}, duration);
}

std::shared_ptr<Tweener<Vector3>> DOScale(core::Transform& transform, Vector3 end, float duration)
{
	core::Transform* target = &transform;
	return Bound(TweenSystem::Require().To<Vector3>([target] { return target->LocalScale(); },
	                                                [target](const Vector3& value) { target->SetLocalScale(value); },
	                                                end, duration),
	             transform);
}

std::shared_ptr<ShakeTweener> DOShakeRotation(core::Transform& transform, float duration, const ShakeOptions& options)
{
	core::Transform* target = &transform;
	TweenSystem& system = TweenSystem::Require();
	// To only builds a Tweener, so the shake is added directly. It keeps a reference to the
	// system's generator, so the system must still exist when the shake begins.
	return Bound(system.Add(std::make_shared<ShakeTweener>([target] { return target->LocalEulerAngles(); },
	                                                       [target](const Vector3& value)
	                                                       { target->SetLocalEulerAngles(value); },
	                                                       duration, options, system.ShakeRandom())),
	             transform);
}

} // namespace platform::tween
