#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventInterfaces.h"

namespace Zarnok::UI
{

/// Decides who owns a drag on a touchable element inside a scrolling list: a drag that begins after the pointer
/// was held still for longer than holdInterval seconds (game time) is the element's (the Holded events), an earlier
/// one is passed on (the Passed events, a list scroll). Once the hold completes it may begin the held drag itself,
/// at the holding pointer's position; the engine's begin-drag that follows is then ignored. The pointer that
/// pressed holds it; other pointers' downs and ups are ignored meanwhile. Main thread only.
class DragHoldPassResolver final : public platform::core::Component,
								   public platform::ui::IPointerDownHandler,
								   public platform::ui::IPointerUpHandler,
								   public platform::ui::IBeginDragHandler,
								   public platform::ui::IDragHandler,
								   public platform::ui::IEndDragHandler
{
public:
	using DragEvent = Event<platform::ui::PointerEventData&>;

	DragEvent OnBeginDragHolded;
	DragEvent OnBeginDragPassed;
	DragEvent OnDragHolded;
	DragEvent OnDragPassed;
	DragEvent OnEndDragHolded;
	DragEvent OnEndDragPassed;

	bool IsPressed() const { return isPressed; }
	bool IsDragged() const { return isDragged; }
	bool HoldPerformed() const { return holdPerformed; }

	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerUp(platform::ui::PointerEventData& eventData) override;
	/// Ignored while a drag is under way.
	void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
	void OnDrag(platform::ui::PointerEventData& eventData) override;
	void OnEndDrag(platform::ui::PointerEventData& eventData) override;

protected:
	void OnDisable() override;
	void Update() override;

private:
	friend void RegisterControlsComponentTypes();

	bool beginDragOnHoldPerformed = true;
	/// Seconds.
	float holdInterval = 2.0f;
	float holdTimer = 0.0f;
	bool isPressed = false;
	bool isDragged = false;
	bool holdPerformed = false;
	/// The pressing pointer and where it was last.
	int pointerId = 0;
	platform::math::Vector2 pointerPosition;
};

} // namespace Zarnok::UI
