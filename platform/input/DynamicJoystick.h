#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform::input
{

/// A joystick that re-centres under the finger where a touch begins. The UI layer forwards pointer down, drag and
/// up in screen pixels; Direction is the offset from the centre over HandleRange, at most length 1. When the object
/// has an OnScreenStick, the direction feeds it.
class DynamicJoystick : public core::Component
{
public:
	/// Registers the type for documents as "DynamicJoystick" (full name "Platform.Input.DynamicJoystick") with the
	/// field "handleRange". Once per process: later calls do nothing.
	static void RegisterTypes();

	/// Pixels of drag for full deflection; 100 unless set. [Limit: > 0; smaller values are raised to 1]
	float HandleRange() const { return handleRange; }
	void SetHandleRange(float value) { handleRange = value > 0.0f ? value : 1.0f; }

	math::Vector2 Direction() const { return direction; }
	math::Vector2 Center() const { return center; }
	bool IsHeld() const { return held; }

	void OnPointerDown(math::Vector2 screenPosition);
	void OnDrag(math::Vector2 screenPosition);
	void OnPointerUp();

protected:
	/// Applies the limit of the handle range to a range read from a document.
	void Awake() override;
	void OnDisable() override;

private:
	void Feed();

	float handleRange = 100.0f;
	math::Vector2 center;
	math::Vector2 direction;
	bool held = false;
};

} // namespace platform::input
