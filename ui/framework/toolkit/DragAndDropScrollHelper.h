#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/framework/toolkit/DragAndDropDisplay.h"
#include "platform/ui/ScrollRect.h"

namespace OlvernLib::UI
{

/// Scrolls a scroll view while a drag of the display holds the pointer inside this object's rect (the edge zone):
/// the deeper into the zone, the faster, as the speed curve says. The content never leaves its scrollable range.
class DragAndDropScrollHelper final : public platform::core::Component
{
public:
	enum class Axis
	{
		Vertical = 0,
		Horizontal = 1,
	};
	enum class VerticalDirection
	{
		Up = 0,
		Down = 1,
	};
	enum class HorizontalDirection
	{
		Right = 0,
		Left = 1,
	};

	void SetScroll(platform::ui::ScrollRect* value) { scroll = value; }
	void SetDisplay(DragAndDropDisplay* value) { display = value; }
	void SetAxis(Axis value) { axis = value; }
	void SetVerticalDirection(VerticalDirection value) { verticalDirection = value; }
	void SetHorizontalDirection(HorizontalDirection value) { horizontalDirection = value; }
	/// Canvas units per second at curve value 1; 200 unless set.
	void SetSpeed(float value) { speed = value; }
	/// Depth into the zone (0..1) to a speed factor; constant 1 unless set.
	void SetSpeedCurve(platform::core::AnimationCurve value) { speedCurve = std::move(value); }
	bool ShowVerticalDirectionEditor() const { return axis == Axis::Vertical; }
	bool ShowHorizontalDirectionEditor() const { return axis == Axis::Horizontal; }

protected:
	void Awake() override;
	void Update() override;

private:
	platform::core::Handle<platform::ui::ScrollRect> scroll;
	platform::core::Handle<DragAndDropDisplay> display;
	platform::core::Handle<platform::ui::RectTransform> checkBounds;
	platform::core::AnimationCurve speedCurve = platform::core::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
	Axis axis = Axis::Vertical;
	VerticalDirection verticalDirection = VerticalDirection::Up;
	HorizontalDirection horizontalDirection = HorizontalDirection::Right;
	float speed = 200.0f;
};

} // namespace OlvernLib::UI
