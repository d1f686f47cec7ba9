/*
 * Passes an engine toggle's changes on to the tab layer: the engine event switches the on and off
 * objects, then raises onValueChanged with this toggle as sender, which lets one handler serve
 * many toggles.
 */
#include "ui/framework/toolkit/TabToggle.h"

#include "platform/core/SceneObject.h"

namespace OlvernLib::UI::Tabs
{

using platform::runtime::BindMethod;

void TabToggle::SetParts(platform::ui::Toggle* engineToggle, platform::core::SceneObject* on,
                         platform::core::SceneObject* off)
{
	// The old toggle must be left before the handle is overwritten, or it would go on reporting
	// here.
	if (toggle)
	{
		toggle->OnValueChanged().RemoveListener(BindMethod<&TabToggle::OnToggleValueChanged>(this));
	}
	toggle = engineToggle;
	groupOn = on;
	groupOff = off;
	if (toggle)
	{
		toggle->OnValueChanged().AddListener(BindMethod<&TabToggle::OnToggleValueChanged>(this));
	}
}

void TabToggle::SetValue(bool value)
{
	if (toggle)
	{
		toggle->SetIsOn(value);
	}
}

void TabToggle::SetValueNoCallback(bool value)
{
	if (toggle)
	{
		toggle->SetIsOnWithoutNotify(value);
	}
	// The silent set brings no event, so the objects are switched here.
	ShowGroups(value);
}

void TabToggle::OnDestroy()
{
	if (toggle)
	{
		toggle->OnValueChanged().RemoveListener(BindMethod<&TabToggle::OnToggleValueChanged>(this));
	}
}

void TabToggle::OnToggleValueChanged(bool isOn)
{
	ShowGroups(isOn);
	onValueChanged.Raise(*this, isOn);
}

void TabToggle::ShowGroups(bool isOn)
{
	if (groupOn)
	{
		groupOn->SetActive(isOn);
	}
	if (groupOff)
	{
		groupOff->SetActive(!isOn);
	}
}

} // namespace OlvernLib::UI::Tabs
