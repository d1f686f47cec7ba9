/*
 * Turns pointer events into a stick value: a press may move the base, then press and drag both
 * place the handle, and that placement computes the value and sends changes to the input control.
 * The raw pointer position is kept and replayed on Update, so the value is measured afresh against
 * wherever the base is now. Awake has to come before the other calls, since it checks the handles
 * and the radius and records the home position that a release uses.
 */
#include "ui/match/controls/JoystickWidget.h"

#include "libs/utils/D.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/ZarnokGui.h"

namespace Zarnok::UI
{

using platform::math::Vector2;
using platform::math::Vector3;

float JoystickWidget::MaxOffsetRadius() const
{
	const platform::ui::Canvas* scaled = canvas.Get();
	return maxOffsetRadius * (scaled != nullptr ? scaled->ScaleFactor() : 1.0f);
}

void JoystickWidget::SetMaxOffsetRadius(float radius)
{
	D::Assert(radius > 0.0f, "JoystickWidget on " + Object().FullPath() + ": the radius must be positive");
	maxOffsetRadius = radius;
}

Vector3 JoystickWidget::JoystickWorldCenter() const
{
	return BaseRect().Position();
}

void JoystickWidget::SetJoystickWorldCenter(Vector3 position)
{
	if (moveContainer)
	{
		BaseRect().SetPosition(position);
	}
}

void JoystickWidget::SetHandlePosition(float x, float y)
{
	// Distances are in radii, so 1 is the edge. With a radius of 100 px and a base at depth 0, a
	// pointer 150 px to its right gives distance 1.5, overdraft 0.5, a handle 100 px to the right
	// and the value (1, 0).
	const float radius = MaxOffsetRadius();
	const Vector3 center = JoystickWorldCenter();
	// The z term cancels the base's depth, so an unclamped handle lands at z 0.
	Vector3 offset{(x - center.x) / radius, (y - center.y) / radius, -center.z / radius};
	const float distance = offset.Magnitude();
	offsetOverdraft = distance > 1.0f ? distance - 1.0f : 0.0f;
	if (distance > 1.0f)
	{
		offset = offset / distance;
	}
	HandleRect().SetPosition(center + offset * radius);
	// The unclamped pointer is stored, so that Update can find the overdraft again after the base
	// has moved.
	lastPosition = {x, y};
	// The dead zone compares with the distance before clamping.
	const Vector2 stick = distance <= deathZone ? Vector2::Zero() : Vector2{offset.x, offset.y};
	SetValue(stick.x, stick.y);
}

void JoystickWidget::SetValue(float x, float y)
{
	value = {x, y};
	if (value != lastValue)
	{
		SendValueToControl(value);
	}
	lastValue = value;
}

void JoystickWidget::ResetHandlePosition()
{
	// Passing the center through SetHandlePosition also replaces lastPosition; otherwise the next
	// Update would pull the handle back to the old pointer.
	const Vector3 center = JoystickWorldCenter();
	SetHandlePosition(center.x, center.y);
	SetValue(0.0f, 0.0f);
}

void JoystickWidget::ResetJoystickPosition()
{
	// Written directly, so the base returns even when moveContainer is false.
	BaseRect().SetPosition(startJoystickPosition);
	HandleRect().SetPosition(startJoystickPosition);
	lastPosition = {startJoystickPosition.x, startJoystickPosition.y};
	SetValue(0.0f, 0.0f);
}

void JoystickWidget::SetJoystickActive(bool active)
{
	BaseRect().Object().SetActive(active);
}

void JoystickWidget::OnPointerDown(platform::ui::PointerEventData& eventData)
{
	if (hasTouch)
	{
		return;
	}
	if (disableJoystickWhenInactive)
	{
		SetJoystickActive(true);
	}
	hasTouch = true;
	pointerId = eventData.PointerId;
	// Puts the pointer aimDir radii away from the base: with aimDir (0.5, 0) and a radius of 100
	// px, the base goes 50 px to the left of the pointer. The base moves first because the handle
	// is measured from it.
	const Vector2 center = eventData.Position - aimDir * MaxOffsetRadius();
	SetJoystickWorldCenter({center, 0.0f});
	SetHandlePosition(eventData.Position.x, eventData.Position.y);
}

void JoystickWidget::OnPointerUp(platform::ui::PointerEventData& eventData)
{
	if (!hasTouch || eventData.PointerId != pointerId)
	{
		return;
	}
	hasTouch = false;
	// The base goes home before the reset, which reads the base's position as the new center.
	SetJoystickWorldCenter(startJoystickPosition);
	ResetHandlePosition();
	if (disableJoystickWhenInactive)
	{
		SetJoystickActive(false);
	}
}

void JoystickWidget::OnDrag(platform::ui::PointerEventData& eventData)
{
	if (hasTouch && eventData.PointerId == pointerId)
	{
		SetHandlePosition(eventData.Position.x, eventData.Position.y);
	}
}

void JoystickWidget::Awake()
{
	const bool configured = handleRoot && joystickContainer && maxOffsetRadius > 0.0f;
	if (!configured)
	{
		SetEnabled(false); // stays out of the frame loop and the event system
	}
	D::Assert(configured, "JoystickWidget on " + Object().FullPath() +
	                          ": the handle and the base must be set and the radius must be positive");
	if (platform::ui::Image* image = GetComponent<platform::ui::Image>())
	{
		image->SetAlphaHitTestMinimumThreshold(minAlpha);
	}
	// The canvas has to be known before the reset below, which scales the radius by it.
	if (const std::shared_ptr<ZarnokGui> gui =
	        DependencyInjectionCore::ContainerHolder::Container().Resolve<ZarnokGui>())
	{
		canvas = &gui->MainCanvas();
	}
	startJoystickPosition = JoystickWorldCenter();
	lastPosition = {startJoystickPosition.x, startJoystickPosition.y};
	ResetHandlePosition();
	if (disableJoystickWhenInactive)
	{
		SetJoystickActive(false);
	}
}

void JoystickWidget::OnDisable()
{
	// Sends the zero while the control base has not yet run its own disabling.
	ResetHandlePosition();
	hasTouch = false;
	pointerId = 0;
	OnScreenControl::OnDisable();
}

void JoystickWidget::Update()
{
	SetHandlePosition(lastPosition.x, lastPosition.y);
}

platform::ui::RectTransform& JoystickWidget::HandleRect() const
{
	return *handleRoot;
}

platform::ui::RectTransform& JoystickWidget::BaseRect() const
{
	return *joystickContainer;
}

} // namespace Zarnok::UI
