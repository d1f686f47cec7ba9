/*
 * Forwards one captured pointer to the source joystick and, on Update, reads the source's
 * direction back and sends it to the input control. The pointer id is held in an optional, which
 * decides both which events are forwarded and whether Update sends anything. Since Update is
 * silent without a capture, the release itself has to send the final zero.
 */
#include "ui/match/controls/OnScreenStick.h"

#include "libs/utils/D.h"
#include "platform/core/SceneObject.h"
#include "platform/input/DynamicJoystick.h"
#include "platform/ui/RectTransform.h"

namespace Zarnok::UI
{

using platform::math::Vector2;

Vector2 OnScreenStick::Direction() const
{
	const platform::input::DynamicJoystick* joystick = source.Get();
	return joystick != nullptr ? joystick->Direction() : Vector2::Zero();
}

void OnScreenStick::OnPointerDown(platform::ui::PointerEventData& eventData)
{
	// Tests for presence, not for the id's value, so a pointer with id 0 also counts as a capture.
	if (capturingPointer)
	{
		return;
	}
	capturingPointer = eventData.PointerId;
	source->OnPointerDown(eventData.Position);
}

void OnScreenStick::OnDrag(platform::ui::PointerEventData& eventData)
{
	// An empty optional equals no id, so drags without a capture are ignored too.
	if (capturingPointer == eventData.PointerId)
	{
		source->OnDrag(eventData.Position);
	}
}

void OnScreenStick::OnPointerUp(platform::ui::PointerEventData& eventData)
{
	if (capturingPointer != eventData.PointerId)
	{
		return;
	}
	capturingPointer.reset();
	source->OnPointerUp();
	SendValueToControl(Vector2::Zero());
	lastRecordedValue = Vector2::Zero();
	platform::ui::RectTransform* background = backgroundTransform.Get();
	if (retainInitialPosition && background != nullptr)
	{
		// Done after the source has handled the release, so this position is the last one written
		// here.
		background->SetAnchoredPosition(initialPosition);
	}
}

void OnScreenStick::Awake()
{
	const bool configured = source.IsAlive();
	if (!configured)
	{
		SetEnabled(false); // stays out of the frame loop and the event system
	}
	D::Assert(configured, "OnScreenStick on " + Object().FullPath() + ": the source joystick must be set");
	if (const platform::ui::RectTransform* background = backgroundTransform.Get())
	{
		initialPosition = background->AnchoredPosition();
	}
}

void OnScreenStick::OnDisable()
{
	// With the capture gone, a later drag or up of the held pointer is ignored.
	capturingPointer.reset();
	lastRecordedValue = Vector2::Zero();
	// The control base releases the control to zero.
	OnScreenControl::OnDisable();
}

void OnScreenStick::Update()
{
	if (!IsCapturing())
	{
		return;
	}
	const Vector2 direction = Direction();
	// The cut is strict and does not rescale: with a dead zone of 0.25, a length of 0.24 sends
	// zero, while 0.25 and 0.3 go out unchanged.
	const Vector2 stick = deadZone > 0.0f && direction.Magnitude() < deadZone ? Vector2::Zero() : direction;
	SendValueToControl(stick);
	lastRecordedValue = stick;
}

} // namespace Zarnok::UI
