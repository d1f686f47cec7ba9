/*
 * Holds the current tab index and pushes it to every switch and page. SetSelectedTab stores the
 * index, refreshes the pairs and raises the event last, so listeners already see the new tab.
 */
#include "ui/framework/widgets/TabGroup.h"

#include "ui/framework/widgets/TabContent.h"
#include "ui/framework/widgets/TabSwitch.h"

namespace Tools::UI::TabGroup
{

void TabGroup::Initialize()
{
	if (initialized)
	{
		return;
	}
	initialized = true;
	currentTabIndex = defaultTabIndex;
	for (std::size_t index = 0; index < tabMappings.size(); ++index)
	{
		tabMappings[index].Switch->SetOwner(this, static_cast<int>(index));
	}
	RefreshSelection(true);
}

void TabGroup::SetSelectedTab(int tabIndex, bool immediate)
{
	// Has to come first: initialization sets the default index and would overwrite this choice if
	// it ran later.
	Initialize();
	if (tabIndex < 0 || tabIndex >= static_cast<int>(tabMappings.size()))
	{
		return;
	}
	currentTabIndex = tabIndex;
	RefreshSelection(immediate);
	OnTabChanged.Raise();
}

void TabGroup::RefreshSelection(bool immediate)
{
	for (std::size_t index = 0; index < tabMappings.size(); ++index)
	{
		const bool selected = static_cast<int>(index) == currentTabIndex;
		tabMappings[index].Switch->SetSelected(selected, immediate);
		tabMappings[index].Content->SetSelected(selected, immediate);
	}
}

} // namespace Tools::UI::TabGroup
