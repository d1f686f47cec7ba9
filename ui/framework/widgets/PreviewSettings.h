#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Zarnok::UI
{

/// How one 3D preview looks: where the model and the camera sit and how it is lit. Angles in degrees.
struct PreviewSettings
{
	/// Offset of the model container from the rig's origin, and of the camera's look-at point from the container.
	platform::math::Vector3 targetPointOffset;
	/// The container's local rotation (Euler).
	platform::math::Vector3 objectRotation;
	/// Elevation of the camera above the target's horizontal plane.
	float cameraTiltAngle = 0.0f;
	/// Camera to target point (world units).
	float cameraDistance = 5.0f;
	/// Yaw of the camera arm about world up.
	float cameraRotationAngle = 0.0f;
	platform::math::Color backgroundColor = platform::math::Color::Clear();
	/// Only red, green and blue are used.
	platform::math::Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
	platform::math::Color mainLightColor = platform::math::Color::White();
	/// Rotation (Euler) of the main light's direction from world forward.
	platform::math::Vector3 mainLightRotation;
};

} // namespace Zarnok::UI
