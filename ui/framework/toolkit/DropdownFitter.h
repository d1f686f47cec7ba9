#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::ui
{
class ContentSizeFitter;
class Dropdown;
class LayoutGroup;
} // namespace platform::ui

namespace OlvernLib::UI
{

/// Lets a dropdown's list size itself to its options up to a limit; with more options the list keeps its fixed
/// size (and scrolls).
class DropdownFitter final : public platform::core::Component
{
public:
	void SetSizing(platform::ui::ContentSizeFitter* fitter, platform::ui::LayoutGroup* group);
	/// 3 unless set.
	void SetOptionsLimit(int value) { optionsLimit = value; }
	/// Enables the fitter and the group exactly when the dropdown has at most the limit of options.
	void UpdateLayout();

protected:
	void Awake() override;

private:
	platform::core::Handle<platform::ui::Dropdown> dropdown;
	platform::core::Handle<platform::ui::ContentSizeFitter> sizeFitter;
	platform::core::Handle<platform::ui::LayoutGroup> layoutGroup;
	int optionsLimit = 3;
};

} // namespace OlvernLib::UI
