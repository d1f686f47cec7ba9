#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

#include <string>
#include <vector>

namespace platform::ui
{

/// A choice among text options. A click opens or closes the list; choosing an option sets the value and closes
/// it. OnValueChanged fires only on a change. The caption shows the chosen option's text.
class Dropdown final : public Selectable, public IPointerClickHandler, public ISubmitHandler
{
public:
	const std::vector<std::string>& Options() const { return options; }
	void ClearOptions();
	void AddOptions(const std::vector<std::string>& added);
	int OptionCount() const { return static_cast<int>(options.size()); }
	int Value() const { return value; }
	/// Clamped to the options (0 with none); notifies on a change and refreshes the caption.
	void SetValue(int index);
	void SetValueWithoutNotify(int index);
	UIEvent<int>& OnValueChanged() { return onValueChanged; }
	/// Text of the chosen option ("" with none), as last refreshed.
	const std::string& CaptionText() const { return caption; }
	void RefreshShownValue();
	bool IsExpanded() const { return expanded; }
	void Show();
	void Hide() { expanded = false; }
	/// Chooses option index from the open list (ignored while closed) and closes it.
	void ChooseOption(int index);

	void OnPointerClick(PointerEventData& eventData) override;
	void OnSubmit() override;

private:
	void Set(int index, bool notify);

	std::vector<std::string> options;
	std::string caption;
	UIEvent<int> onValueChanged;
	int value = 0;
	bool expanded = false;
};

} // namespace platform::ui
