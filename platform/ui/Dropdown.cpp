/*
 * Keeps the chosen option, its caption and the open state of a dropdown in step. Both setters go
 * through Set, which keeps value a valid index, or 0 with no options, because RefreshShownValue
 * indexes with it.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

namespace platform::ui
{

void Dropdown::ClearOptions()
{
	options.clear();
	value = 0;
	RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& added)
{
	options.insert(options.end(), added.begin(), added.end());
	RefreshShownValue();
}

void Dropdown::SetValue(int index)
{
	Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index)
{
	Set(index, false);
}

void Dropdown::Set(int index, bool notify)
{
	// With three options, 7 becomes 2 and -1 becomes 0.
	const int next = options.empty() ? 0 : std::clamp(index, 0, OptionCount() - 1);
	if (next == value)
	{
		// The text behind an unchanged index may differ, so the caption is refreshed, but
		// listeners are not called.
		RefreshShownValue();
		return;
	}
	value = next;
	RefreshShownValue();
	if (notify)
	{
		onValueChanged.Invoke(value);
	}
}

void Dropdown::RefreshShownValue()
{
	caption = options.empty() ? std::string() : options[static_cast<std::size_t>(value)];
}

void Dropdown::Show()
{
	if (IsInteractable() && !options.empty())
	{
		expanded = true;
	}
}

void Dropdown::ChooseOption(int index)
{
	if (!expanded)
	{
		return;
	}
	SetValue(index);
	Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData)
{
	if (eventData.Button != PointerButton::Left || !IsInteractable())
	{
		return;
	}
	if (expanded)
	{
		Hide();
	}
	else
	{
		Show();
	}
}

void Dropdown::OnSubmit()
{
	Show();
}

} // namespace platform::ui
