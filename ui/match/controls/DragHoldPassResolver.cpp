/*
 * Times a press in Update and routes drag events to the held or the passed set by the
 * holdPerformed flag. The timer stands still during a drag, so a drag that began as passed does
 * not turn into a held one midway. Disabling the component drops press, drag and hold without
 * raising an end event.
 */
#include "ui/match/controls/DragHoldPassResolver.h"

#include "platform/core/Time.h"

namespace Zarnok::UI
{

void DragHoldPassResolver::OnPointerDown(platform::ui::PointerEventData& eventData)
{
	if (isPressed)
	{
		return;
	}
	isPressed = true;
	pointerId = eventData.PointerId;
	pointerPosition = eventData.Position;
}

void DragHoldPassResolver::OnPointerUp(platform::ui::PointerEventData& eventData)
{
	if (!isPressed || eventData.PointerId != pointerId)
	{
		return;
	}
	// A performed hold stays performed until its drag ends.
	isPressed = false;
	holdTimer = 0.0f;
}

void DragHoldPassResolver::OnBeginDrag(platform::ui::PointerEventData& eventData)
{
	if (isDragged)
	{
		return;
	}
	isDragged = true;
	pointerPosition = eventData.Position;
	(holdPerformed ? OnBeginDragHolded : OnBeginDragPassed).Raise(eventData);
}

void DragHoldPassResolver::OnDrag(platform::ui::PointerEventData& eventData)
{
	pointerPosition = eventData.Position;
	(holdPerformed ? OnDragHolded : OnDragPassed).Raise(eventData);
}

void DragHoldPassResolver::OnEndDrag(platform::ui::PointerEventData& eventData)
{
	(holdPerformed ? OnEndDragHolded : OnEndDragPassed).Raise(eventData);
	// Cleared after the raise, because holdPerformed picks which end event goes out.
	isDragged = false;
	holdPerformed = false;
	holdTimer = 0.0f;
}

void DragHoldPassResolver::OnDisable()
{
	isPressed = false;
	isDragged = false;
	holdPerformed = false;
	holdTimer = 0.0f;
}

void DragHoldPassResolver::Update()
{
	if (!isPressed || isDragged)
	{
		return;
	}
	holdTimer += platform::core::Time::DeltaTime();
	// With the default of 2 seconds, a timer at exactly 2.0 still waits.
	if (holdTimer <= holdInterval || holdPerformed)
	{
		return;
	}
	// Set before OnBeginDrag, which reads it to choose the held event.
	holdPerformed = true;
	if (beginDragOnHoldPerformed)
	{
		// Listeners of a drag begun here get an event with just the pointer id and positions
		// filled in.
		platform::ui::PointerEventData held;
		held.PointerId = pointerId;
		held.Position = pointerPosition;
		held.PressPosition = pointerPosition;
		OnBeginDrag(held);
	}
}

} // namespace Zarnok::UI
