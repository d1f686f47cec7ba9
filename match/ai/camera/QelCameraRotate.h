#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform::core
{
class Transform;
}
namespace platform::render
{
class Camera;
class Light;
} // namespace platform::render

namespace CameraTools
{

/// A showcase camera on its camera's object: it circles a target, drifts on its own when idle (keeping the last
/// drag direction), follows horizontal drags of the primary pointer, flies to focus points and back, and eases
/// its field of view toward a destination. Main thread only.
class QelCameraRotate final : public platform::core::Component
{
public:
	enum class FOV_MODE
	{
		DECAL = 0,
		VISUAL_PART = 1,
	};

	struct Constrain2
	{
		float min = 0.0f;
		float max = 0.0f;
	};

	/// Set in the scene; the constructor's defaults.
	float floatingSpeed = 1.0f;
	float mouseSensX = 15.0f;
	float mouseSensY = 15.0f;
	Constrain2 verticalConstr;
	float decalFOV = 40.0f;
	float visualPartFov = 40.0f;
	/// The orbit centre and look-at target.
	platform::core::Handle<platform::core::Transform> car;
	/// Never orbits.
	bool isSetupCamera = false;
	platform::core::Handle<platform::render::Light> cameraLight;

	void SetFocus(platform::core::Transform* focus);
	void SetPhotoMode(bool isOn);
	void SetFloat(bool isFloating);
	void SetFovDestination(float value) { fovDestination = value; }
	void SetFOVMode(FOV_MODE mode);
	void ToggleLight(bool isOn);

	bool IsFloatAround() const { return isFloatAround; }
	float FovDestination() const { return fovDestination; }

	/// One frame of deltaTime seconds.
	void Step(float deltaTime);

protected:
	void Start() override;
	void Update() override;

private:
	void FocusMode(float deltaTime);
	void OrbitMode(float deltaTime);
	/// Moves and turns toward (position, rotation); true once there and the field of view has arrived.
	bool MoveStep(platform::math::Vector3 position, platform::math::Quaternion rotation, float threshold,
	              float deltaTime);
	bool FovStep(bool snap, float deltaTime);
	platform::math::Vector2 PointerPosition() const;

	platform::render::Camera* camera = nullptr;
	int moveDir = 1;
	bool isFloatAround = true;
	platform::core::Transform* curFocus = nullptr;
	platform::math::Vector3 lastPos;
	platform::math::Quaternion lastRot{0.0f, 0.0f, 0.0f, 0.0f};
	bool isGetLastPos = false;
	bool isCanMoveByMouse = true;
	float origFov = 0.0f;
	float defaultFloatingSpeed = 0.0f;
	float fovDestination = 0.0f;
	platform::math::Vector2 lastMousePos;
	bool isPhotoMode = false;
};

} // namespace CameraTools
