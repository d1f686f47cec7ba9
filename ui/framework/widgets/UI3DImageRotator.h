#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventInterfaces.h"

namespace Zarnok::UI
{

class UI3DImage;

/// Turns a 3D preview by dragging: horizontal pixels turn the camera about the model (yaw kept in 0..360),
/// vertical pixels tilt it within a range; after a pause without touches it turns slowly by itself. The turn per
/// pixel does not depend on the frame rate. Sits next to the UI3DImage.
class UI3DImageRotator final : public platform::core::Component,
							   public platform::ui::IDragHandler,
							   public platform::ui::IPointerDownHandler,
							   public platform::ui::IPointerUpHandler
{
public:
	/// Degrees of yaw per pixel; 10 unless set.
	void SetRotationSensitivity(float value) { rotationSensitivity = value; }
	/// Degrees of tilt per pixel; 2 unless set.
	void SetCameraTiltAngleSensitivity(float value) { cameraTiltAngleSensitivity = value; }
	/// Minimum (x) and maximum (y) tilt; 0..60 unless set.
	void SetCameraTiltAngleRange(platform::math::Vector2 value) { cameraTiltAngleRange = value; }
	void SetRotateLight(bool value) { rotateLight = value; }
	/// Degrees per second of passive turning (0: none) after delay seconds (game time) without touch.
	void SetPassiveRotation(float speed, float delay);

	void OnDrag(platform::ui::PointerEventData& eventData) override;
	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerUp(platform::ui::PointerEventData& eventData) override;
	/// Counts as a touch: restarts the passive delay.
	void SimulateTouch();
	/// Turns by dx degrees of yaw and dy degrees of tilt.
	void ProcessRotation(float dx, float dy);

protected:
	void Awake() override;
	void Update() override;

private:
	platform::core::Handle<UI3DImage> ui3DImage;
	platform::math::Vector2 cameraTiltAngleRange{0.0f, 60.0f};
	float rotationSensitivity = 10.0f;
	float cameraTiltAngleSensitivity = 2.0f;
	float passiveRotateSpeed = 0.0f;
	float passiveRotationTouchDelayTime = 0.0f;
	float lastTouchTime = 0.0f;
	bool rotateLight = false;
};

} // namespace Zarnok::UI
