#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"

namespace platform::render
{
class Camera;
}

namespace CameraTools::Sources
{

/// Remembers, when it starts, the field of view and local rotation of the camera on its object so that they can be
/// put back after a scene has changed them. Main thread only.
class CameraSettings final : public platform::core::Component
{
public:
	/// Set in the scene.
	bool isStaticCamera = false;

	bool IsStaticCamera() const { return isStaticCamera; }
	void RestoreSettings();

protected:
	void Start() override;

private:
	platform::render::Camera* cam = nullptr;
	float fov = 0.0f;
	platform::math::Quaternion rotation = platform::math::Quaternion::Identity();
};

} // namespace CameraTools::Sources
