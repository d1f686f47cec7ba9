/*
 * Edits UTF-8 text by whole code points. Typing, backspace and the setters all go through Set,
 * which applies the limit and notifies only on a real change. Input counts only while focused.
 */
#include "platform/ui/InputField.h"

namespace platform::ui
{
namespace
{

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(char byte)
{
	return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

/// text cut to at most limit code points (limit 0: unchanged).
std::string Limited(std::string text, int limit)
{
	if (limit <= 0)
	{
		return text;
	}
	int count = 0;
	for (std::size_t i = 0; i < text.size(); ++i)
	{
		// Cuts where the first surplus code point starts, so no sequence is split.
		if (!IsContinuation(text[i]) && ++count > limit)
		{
			text.resize(i);
			break;
		}
	}
	return text;
}

} // namespace

int CodePointCount(std::string_view text)
{
	int count = 0;
	for (const char byte : text)
	{
		count += IsContinuation(byte) ? 0 : 1;
	}
	return count;
}

void InputField::SetText(std::string_view value)
{
	Set(std::string(value), true);
}

void InputField::SetTextWithoutNotify(std::string_view value)
{
	Set(std::string(value), false);
}

void InputField::SetCharacterLimit(int value)
{
	characterLimit = value < 0 ? 0 : value;
	// Cuts the present text to the new limit, with a notification if it got shorter.
	Set(text, true);
}

void InputField::Set(std::string value, bool notify)
{
	std::string next = Limited(std::move(value), characterLimit);
	if (next == text)
	{
		return;
	}
	text = std::move(next);
	if (notify)
	{
		onValueChanged.Invoke(text);
	}
}

void InputField::ActivateInputField()
{
	if (IsInteractable())
	{
		focused = true;
	}
}

void InputField::DeactivateInputField()
{
	if (!focused)
	{
		return;
	}
	// Cleared before the event, so a listener that deactivates again does not raise it twice.
	focused = false;
	onEndEdit.Invoke(text);
}

void InputField::ProcessTextInput(std::string_view committed)
{
	if (!focused)
	{
		return;
	}
	std::string typed;
	for (const char byte : committed)
	{
		// The cast keeps bytes from 0x80 up, which would be negative where char is signed.
		if (static_cast<unsigned char>(byte) >= 0x20u && byte != 0x7F)
		{
			typed.push_back(byte);
		}
	}
	Set(text + typed, true);
}

void InputField::ProcessBackspace()
{
	if (!focused || text.empty())
	{
		return;
	}
	std::size_t end = text.size() - 1;
	// Steps back to the lead byte, so a two-byte character goes as a whole.
	while (end > 0 && IsContinuation(text[end]))
	{
		--end;
	}
	Set(text.substr(0, end), true);
}

void InputField::OnPointerDown(PointerEventData& eventData)
{
	Selectable::OnPointerDown(eventData);
	if (eventData.Button == PointerButton::Left)
	{
		ActivateInputField();
	}
}

void InputField::OnSelect()
{
	Selectable::OnSelect();
	ActivateInputField();
}

void InputField::OnDeselect()
{
	Selectable::OnDeselect();
	DeactivateInputField();
}

void InputField::OnDisable()
{
	Selectable::OnDisable();
	// Does nothing if deselecting has already ended the editing.
	DeactivateInputField();
}

} // namespace platform::ui
