/*
 * Ties a widget's lifecycle to WidgetProvider's lists and forwards clicks from an optional
 * WidgetEvents component on the same object to one event shared by all widgets.
 */
#include "ui/framework/toolkit/Widget.h"

#include "platform/ui/RectTransform.h"
#include "ui/framework/toolkit/WidgetEvents.h"
#include "ui/framework/toolkit/WidgetProvider.h"

namespace OlvernLib::UI::Widgets
{

Event<Widget&, const std::string&>& Widget::OnClicked()
{
	static Event<Widget&, const std::string&> event;
	return event;
}

platform::ui::RectTransform* Widget::RectTransform() const
{
	return platform::ui::RectOf(Object());
}

void Widget::Awake()
{
	events = GetComponent<WidgetEvents>();
	WidgetProvider::Instance().RegisterInstance(*this);
}

void Widget::OnEnable()
{
	WidgetProvider::Instance().OnWidgetEnabled(*this);
	if (events)
	{
		clickHandler = events->onClick.AddCallable([this](platform::ui::PointerEventData& data) { OnClick(data); });
	}
}

void Widget::OnDisable()
{
	WidgetProvider::Instance().OnWidgetDisabled(*this);
	if (events)
	{
		// Removes the handler stored by OnEnable, so enabling again leaves one subscription and
		// not two.
		events->onClick.Remove(clickHandler);
	}
}

void Widget::OnDestroy()
{
	WidgetProvider::Instance().UnregisterInstance(*this);
}

void Widget::OnClick(platform::ui::PointerEventData& /*eventData*/)
{
	// Id is virtual, so one stored result serves both the empty check and the event.
	const std::string widgetId = Id();
	if (!widgetId.empty())
	{
		OnClicked().Raise(*this, widgetId);
	}
}

} // namespace OlvernLib::UI::Widgets
