#include "platform/input/DynamicJoystick.h"

#include "platform/input/OnScreenControl.h"

namespace platform::input
{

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
	direction = math::Vector2::ClampMagnitude((screenPosition - center) / handleRange, 1.0f);
	Feed();
}

void DynamicJoystick::OnPointerUp()
{
	held = false;
	direction = {};
	Feed();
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
