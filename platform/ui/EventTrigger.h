#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UIEvent.h"

#include <vector>

namespace platform::ui
{

/// Kinds of event an event trigger entry listens to.
enum class EventTriggerType
{
	PointerEnter,
	PointerExit,
	PointerDown,
	PointerUp,
	PointerClick,
	BeginDrag,
	Drag,
	EndDrag,
	Scroll,
};

/// Receives the pointer events of its object and calls the callbacks of the entries of that kind, in entry order.
class EventTrigger final : public core::Component,
						   public IPointerEnterHandler,
						   public IPointerExitHandler,
						   public IPointerDownHandler,
						   public IPointerUpHandler,
						   public IPointerClickHandler,
						   public IBeginDragHandler,
						   public IDragHandler,
						   public IEndDragHandler,
						   public IScrollHandler
{
public:
	struct Entry
	{
		EventTriggerType EventId = EventTriggerType::PointerClick;
		UIEvent<PointerEventData&> Callback;
	};

	/// Adds an entry for kind and returns its callback event. The reference stays valid until the next add.
	UIEvent<PointerEventData&>& AddEntry(EventTriggerType kind);
	const std::vector<Entry>& Triggers() const { return triggers; }

	void OnPointerEnter(PointerEventData& eventData) override { Raise(EventTriggerType::PointerEnter, eventData); }
	void OnPointerExit(PointerEventData& eventData) override { Raise(EventTriggerType::PointerExit, eventData); }
	void OnPointerDown(PointerEventData& eventData) override { Raise(EventTriggerType::PointerDown, eventData); }
	void OnPointerUp(PointerEventData& eventData) override { Raise(EventTriggerType::PointerUp, eventData); }
	void OnPointerClick(PointerEventData& eventData) override { Raise(EventTriggerType::PointerClick, eventData); }
	void OnBeginDrag(PointerEventData& eventData) override { Raise(EventTriggerType::BeginDrag, eventData); }
	void OnDrag(PointerEventData& eventData) override { Raise(EventTriggerType::Drag, eventData); }
	void OnEndDrag(PointerEventData& eventData) override { Raise(EventTriggerType::EndDrag, eventData); }
	void OnScroll(PointerEventData& eventData) override { Raise(EventTriggerType::Scroll, eventData); }

private:
	void Raise(EventTriggerType kind, PointerEventData& eventData);

	std::vector<Entry> triggers;
};

} // namespace platform::ui
