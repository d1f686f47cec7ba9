#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/framework/toolkit/TabContent.h"

#include <optional>
#include <string_view>
#include <vector>

namespace OlvernLib::UI::Tabs
{

class TabToggle;

/// One tab: its toggle, its page and whether it is on by default.
struct Tab
{
	TabToggle* Toggle = nullptr;
	TabContent* Content = nullptr;
	bool IsDefault = false;
};

/// Tabs built from engine toggles: the page of the toggle that turns on is shown (optionally with parameters), the
/// page of one that turns off is hidden. Exclusive selection comes from the toggles' own toggle group.
class TabGroup final : public platform::core::Component
{
public:
	/// [Limit: the toggles and pages outlive the group; set before it wakes]
	void SetTabs(std::vector<Tab> value) { tabs = std::move(value); }
	void SetSwitchDefaultWhenEnabled(bool value) { switchDefaultWhenEnabled = value; }

	/// Shows the page of type T: turns its toggle on, or shows it again when on. Logs an error when no page is a T.
	template <class T>
	void SwitchTab()
	{
		SwitchTo(FindTab([](TabContent* content) { return dynamic_cast<T*>(content) != nullptr; }), TypeName<T>(),
		         std::nullopt);
	}
	/// The same with parameters, which reach the page's Show once. [Limit: not empty; logs an error otherwise]
	template <class T>
	void SwitchTab(const ShowParameters& parameters)
	{
		if (parameters.empty())
		{
			LogEmptyParameters();
			return;
		}
		SwitchTo(FindTab([](TabContent* content) { return dynamic_cast<T*>(content) != nullptr; }), TypeName<T>(),
		         parameters);
	}

protected:
	void Awake() override;
	void Start() override;
	void OnEnable() override;
	void OnDestroy() override;

private:
	template <class T>
	static std::string_view TypeName()
	{
		return platform::core::detail::TypeNameOf<T>();
	}
	template <class Match>
	Tab* FindTab(Match match)
	{
		for (Tab& tab : tabs)
		{
			if (match(tab.Content))
			{
				return &tab;
			}
		}
		return nullptr;
	}
	static void LogEmptyParameters();
	void SwitchTo(Tab* tab, std::string_view typeName, std::optional<ShowParameters> parameters);
	void TrySetDefaultState();
	void OnToggleValueChanged(TabToggle& toggle, bool isOn);

	std::vector<Tab> tabs;
	std::optional<ShowParameters> showParamsBuffer;
	bool switchDefaultWhenEnabled = false;
	bool started = false;
};

} // namespace OlvernLib::UI::Tabs
