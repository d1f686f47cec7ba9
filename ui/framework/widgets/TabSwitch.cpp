/*
 * Passes button clicks on to the owning tab group and plays the press and selection animation. A
 * click does not select the switch directly; the group answers by calling SetSelected. Without an
 * owner a click does nothing.
 */
#include "ui/framework/widgets/TabSwitch.h"

#include "platform/ui/Button.h"
#include "ui/framework/widgets/TabGroup.h"
#include "ui/framework/widgets/TabSwitchAnimation.h"

namespace Tools::UI::TabGroup
{

using platform::runtime::BindMethod;

void TabSwitch::SetOwner(TabGroup* group, int index)
{
	owner = group;
	tabIndex = index;
}

void TabSwitch::SetSelected(bool value, bool immediate)
{
	// The group may call this before Start, and the animation must be looked up by then for the
	// first state to show.
	Initialize();
	selected = value;
	if (animation)
	{
		animation->Animate(value ? 1.0f : 0.0f, immediate);
	}
}

void TabSwitch::OnPointerDown(platform::ui::PointerEventData& /*eventData*/)
{
	AnimatePress(1.0f);
}

void TabSwitch::OnPointerUp(platform::ui::PointerEventData& /*eventData*/)
{
	AnimatePress(0.0f);
}

void TabSwitch::OnDestroy()
{
	if (targetButton)
	{
		targetButton->OnClick().RemoveListener(BindMethod<&TabSwitch::OnClick>(this));
	}
}

void TabSwitch::Initialize()
{
	if (initialized)
	{
		return;
	}
	initialized = true;
	targetButton = GetComponent<platform::ui::Button>();
	if (targetButton)
	{
		targetButton->OnClick().AddListener(BindMethod<&TabSwitch::OnClick>(this));
	}
	animation = GetComponent<TabSwitchAnimation>();
}

void TabSwitch::OnClick()
{
	if (owner)
	{
		owner->SetSelectedTab(tabIndex, false);
	}
}

void TabSwitch::AnimatePress(float target)
{
	// A selected switch ignores presses; otherwise the release would animate it to 0 while its tab
	// is still selected.
	if (!selected && AnimateOnPointerDown && animation)
	{
		animation->Animate(target, false);
	}
}

} // namespace Tools::UI::TabGroup
