#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace OlvernLib::UI::Widgets
{

class Widget;

/// Every widget of the process by id: the registered ones and those enabled now, in registration (or enabling)
/// order. Main thread only.
class WidgetProvider
{
public:
	static WidgetProvider& Instance();

	/// The first registered widget with id; nullptr when none.
	Widget* TryGetWidget(std::string_view id) const;
	/// The first enabled widget with id; nullptr when none.
	Widget* TryGetActiveWidget(std::string_view id) const;

	std::span<Widget* const> AllWidgets() const { return widgets; }
	std::span<Widget* const> ActiveWidgets() const { return activeWidgets; }

	/// Adds widget once.
	void RegisterInstance(Widget& widget);
	void UnregisterInstance(Widget& widget);
	/// Appends widget to the active ones.
	void OnWidgetEnabled(Widget& widget);
	/// Removes one occurrence of widget from the active ones.
	void OnWidgetDisabled(Widget& widget);

private:
	std::vector<Widget*> widgets;
	std::vector<Widget*> activeWidgets;
};

} // namespace OlvernLib::UI::Widgets
