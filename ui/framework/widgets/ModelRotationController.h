#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace Zarnok::UI
{

/// Turns a model slowly by itself (RotateSpeed degrees per second about its own axes, real time) once a while has
/// passed since it was enabled and since the last touch; Rotate turns it by a drag and restarts the touch pause.
class ModelRotationController final : public platform::core::Component
{
public:
	void SetRotationRoot(platform::core::Transform* value) { rotationRoot = value; }
	void SetRotateSpeed(platform::math::Vector3 value) { rotateSpeed = value; }
	/// Seconds of real time without touch, and after enabling, before turning by itself.
	void SetStartDelays(float afterTouch, float afterActivation);
	void SetDefaultRotationDegrees(platform::math::Vector3 value) { defaultRotationDegrees = value; }

	/// Turns by delta degrees per second for this frame and counts as a touch.
	void Rotate(platform::math::Vector3 delta);
	/// The root's local rotation becomes the default Euler angles.
	void SetDefaultRotation();

protected:
	void OnEnable() override;
	void Update() override;

private:
	void ProcessRotate(platform::math::Vector3 speed);

	platform::core::Handle<platform::core::Transform> rotationRoot;
	platform::math::Vector3 rotateSpeed;
	platform::math::Vector3 defaultRotationDegrees;
	float startRotateAfterTouchTime = 0.0f;
	float startRotateAfterActivationTime = 0.0f;
	float lastTouchTime = -1.0e9f;
	float lastActivationTime = -1.0e9f;
};

} // namespace Zarnok::UI
