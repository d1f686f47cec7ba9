/*
 * Switches toggles and keeps at most one on in a group. Clicks, submits and the public setters all
 * meet in Set, which applies the group's rule, stores the value, has the group turn the others off
 * and then raises the toggle's own event. Toggle and group refer to each other through handles, so
 * each lookup is checked for null.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace platform::ui
{

void Toggle::SetIsOn(bool value)
{
	Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
	Set(value, false);
}

void Toggle::Set(bool value, bool notify)
{
	if (isOn == value)
	{
		return;
	}
	ToggleGroup* groupOwner = group.Get();
	if (!value && groupOwner != nullptr && !groupOwner->AllowSwitchOff() && groupOwner->ActiveToggles().size() == 1)
	{
		return; // the last one on stays on
	}
	// Stored before anyone is notified, so listeners read the new state. The other members' events
	// come before this toggle's own.
	isOn = value;
	if (value && groupOwner != nullptr)
	{
		groupOwner->NotifyToggleOn(*this, notify);
	}
	if (notify)
	{
		onValueChanged.Invoke(isOn);
	}
}

void Toggle::SetGroup(ToggleGroup* value)
{
	if (ToggleGroup* old = group.Get())
	{
		old->Unregister(*this);
	}
	group = value;
	if (value != nullptr)
	{
		value->Register(*this);
		// A toggle that is already on when it joins wins: the members that were on go off, with
		// their events.
		if (isOn)
		{
			value->NotifyToggleOn(*this, true);
		}
	}
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
	if (eventData.Button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable())
	{
		SetIsOn(!isOn);
	}
}

void Toggle::OnSubmit()
{
	if (IsActiveAndEnabled() && IsInteractable())
	{
		SetIsOn(!isOn);
	}
}

void Toggle::OnDestroy()
{
	if (ToggleGroup* groupOwner = group.Get())
	{
		groupOwner->Unregister(*this);
	}
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
	std::vector<Toggle*> on;
	for (const core::Handle<Toggle>& toggle : toggles)
	{
		if (Toggle* live = toggle.Get(); live != nullptr && live->IsOn())
		{
			on.push_back(live);
		}
	}
	return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const
{
	const std::vector<Toggle*> on = ActiveToggles();
	return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
	const bool oldAllow = allowSwitchOff;
	// Lifted for the loop, since Set would otherwise refuse to turn off the last member that is
	// on.
	allowSwitchOff = true;
	for (Toggle* toggle : ActiveToggles())
	{
		toggle->Set(false, sendCallback);
	}
	allowSwitchOff = oldAllow;
}

void ToggleGroup::Register(Toggle& toggle)
{
	if (std::find(toggles.begin(), toggles.end(), core::Handle<Toggle>(toggle)) == toggles.end())
	{
		toggles.emplace_back(toggle);
	}
}

void ToggleGroup::Unregister(Toggle& toggle)
{
	// Also sweeps out handles whose toggle no longer exists.
	std::erase_if(toggles, [&](const core::Handle<Toggle>& member) { return member.Get() == &toggle || !member; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback)
{
	// Walks a copy, because a listener may join or leave the group and so change the list during
	// the loop.
	for (const core::Handle<Toggle>& member : std::vector(toggles))
	{
		Toggle* other = member.Get();
		if (other != nullptr && other != &toggle && other->IsOn())
		{
			other->isOn = false;
			if (sendCallback)
			{
				other->onValueChanged.Invoke(false);
			}
		}
	}
}

} // namespace platform::ui
