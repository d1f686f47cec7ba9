/*
 * Keeps each page's active state in step with its toggle. A switch by page type turns the toggle
 * on, and the toggle's change event then activates the page and shows it, so user clicks and code
 * share one path. Parameters cannot travel through that event, so they wait in a buffer until the
 * handler takes them. Default selection bypasses the event and sets toggles and pages directly.
 */
#include "ui/framework/toolkit/TabGroup.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "ui/framework/toolkit/TabToggle.h"

namespace OlvernLib::UI::Tabs
{

using platform::runtime::BindMethod;

void TabGroup::Awake()
{
	for (Tab& tab : tabs)
	{
		tab.Toggle->onValueChanged.Add(BindMethod<&TabGroup::OnToggleValueChanged>(this));
	}
	// A second loop, so that every toggle is subscribed before the first page initializes.
	for (Tab& tab : tabs)
	{
		tab.Content->Initialize();
	}
}

void TabGroup::Start()
{
	started = true;
	TrySetDefaultState();
}

void TabGroup::OnEnable()
{
	// The first enable is followed by Start, which applies the default itself.
	if (started && switchDefaultWhenEnabled)
	{
		TrySetDefaultState();
	}
}

void TabGroup::OnDestroy()
{
	for (Tab& tab : tabs)
	{
		tab.Toggle->onValueChanged.Remove(BindMethod<&TabGroup::OnToggleValueChanged>(this));
	}
}

void TabGroup::LogEmptyParameters()
{
	platform::core::Log::Error("Parameters array shouldn't be null or empty!");
}

void TabGroup::SwitchTo(Tab* tab, std::string_view typeName, std::optional<ShowParameters> parameters)
{
	if (tab == nullptr)
	{
		platform::core::Log::Error("There is no tab content of type '" + std::string(typeName) + "'");
		return;
	}
	if (!tab->Toggle->IsOn())
	{
		showParamsBuffer = std::move(parameters);
		tab->Toggle->SetValue(true);
		return;
	}
	// The toggle is already on and would report no change, so the page is shown from here.
	if (parameters)
	{
		tab->Content->Show(*parameters);
	}
	else
	{
		tab->Content->Show();
	}
	showParamsBuffer.reset();
}

void TabGroup::TrySetDefaultState()
{
	for (Tab& tab : tabs)
	{
		platform::core::SceneObject& page = tab.Content->Object();
		if (tab.IsDefault)
		{
			if (!tab.Toggle->IsOn())
			{
				// Set silently, since the handler would show the page as well and it would be
				// shown twice.
				tab.Toggle->SetValueNoCallback(true);
			}
			if (!page.ActiveSelf())
			{
				page.SetActive(true);
			}
			tab.Content->Show();
		}
		else
		{
			if (tab.Toggle->IsOn())
			{
				tab.Toggle->SetValueNoCallback(false);
			}
			if (page.ActiveSelf())
			{
				page.SetActive(false);
			}
		}
	}
}

void TabGroup::OnToggleValueChanged(TabToggle& toggle, bool isOn)
{
	Tab* tab = nullptr;
	for (Tab& candidate : tabs)
	{
		if (candidate.Toggle == &toggle)
		{
			tab = &candidate;
			break;
		}
	}
	if (tab == nullptr)
	{
		return;
	}
	if (!isOn)
	{
		tab->Content->Object().SetActive(false);
		return;
	}
	tab->Content->Object().SetActive(true);
	if (showParamsBuffer && !showParamsBuffer->empty())
	{
		// Taken out and cleared before the call, so a page that switches tabs inside Show neither
		// meets the used parameters nor destroys those it is reading.
		const ShowParameters parameters = std::move(*showParamsBuffer);
		showParamsBuffer.reset();
		tab->Content->Show(parameters);
	}
	else
	{
		tab->Content->Show();
	}
}

} // namespace OlvernLib::UI::Tabs
