/*
 * Turns pointer events into a stick direction. A press sets the centre, drags measure from it,
 * release returns to zero, and each step passes the result to the stick through Feed.
 */
#include "platform/input/DynamicJoystick.h"

#include "platform/core/DocumentTypes.h"
#include "platform/input/OnScreenControl.h"

namespace platform::input
{

void DynamicJoystick::RegisterTypes()
{
	if (runtime::TypeRegistry::Of<DynamicJoystick>() != nullptr)
	{
		return;
	}
	core::DocumentTypes::RegisterComponent<DynamicJoystick>("DynamicJoystick", "Platform.Input.DynamicJoystick")
		.Field("handleRange", &DynamicJoystick::handleRange);
}

void DynamicJoystick::OnPointerDown(math::Vector2 screenPosition)
{
	held = true;
	center = screenPosition;
	direction = {};
	Feed();
}

void DynamicJoystick::OnDrag(math::Vector2 screenPosition)
{
	if (!held)
	{
		return;
	}
	// With a range of 100, a drag 50 pixels right gives (0.5, 0) and one of 300 pixels is clamped
	// to (1, 0).
	direction = math::Vector2::ClampMagnitude((screenPosition - center) / handleRange, 1.0f);
	Feed();
}

void DynamicJoystick::OnPointerUp()
{
	held = false;
	direction = {};
	Feed();
}

void DynamicJoystick::Awake()
{
	SetHandleRange(handleRange);
}

void DynamicJoystick::OnDisable()
{
	held = false;
	direction = {};
}

void DynamicJoystick::Feed()
{
	if (OnScreenStick* stick = GetComponent<OnScreenStick>())
	{
		stick->SetDirection(direction);
	}
}

} // namespace platform::input
