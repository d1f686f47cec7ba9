#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Toggle.h"

namespace OlvernLib::UI::Tabs
{

/// The switch of a toolkit tab: an engine toggle (members of one exclusive toggle group) with an object shown while
/// on and one shown while off.
class TabToggle final : public platform::core::Component
{
public:
	Event<TabToggle&, bool> onValueChanged;

	void SetParts(platform::ui::Toggle* engineToggle, platform::core::SceneObject* on, platform::core::SceneObject* off);
	bool IsOn() const { return toggle && toggle->IsOn(); }
	/// Sets the engine toggle, which reports a change.
	void SetValue(bool value);
	/// Sets it silently and switches the on and off objects directly.
	void SetValueNoCallback(bool value);

protected:
	void OnDestroy() override;

private:
	void OnToggleValueChanged(bool isOn);
	void ShowGroups(bool isOn);

	platform::core::Handle<platform::ui::Toggle> toggle;
	platform::core::Handle<platform::core::SceneObject> groupOn;
	platform::core::Handle<platform::core::SceneObject> groupOff;
};

} // namespace OlvernLib::UI::Tabs
