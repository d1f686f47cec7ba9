#pragma once

#include "platform/core/Handle.h"
#include "platform/input/OnScreenControl.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/EventInterfaces.h"

namespace platform::ui
{
class Canvas;
class RectTransform;
} // namespace platform::ui

namespace Zarnok::UI
{

/// A touch stick writing a direction into its input control: the first pointer that goes down on its object
/// captures it until that pointer goes up; the handle follows the pointer within the radius around the base, and
/// the value is the handle's offset over the radius (zero inside the dead zone). An equal value is not sent again.
/// Positions are world positions of the screen-space canvas (screen pixels). Main thread only.
class JoystickWidget : public platform::input::OnScreenControl,
					   public platform::ui::IPointerDownHandler,
					   public platform::ui::IPointerUpHandler,
					   public platform::ui::IDragHandler
{
public:
	/// The handle's travel in screen pixels: the radius in canvas units times the canvas scale factor (1 without
	/// the screen manager's canvas).
	float MaxOffsetRadius() const;
	/// The radius in canvas units. [Limit: > 0; other values are refused with an assertion]
	void SetMaxOffsetRadius(float value);
	/// Fraction of the radius within which the value is zero.
	float DeathZone() const { return deathZone; }
	void SetDeathZone(float zone) { deathZone = zone; }
	void SetMoveContainer(bool canMove) { moveContainer = canMove; }

	/// True while a pointer holds the stick.
	bool HasTouch() const { return hasTouch; }
	/// How far beyond the radius the pointer is, in radii (0 within it).
	float OffsetOverdraft() const { return offsetOverdraft; }
	/// The base's world position when the stick woke.
	platform::math::Vector3 StartJoystickPosition() const { return startJoystickPosition; }
	/// The value computed last (also when it was not sent).
	platform::math::Vector2 Value() const { return value; }

	/// The base's world position.
	platform::math::Vector3 JoystickWorldCenter() const;
	/// Moves the base there, only when the base may move (moveContainer).
	void SetJoystickWorldCenter(platform::math::Vector3 position);

	/// Places the handle toward (x, y) (screen pixels), at most the radius from the base, and sets the value.
	void SetHandlePosition(float x, float y);
	/// Sets the value and sends it when it differs from the last one sent.
	void SetValue(float x, float y);
	/// Handle back onto the base, value zero.
	void ResetHandlePosition();
	/// Base and handle back to the start position, value zero.
	void ResetJoystickPosition();
	/// Shows or hides the base.
	virtual void SetJoystickActive(bool active);

	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerUp(platform::ui::PointerEventData& eventData) override;
	void OnDrag(platform::ui::PointerEventData& eventData) override;

protected:
	/// Asserts that the handle and the base are set and the radius is positive; a stick without them switches
	/// itself off first.
	void Awake() override;
	void OnDisable() override;
	/// Follows a base that moved under a still pointer.
	void Update() override;

private:
	friend void RegisterControlsComponentTypes();

	platform::ui::RectTransform& HandleRect() const;
	platform::ui::RectTransform& BaseRect() const;

	float maxOffsetRadius = 100.0f;
	float deathZone = 0.0f;
	platform::core::Handle<platform::ui::RectTransform> handleRoot;
	platform::core::Handle<platform::ui::RectTransform> joystickContainer;
	bool moveContainer = false;
	bool disableJoystickWhenInactive = false;
	/// Alpha below which the stick's own image does not catch pointers.
	float minAlpha = 0.01f;
	/// Where the pointer sits relative to the base when a touch begins, in radii.
	platform::math::Vector2 aimDir;

	platform::core::Handle<platform::ui::Canvas> canvas;
	platform::math::Vector2 value;
	platform::math::Vector2 lastValue;
	bool hasTouch = false;
	float offsetOverdraft = 0.0f;
	platform::math::Vector3 startJoystickPosition;
	int pointerId = 0;
	platform::math::Vector2 lastPosition;
};

} // namespace Zarnok::UI
