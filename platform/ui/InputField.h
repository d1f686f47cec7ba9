#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

#include <string>

namespace platform::ui
{

/// An editable single-line text. Selecting it starts editing; committed text input (UTF-8, from the platform's
/// text input with IME) is appended up to the character limit, backspace removes the last character, Enter or
/// losing the selection or being hidden ends editing with OnEndEdit. The typed text is plain: it is never read as
/// markup.
class InputField final : public Selectable
{
public:
	const std::string& Text() const { return text; }
	/// Sets the text (cut to the character limit); OnValueChanged on a change.
	void SetText(std::string_view value);
	void SetTextWithoutNotify(std::string_view value);
	/// Characters (code points) allowed; 0 means no limit.
	int CharacterLimit() const { return characterLimit; }
	void SetCharacterLimit(int value);
	bool IsFocused() const { return focused; }
	UIEvent<const std::string&>& OnValueChanged() { return onValueChanged; }
	UIEvent<const std::string&>& OnEndEdit() { return onEndEdit; }

	/// Starts editing (as selecting does).
	void ActivateInputField();
	/// Ends editing (OnEndEdit) when editing.
	void DeactivateInputField();
	/// Appends committed text while editing; ignored otherwise. Control characters are dropped.
	void ProcessTextInput(std::string_view committed);
	/// Removes the last character while editing.
	void ProcessBackspace();
	/// Enter: ends editing.
	void ProcessEnter() { DeactivateInputField(); }

	/// Pressing a selected field starts editing again.
	void OnPointerDown(PointerEventData& eventData) override;
	void OnSelect() override;
	void OnDeselect() override;

protected:
	/// Hiding the field loses the focus: editing ends.
	void OnDisable() override;

private:
	friend struct UiTypeRegistration;
	void Set(std::string value, bool notify);

	std::string text;
	UIEvent<const std::string&> onValueChanged;
	UIEvent<const std::string&> onEndEdit;
	int characterLimit = 0;
	bool focused = false;
};

/// Number of UTF-8 code points in text (continuation bytes not counted).
int CodePointCount(std::string_view text);

} // namespace platform::ui
