/*
 * Keeps two lists of plain widget pointers, one filled on waking and one on enabling, and answers
 * id lookups by scanning them in order.
 */
#include "ui/framework/toolkit/WidgetProvider.h"

#include "ui/framework/toolkit/Widget.h"

#include <algorithm>

namespace OlvernLib::UI::Widgets
{
namespace
{

Widget* FirstWithId(std::span<Widget* const> list, std::string_view id)
{
	// Ids are asked for at lookup time, so a changed id takes effect at once. With duplicate ids
	// the earliest entry wins, and each lookup costs a linear scan.
	const auto found = std::find_if(list.begin(), list.end(), [id](const Widget* widget) { return widget->Id() == id; });
	return found != list.end() ? *found : nullptr;
}

} // namespace

WidgetProvider& WidgetProvider::Instance()
{
	static WidgetProvider instance;
	return instance;
}

Widget* WidgetProvider::TryGetWidget(std::string_view id) const
{
	return FirstWithId(widgets, id);
}

Widget* WidgetProvider::TryGetActiveWidget(std::string_view id) const
{
	return FirstWithId(activeWidgets, id);
}

void WidgetProvider::RegisterInstance(Widget& widget)
{
	if (std::find(widgets.begin(), widgets.end(), &widget) == widgets.end())
	{
		widgets.push_back(&widget);
	}
}

void WidgetProvider::UnregisterInstance(Widget& widget)
{
	widgets.erase(std::remove(widgets.begin(), widgets.end(), &widget), widgets.end());
	// Clears the active list too, removing every occurrence, because the lists do not own widgets
	// and a pointer left here would outlive its widget.
	activeWidgets.erase(std::remove(activeWidgets.begin(), activeWidgets.end(), &widget), activeWidgets.end());
}

void WidgetProvider::OnWidgetEnabled(Widget& widget)
{
	activeWidgets.push_back(&widget);
}

void WidgetProvider::OnWidgetDisabled(Widget& widget)
{
	// A widget that is not in the list is ignored.
	if (const auto found = std::find(activeWidgets.begin(), activeWidgets.end(), &widget); found != activeWidgets.end())
	{
		activeWidgets.erase(found);
	}
}

} // namespace OlvernLib::UI::Widgets
