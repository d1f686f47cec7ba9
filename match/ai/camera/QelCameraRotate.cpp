/*
 * Moves one camera along one of three paths chosen in Step: easing to a focus transform, easing
 * back to a saved pose, or circling the car. FocusMode saves the pose before it first moves the
 * camera, and isGetLastPos then makes Step fly back once floating resumes. The mode setters change
 * flags, speeds and destinations, while the motion itself happens in later steps. MoveStep and
 * OrbitMode both ease the view through FovStep toward the shared fovDestination.
 */
#include "match/ai/camera/QelCameraRotate.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

#include <cmath>

namespace CameraTools
{

using platform::math::Mathf;
using platform::math::Quaternion;
using platform::math::Vector2;
using platform::math::Vector3;

namespace
{

// Distance from the goal at which a flight counts as arrived; easing alone would only creep
// closer.
constexpr float ArrivalThreshold = 0.01f;

/// Turns from's direction toward to's by t of the angle between them and blends the lengths.
Vector3 SlerpPosition(Vector3 from, Vector3 to, float t)
{
	t = Mathf::Clamp01(t);
	const float fromLength = from.Magnitude();
	const float toLength = to.Magnitude();
	// A vector of almost no length has no usable direction, so the positions are blended in a
	// straight line.
	if (fromLength < 1e-6f || toLength < 1e-6f)
	{
		return Vector3::Lerp(from, to, t);
	}
	const Vector3 a = from / fromLength;
	const Vector3 b = to / toLength;
	// Rounding can push the dot product of two unit vectors slightly past 1, where acos would
	// return NaN.
	const float angle = std::acos(Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f));
	const float length = Mathf::Lerp(fromLength, toLength, t);
	// For nearly parallel directions sin(angle) approaches zero, and the division below would lose
	// its meaning.
	if (angle < 1e-5f)
	{
		return Vector3::Lerp(a, b, t).Normalized() * length;
	}
	const float sinAngle = std::sin(angle);
	const Vector3 direction = a * (std::sin((1.0f - t) * angle) / sinAngle) + b * (std::sin(t * angle) / sinAngle);
	return direction * length;
}

// Gives nullptr without a current input system, which the callers treat as no press.
const platform::input::PointerState* Pointer()
{
	const platform::input::InputSystem* input = platform::input::InputSystem::Current();
	return input != nullptr ? &input->Pointer() : nullptr;
}

} // namespace

void QelCameraRotate::Start()
{
	camera = GetComponent<platform::render::Camera>();
	origFov = camera != nullptr ? camera->FieldOfView() : 0.0f;
	fovDestination = origFov;
	if (car != nullptr)
	{
		GetTransform().LookAt(*car);
	}
	lastMousePos = PointerPosition();
	// Kept so that leaving photo mode can restore the speed it set to zero.
	defaultFloatingSpeed = floatingSpeed;
}

void QelCameraRotate::SetFocus(platform::core::Transform* focus)
{
	// With a null focus the camera leaves its orbit and FocusMode moves it nowhere.
	curFocus = focus;
	isFloatAround = false;
}

void QelCameraRotate::SetPhotoMode(bool isOn)
{
	isPhotoMode = isOn;
	if (isOn)
	{
		floatingSpeed = 0.0f;
		return;
	}
	// Leaving photo mode starts the orbit even if floating was off before.
	isFloatAround = true;
	floatingSpeed = defaultFloatingSpeed;
	fovDestination = origFov;
}

void QelCameraRotate::SetFloat(bool isFloating)
{
	isFloatAround = isFloating;
	if (isFloating)
	{
		fovDestination = origFov;
	}
}

void QelCameraRotate::SetFOVMode(FOV_MODE mode)
{
	switch (mode)
	{
		case FOV_MODE::DECAL:
			fovDestination = decalFOV;
			break;
		case FOV_MODE::VISUAL_PART:
			fovDestination = visualPartFov;
			break;
	}
}

void QelCameraRotate::ToggleLight(bool isOn)
{
	if (cameraLight != nullptr)
	{
		cameraLight->SetEnabled(isOn);
	}
}

void QelCameraRotate::Update()
{
	Step(platform::core::Time::DeltaTime());
}

void QelCameraRotate::Step(float deltaTime)
{
	if (!isFloatAround || isSetupCamera)
	{
		FocusMode(deltaTime);
	}
	else
	{
		// The orbit waits until the return flight reports arrival; photo mode bypasses the flight.
		if (isGetLastPos && !isPhotoMode)
		{
			if (MoveStep(lastPos, lastRot, ArrivalThreshold, deltaTime))
			{
				isGetLastPos = false;
			}
			return;
		}
		OrbitMode(deltaTime);
	}
	lastMousePos = PointerPosition();
}

void QelCameraRotate::FocusMode(float deltaTime)
{
	const platform::input::PointerState* pointer = Pointer();
	// A press ends the focus: the next Step takes the other branch, unless isSetupCamera holds the
	// camera here.
	if (pointer != nullptr && pointer->pressedThisFrame)
	{
		isFloatAround = true;
		fovDestination = origFov;
	}
	// Saved once, before MoveStep moves anything, so going from one focus to another still returns
	// to the pose held before the first.
	if (!isGetLastPos)
	{
		lastPos = GetTransform().Position();
		lastRot = GetTransform().Rotation();
		isGetLastPos = true;
	}
	if (curFocus != nullptr)
	{
		MoveStep(curFocus->Position(), curFocus->Rotation(), ArrivalThreshold, deltaTime);
	}
}

void QelCameraRotate::OrbitMode(float deltaTime)
{
	platform::core::Transform& self = GetTransform();
	const platform::input::PointerState* pointer = Pointer();
	if (pointer != nullptr && pointer->pressedThisFrame)
	{
		isCanMoveByMouse = true;
	}
	// A new touch can begin far from the last one; restarting from its position keeps that gap
	// from counting as a drag.
	if (const platform::input::InputSystem* input = platform::input::InputSystem::Current();
	    input != nullptr && input->TouchBeganThisFrame())
	{
		lastMousePos = PointerPosition();
	}
	const Vector3 centre = car != nullptr ? car->Position() : Vector3::Zero();
	if (pointer != nullptr && pointer->pressed && isCanMoveByMouse)
	{
		const Vector2 now = PointerPosition();
		const float dx = now.x - lastMousePos.x;
		if (dx != 0.0f)
		{
			moveDir = dx > 0.0f ? 1 : -1;
		}
		Vector3 position = self.Position();
		// A rising pointer y lowers the camera. From height 3 with limits 1 to 5, a rise of 1
		// gives a target of 2; with mouseSensY 15 and a 0.02 s frame the blend is 0.3, so the
		// height becomes 2.7.
		const float height =
			Mathf::Clamp(position.y - (now.y - lastMousePos.y), verticalConstr.min, verticalConstr.max);
		position.y = Mathf::Lerp(position.y, height, Mathf::Clamp01(mouseSensY * deltaTime));
		self.SetPosition(position);
		// Aims again after the height change; turning about the centre's vertical axis then keeps
		// the centre in view.
		self.LookAt(centre);
		self.RotateAround(centre, Vector3::Up(), dx * deltaTime * mouseSensX);
	}
	else
	{
		self.RotateAround(centre, Vector3::Up(), floatingSpeed * static_cast<float>(moveDir) * deltaTime);
	}
	FovStep(false, deltaTime);
}

bool QelCameraRotate::MoveStep(Vector3 position, Quaternion rotation, float threshold, float deltaTime)
{
	platform::core::Transform& self = GetTransform();
	// Positions are treated as directions from the world origin, so the path bends around it. A
	// 0.02 s frame covers 4 percent of what remains.
	self.SetPosition(SlerpPosition(self.Position(), position, 2.0f * deltaTime));
	self.SetRotation(Quaternion::Slerp(self.Rotation(), rotation, 2.0f * deltaTime));
	if (Vector3::Distance(self.Position(), position) <= threshold)
	{
		// With a destination of 40, a view of 39.5 is close enough to snap and finish, while 38
		// keeps easing. Without a camera, arrival rests on position alone.
		const float fov = camera != nullptr ? camera->FieldOfView() : fovDestination;
		return FovStep(fov >= fovDestination - 1.0f, deltaTime);
	}
	FovStep(false, deltaTime);
	return false;
}

// Returns snap unchanged, which makes it MoveStep's arrival result.
bool QelCameraRotate::FovStep(bool snap, float deltaTime)
{
	if (camera == nullptr)
	{
		return snap;
	}
	camera->SetFieldOfView(Mathf::Lerp(camera->FieldOfView(), fovDestination, Mathf::Clamp01(2.0f * deltaTime)));
	if (snap)
	{
		camera->SetFieldOfView(fovDestination);
	}
	return snap;
}

Vector2 QelCameraRotate::PointerPosition() const
{
	const platform::input::PointerState* pointer = Pointer();
	return pointer != nullptr ? pointer->position : Vector2::Zero();
}

} // namespace CameraTools
