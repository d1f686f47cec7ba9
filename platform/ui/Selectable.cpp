/*
 * Turns pointer, selection and interactable changes into one visual state for a control. Each
 * handler records its own flag and calls UpdateState, which derives the state afresh from all the
 * flags and hands changes to DoStateTransition, where the default tints the target graphic.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform::ui
{

void Selectable::SetInteractable(bool value)
{
	interactable = value;
	UpdateState(false);
}

bool Selectable::IsInteractable() const
{
	return interactable && CanvasGroup::EffectiveInteractable(Object());
}

void Selectable::OnEnable()
{
	// Passing instant forces a transition even when the state is unchanged, so the graphic gets
	// its tint as soon as the control is enabled.
	UpdateState(true);
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
	if (eventData.Button != PointerButton::Left)
	{
		return;
	}
	pointerDown = true;
	UpdateState(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
	if (eventData.Button != PointerButton::Left)
	{
		return;
	}
	pointerDown = false;
	UpdateState(false);
}

void Selectable::OnPointerEnter(PointerEventData&)
{
	pointerInside = true;
	UpdateState(false);
}

void Selectable::OnPointerExit(PointerEventData&)
{
	pointerInside = false;
	UpdateState(false);
}

void Selectable::OnSelect()
{
	selected = true;
	UpdateState(false);
}

void Selectable::OnDeselect()
{
	selected = false;
	UpdateState(false);
}

void Selectable::UpdateState(bool instant)
{
	SelectionState next = SelectionState::Normal;
	// The order of these tests is the priority. A pressed control stays Pressed when the pointer
	// leaves it, and a selected one shows Highlighted while the pointer is over it.
	if (!IsInteractable())
	{
		next = SelectionState::Disabled;
	}
	else if (pointerDown)
	{
		next = SelectionState::Pressed;
	}
	else if (pointerInside)
	{
		next = SelectionState::Highlighted;
	}
	else if (selected)
	{
		next = SelectionState::Selected;
	}
	if (next == state && !instant)
	{
		return;
	}
	// Stored before the virtual call, so an override that reads CurrentSelectionState sees the new
	// state.
	state = next;
	DoStateTransition(next, instant);
}

void Selectable::DoStateTransition(SelectionState newState, bool)
{
	Graphic* graphic = targetGraphic.Get();
	if (graphic == nullptr)
	{
		return;
	}
	switch (newState)
	{
		case SelectionState::Normal:
			graphic->SetColor(colors.NormalColor);
			break;
		case SelectionState::Highlighted:
			graphic->SetColor(colors.HighlightedColor);
			break;
		case SelectionState::Pressed:
			graphic->SetColor(colors.PressedColor);
			break;
		case SelectionState::Selected:
			graphic->SetColor(colors.SelectedColor);
			break;
		case SelectionState::Disabled:
			graphic->SetColor(colors.DisabledColor);
			break;
	}
}

} // namespace platform::ui
