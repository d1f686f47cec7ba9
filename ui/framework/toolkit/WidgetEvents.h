#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/ui/EventInterfaces.h"

namespace OlvernLib::UI::Widgets
{

/// Turns the pointer callbacks of a UI object into plain events with state flags, and splits clicks into single
/// and double clicks: a click within DoubleClickSpan seconds of the previous one (real time, so pausing the game
/// does not turn every later click into a double click) is a double click. Main thread only.
class WidgetEvents final : public platform::core::Component,
						   public platform::ui::IPointerDownHandler,
						   public platform::ui::IPointerUpHandler,
						   public platform::ui::IPointerClickHandler,
						   public platform::ui::IPointerEnterHandler,
						   public platform::ui::IPointerExitHandler,
						   public platform::ui::IDragHandler,
						   public platform::ui::IBeginDragHandler,
						   public platform::ui::IEndDragHandler
{
public:
	using PointerEvent = Event<platform::ui::PointerEventData&>;
	PointerEvent onClick;
	PointerEvent onDoubleClick;
	PointerEvent onPointerDown;
	PointerEvent onPointerUp;
	PointerEvent onPointerEnter;
	PointerEvent onPointerExit;
	PointerEvent onBeginDrag;
	PointerEvent onDrag;
	PointerEvent onEndDrag;

	bool PointerIsDown() const { return pointerIsDown; }
	bool PointerIsInside() const { return pointerIsInside; }
	bool IsDragged() const { return isDragged; }
	/// Seconds; 0.125 unless set.
	void SetDoubleClickSpan(float value) { doubleClickSpan = value; }

	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerUp(platform::ui::PointerEventData& eventData) override;
	void OnPointerClick(platform::ui::PointerEventData& eventData) override;
	void OnPointerEnter(platform::ui::PointerEventData& eventData) override;
	void OnPointerExit(platform::ui::PointerEventData& eventData) override;
	void OnDrag(platform::ui::PointerEventData& eventData) override;
	void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
	void OnEndDrag(platform::ui::PointerEventData& eventData) override;

protected:
	void Update() override;
	void OnDisable() override;

private:
	float doubleClickSpan = 0.125f;
	float doubleClickTimer = 0.0f;
	int clickCount = 0;
	bool pointerIsDown = false;
	bool pointerIsInside = false;
	bool isDragged = false;
};

} // namespace OlvernLib::UI::Widgets
