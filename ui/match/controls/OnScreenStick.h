#pragma once

#include "platform/core/Handle.h"
#include "platform/input/OnScreenControl.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventInterfaces.h"

#include <optional>

namespace platform::input
{
class DynamicJoystick;
}

namespace platform::ui
{
class RectTransform;
}

namespace Zarnok::UI
{

/// A touch stick taking its direction from a dynamic joystick (its source, which this forwards the capturing
/// pointer's down, drag and up to, in screen pixels): while captured it sends the direction to its input control
/// every frame, zero inside the dead zone; the release sends zero once and may put the background back. Other
/// pointers are ignored while one captures it. Main thread only.
class OnScreenStick final : public platform::input::OnScreenControl,
							public platform::ui::IPointerDownHandler,
							public platform::ui::IPointerUpHandler,
							public platform::ui::IDragHandler
{
public:
	/// True from the capturing pointer's down to its up.
	bool IsCapturing() const { return capturingPointer.has_value(); }
	/// The source's direction (length at most 1; zero without a source).
	platform::math::Vector2 Direction() const;
	/// The value sent last while capturing (zero after the release).
	platform::math::Vector2 LastRecordedValue() const { return lastRecordedValue; }
	/// Directions shorter than this send zero; 0 turns the dead zone off.
	void SetDeadZone(float value) { deadZone = value; }

	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerUp(platform::ui::PointerEventData& eventData) override;
	void OnDrag(platform::ui::PointerEventData& eventData) override;

protected:
	/// Keeps the background's position. Asserts that the source is set; a stick without one switches itself off
	/// first.
	void Awake() override;
	void OnDisable() override;
	void Update() override;

private:
	friend void RegisterControlsComponentTypes();

	platform::core::Handle<platform::input::DynamicJoystick> source;
	float deadZone = 0.25f;
	bool retainInitialPosition = true;
	platform::core::Handle<platform::ui::RectTransform> backgroundTransform;

	platform::math::Vector2 lastRecordedValue;
	platform::math::Vector2 initialPosition;
	std::optional<int> capturingPointer;
};

} // namespace Zarnok::UI
