#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"

#include <vector>

namespace Tools::UI::TabGroup
{

class TabContent;
class TabSwitch;

/// One tab: its switch and its page.
struct TabMapping
{
	TabSwitch* Switch = nullptr;
	TabContent* Content = nullptr;
};

/// The game's tab group: selecting a tab fades its page in and the others out and animates the switches.
class TabGroup final : public platform::core::Component
{
public:
	/// Raised after every selection, also of the current tab.
	Event<> OnTabChanged;

	/// [Limit: the switches and pages outlive the group]
	void SetTabMappings(std::vector<TabMapping> value) { tabMappings = std::move(value); }
	void SetDefaultTabIndex(int value) { defaultTabIndex = value; }
	int CurrentTabIndex() const { return currentTabIndex; }
	/// The mapping at the current index.
	const TabMapping& SelectedTab() const { return tabMappings.at(static_cast<std::size_t>(currentTabIndex)); }

	/// Once: the default tab becomes current, switches learn their group and index, the selection is applied now.
	void Initialize();
	/// Selects tabIndex and raises OnTabChanged. [Limit: 0 <= tabIndex < tabs; others are ignored]
	void SetSelectedTab(int tabIndex, bool immediate);

protected:
	void Awake() override { Initialize(); }

private:
	void RefreshSelection(bool immediate);

	std::vector<TabMapping> tabMappings;
	int defaultTabIndex = 0;
	int currentTabIndex = 0;
	bool initialized = false;
};

} // namespace Tools::UI::TabGroup
