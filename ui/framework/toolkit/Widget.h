#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform::ui
{
class RectTransform;
struct PointerEventData;
} // namespace platform::ui

namespace OlvernLib::UI::Widgets
{

class WidgetEvents;

/// A UI element with a string id that code (tutorials) can find through WidgetProvider, and whose clicks are
/// reported through one class-wide event. Registers with the provider when it wakes; counts as active while
/// enabled.
class Widget : public platform::core::Component
{
public:
	/// Raised with the widget and its id on every click of a widget whose id is not empty.
	static Event<Widget&, const std::string&>& OnClicked();

	virtual std::string Id() const = 0;
	platform::ui::RectTransform* RectTransform() const;
	WidgetEvents* Events() const { return events.Get(); }

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;
	void OnDestroy() override;

private:
	void OnClick(platform::ui::PointerEventData& eventData);

	platform::core::Handle<WidgetEvents> events;
	Event<platform::ui::PointerEventData&>::Handler clickHandler;
};

} // namespace OlvernLib::UI::Widgets
