#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform::ui
{

class ToggleGroup;

/// An on/off control. A click or submit flips it (unless its group forbids switching the last one off);
/// OnValueChanged fires only on a change.
class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler
{
public:
	bool IsOn() const { return isOn; }
	/// Sets the value, notifying listeners (and the group) on a change.
	void SetIsOn(bool value);
	/// Sets the value without OnValueChanged; the group still turns the others off (silently).
	void SetIsOnWithoutNotify(bool value);
	UIEvent<bool>& OnValueChanged() { return onValueChanged; }
	ToggleGroup* Group() const { return group.Get(); }
	/// Joins group (nullptr leaves the current one).
	void SetGroup(ToggleGroup* value);

	void OnPointerClick(PointerEventData& eventData) override;
	void OnSubmit() override;

protected:
	void OnDestroy() override;

private:
	friend struct UiTypeRegistration;

	friend class ToggleGroup;
	void Set(bool value, bool notify);

	core::Handle<ToggleGroup> group;
	UIEvent<bool> onValueChanged;
	bool isOn = false;
};

/// At most one member toggle on (exactly one unless switching off is allowed); turning one on turns the others off
/// and notifies them.
class ToggleGroup final : public core::Component
{
public:
	bool AllowSwitchOff() const { return allowSwitchOff; }
	void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }
	/// Members that are on, in registration order.
	std::vector<Toggle*> ActiveToggles() const;
	bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
	/// The first member that is on, nullptr when none.
	Toggle* GetFirstActiveToggle() const;
	/// Turns every member off; sendCallback false keeps OnValueChanged silent.
	void SetAllTogglesOff(bool sendCallback);
	/// Members in registration order.
	const std::vector<core::Handle<Toggle>>& Toggles() const { return toggles; }

private:
	friend struct UiTypeRegistration;

	friend class Toggle;
	void Register(Toggle& toggle);
	void Unregister(Toggle& toggle);
	/// toggle turned on: the others go off.
	void NotifyToggleOn(Toggle& toggle, bool sendCallback);

	std::vector<core::Handle<Toggle>> toggles;
	bool allowSwitchOff = false;
};

} // namespace platform::ui
