#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform::ui
{
class Image;
class Text;
class Toggle;
} // namespace platform::ui

namespace Zarnok::UI
{

/// One owned module in the module fitting list: icon, localised name, the markers "fitted in a weapon", "does not
/// fit this weapon" and "new", and a toggle that picks it. Pooled: the list calls Taken and Returned. Main thread.
class EquipmentItemWidget final : public platform::core::Component
{
public:
	/// Registers the component for templates ("EquipmentItemWidget": "iconImage", "toggle", "equipmentStateObj",
	/// "compatabilityStateObj", "isNew", "_name").
	static void RegisterTypes();

	platform::core::Handle<platform::ui::Image> iconImage;
	platform::core::Handle<platform::ui::Toggle> toggle;
	platform::core::Handle<platform::core::SceneObject> equipmentStateObj;
	platform::core::Handle<platform::core::SceneObject> compatabilityStateObj;
	platform::core::Handle<platform::core::SceneObject> isNew;
	platform::core::Handle<platform::ui::Text> name;

	/// (this widget) when its toggle turns on.
	Event<EquipmentItemWidget&> onToggleSetOn;

	/// Handed out by the pool: the toggle off, its changes reported.
	void Taken();
	/// Back in the pool: its changes no longer reported, the toggle off.
	void Returned();

	/// Icon and localised name of the item definition.
	void Display(const std::string& itemDefId);
	void DisplayEquipmentState(bool equipped);
	/// The incompatibility marker shows exactly when compatible is false.
	void DisplayCompatabilityState(bool compatible);
	void DisplayNewState(bool isNewItem);
	void SetSeen();

private:
	void OnToggleStateChanged(bool isOn);
};

} // namespace Zarnok::UI
