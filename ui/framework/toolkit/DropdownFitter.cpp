/*
 * Switches a size fitter and a layout group on or off together, by the option count of the
 * dropdown found in Awake.
 */
#include "ui/framework/toolkit/DropdownFitter.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/LayoutGroup.h"

namespace OlvernLib::UI
{

void DropdownFitter::SetSizing(platform::ui::ContentSizeFitter* fitter, platform::ui::LayoutGroup* group)
{
	sizeFitter = fitter;
	layoutGroup = group;
}

// Nothing watches the options or the limit, so call this again after either changes. At a limit of
// 3, three options enable both parts and four disable them.
void DropdownFitter::UpdateLayout()
{
	if (!dropdown)
	{
		return;
	}
	const bool fits = dropdown->OptionCount() <= optionsLimit;
	if (sizeFitter)
	{
		sizeFitter->SetEnabled(fits);
	}
	if (layoutGroup)
	{
		layoutGroup->SetEnabled(fits);
	}
}

void DropdownFitter::Awake()
{
	dropdown = GetComponent<platform::ui::Dropdown>();
}

} // namespace OlvernLib::UI
