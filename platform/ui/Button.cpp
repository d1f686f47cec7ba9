/*
 * Fires onClick for left clicks and submits, testing the button's state at the moment of each
 * event.
 */
#include "platform/ui/Button.h"

namespace platform::ui
{

void Button::OnPointerClick(PointerEventData& eventData)
{
	if (eventData.Button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable())
	{
		onClick.Invoke();
	}
}

void Button::OnSubmit()
{
	if (IsActiveAndEnabled() && IsInteractable())
	{
		onClick.Invoke();
	}
}

} // namespace platform::ui
