/*
 * Declares one single-method interface per UI event, so a component opts into exactly the events
 * it implements. Pointer handlers share the PointerEventData of their pointer by reference, so
 * what one writes there the next can read. Submit, cancel, select and deselect carry no data.
 */
#pragma once

#include "platform/ui/EventData.h"

namespace platform::ui
{

// Handler interfaces: a component implementing one receives that event (see ExecuteEvents).

class IPointerDownHandler
{
public:
	virtual ~IPointerDownHandler() = default;
	virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Goes to the object recorded at the press, wherever the pointer is released.
class IPointerUpHandler
{
public:
	virtual ~IPointerUpHandler() = default;
	virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler
{
public:
	virtual ~IPointerClickHandler() = default;
	virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler
{
public:
	virtual ~IPointerEnterHandler() = default;
	virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler
{
public:
	virtual ~IPointerExitHandler() = default;
	virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// Sent once, just before the first drag call.
class IBeginDragHandler
{
public:
	virtual ~IBeginDragHandler() = default;
	virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

// Also decides what is dragged: EventSystem looks up the drag target by this interface alone.
class IDragHandler
{
public:
	virtual ~IDragHandler() = default;
	virtual void OnDrag(PointerEventData& eventData) = 0;
};

// Sent on release, and only if a drag had begun.
class IEndDragHandler
{
public:
	virtual ~IEndDragHandler() = default;
	virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler
{
public:
	virtual ~IScrollHandler() = default;
	virtual void OnScroll(PointerEventData& eventData) = 0;
};

/// Submit (Enter) on the selected object.
class ISubmitHandler
{
public:
	virtual ~ISubmitHandler() = default;
	virtual void OnSubmit() = 0;
};

/// The back action (Escape) on the selected object.
class ICancelHandler
{
public:
	virtual ~ICancelHandler() = default;
	virtual void OnCancel() = 0;
};

class ISelectHandler
{
public:
	virtual ~ISelectHandler() = default;
	virtual void OnSelect() = 0;
};

// Called after the selection has already changed.
class IDeselectHandler
{
public:
	virtual ~IDeselectHandler() = default;
	virtual void OnDeselect() = 0;
};

} // namespace platform::ui
