/*
 * Turns a model root from two sources, the drag in Rotate and the idle turn in Update, both ending
 * in ProcessRotate. The times of the last touch and the last enabling hold back the idle turn, and
 * all times are unscaled, so game time scaling does not affect it.
 */
#include "ui/framework/widgets/ModelRotationController.h"

#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"

namespace Zarnok::UI
{

void ModelRotationController::SetStartDelays(float afterTouch, float afterActivation)
{
	startRotateAfterTouchTime = afterTouch;
	startRotateAfterActivationTime = afterActivation;
}

void ModelRotationController::Rotate(platform::math::Vector3 delta)
{
	lastTouchTime = platform::core::Time::UnscaledTime();
	ProcessRotate(delta);
}

void ModelRotationController::SetDefaultRotation()
{
	if (rotationRoot)
	{
		rotationRoot->SetLocalRotation(platform::math::Quaternion::Euler(defaultRotationDegrees));
	}
}

void ModelRotationController::OnEnable()
{
	lastActivationTime = platform::core::Time::UnscaledTime();
}

void ModelRotationController::Update()
{
	const float now = platform::core::Time::UnscaledTime();
	// Both pauses must have passed: with delays of 3 and 1, a touch 2 s ago still blocks the turn,
	// however long ago the component was enabled.
	if (now - lastTouchTime < startRotateAfterTouchTime || now - lastActivationTime < startRotateAfterActivationTime)
	{
		return;
	}
	ProcessRotate(rotateSpeed);
}

void ModelRotationController::ProcessRotate(platform::math::Vector3 speed)
{
	if (rotationRoot)
	{
		// Multiplying on the right turns about the model's own axes. At 90 degrees per second a
		// frame of 0.02 s adds 1.8 degrees.
		rotationRoot->SetLocalRotation(rotationRoot->LocalRotation() *
		                               platform::math::Quaternion::Euler(speed * platform::core::Time::UnscaledDeltaTime()));
	}
}

} // namespace Zarnok::UI
