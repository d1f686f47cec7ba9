#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/EventInterfaces.h"

namespace platform::ui
{
class Button;
}

namespace Tools::UI::TabGroup
{

class TabGroup;
class TabSwitchAnimation;

/// The button of a tab: a click selects its tab in the owning group; pressing an unselected switch brightens it
/// until released.
class TabSwitch final : public platform::core::Component,
						public platform::ui::IPointerDownHandler,
						public platform::ui::IPointerUpHandler
{
public:
	bool AnimateOnPointerDown = true;

	void SetOwner(TabGroup* group, int index);
	int TabIndex() const { return tabIndex; }
	bool Selected() const { return selected; }
	void SetSelected(bool value, bool immediate);

	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerUp(platform::ui::PointerEventData& eventData) override;

protected:
	void Start() override { Initialize(); }
	void OnDestroy() override;

private:
	void Initialize();
	void OnClick();
	void AnimatePress(float target);

	platform::core::Handle<TabGroup> owner;
	platform::core::Handle<platform::ui::Button> targetButton;
	platform::core::Handle<TabSwitchAnimation> animation;
	int tabIndex = 0;
	bool selected = false;
	bool initialized = false;
};

} // namespace Tools::UI::TabGroup
