/*
 * Records pointer state before raising the matching event, so handlers that query the flags see
 * the new state, while Update closes the double-click span that OnPointerClick relies on.
 */
#include "ui/framework/toolkit/WidgetEvents.h"

#include "platform/core/Time.h"

namespace OlvernLib::UI::Widgets
{

void WidgetEvents::OnPointerDown(platform::ui::PointerEventData& eventData)
{
	pointerIsDown = true;
	onPointerDown.Raise(eventData);
}

void WidgetEvents::OnPointerUp(platform::ui::PointerEventData& eventData)
{
	pointerIsDown = false;
	onPointerUp.Raise(eventData);
}

void WidgetEvents::OnPointerClick(platform::ui::PointerEventData& eventData)
{
	// The first click is reported at once, without waiting for a second, so a double click raises
	// onClick and then onDoubleClick. A third click before Update clears the count raises
	// onDoubleClick again.
	if (clickCount > 0)
	{
		onDoubleClick.Raise(eventData);
	}
	else
	{
		onClick.Raise(eventData);
	}
	++clickCount;
}

void WidgetEvents::OnPointerEnter(platform::ui::PointerEventData& eventData)
{
	pointerIsInside = true;
	onPointerEnter.Raise(eventData);
}

void WidgetEvents::OnPointerExit(platform::ui::PointerEventData& eventData)
{
	pointerIsInside = false;
	onPointerExit.Raise(eventData);
}

void WidgetEvents::OnDrag(platform::ui::PointerEventData& eventData)
{
	onDrag.Raise(eventData);
}

void WidgetEvents::OnBeginDrag(platform::ui::PointerEventData& eventData)
{
	isDragged = true;
	onBeginDrag.Raise(eventData);
}

void WidgetEvents::OnEndDrag(platform::ui::PointerEventData& eventData)
{
	isDragged = false;
	onEndDrag.Raise(eventData);
}

void WidgetEvents::Update()
{
	if (clickCount <= 0)
	{
		return;
	}
	doubleClickTimer += platform::core::Time::UnscaledDeltaTime();
	// The timer runs from the first click and later clicks do not restart it: with a span of 0.125
	// and frames of 0.05 seconds, it resets on the third frame.
	if (doubleClickTimer >= doubleClickSpan)
	{
		doubleClickTimer = 0.0f;
		clickCount = 0;
	}
}

void WidgetEvents::OnDisable()
{
	// Clears the state without raising up, exit or end-drag events.
	pointerIsDown = false;
	pointerIsInside = false;
	isDragged = false;
	doubleClickTimer = 0.0f;
	clickCount = 0;
}

} // namespace OlvernLib::UI::Widgets
