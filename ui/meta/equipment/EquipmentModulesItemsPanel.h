#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui
{
class Toggle;
class ToggleGroup;
} // namespace platform::ui

namespace OlvernLib::UI
{
template <class T>
class ChildComponentPool;
}

namespace TavrikLib::SharedLogic::Modules
{
class EquipmentModule;
}

namespace Zarnok::UI
{

class EquipmentItemWidget;
class FlowController;

/// The module list of the module fitting screen: one toggle per module type, and the owned modules of the type
/// whose toggle is on (FlowController::SelectedItem is the weapon), each a pooled toggle widget; the module picked
/// is selectedModuleAllocatedId. Marks a module seen (through the command facade) once it is picked. Main thread.
class EquipmentModulesItemsPanel final : public platform::core::Component
{
public:
	struct ToggleConfig
	{
		platform::core::Handle<platform::ui::Toggle> toggle;
		Zarnok::WeaponModuleType moduleType = Zarnok::WeaponModuleType::NONE;
	};

	/// Registers the component for templates ("EquipmentModulesItemsPanel": "togglesConfigs", "hintObject",
	/// "widgetsTogglesGroup", "widgetsContent", "widgetTemplate").
	static void RegisterTypes();

	EquipmentModulesItemsPanel();
	~EquipmentModulesItemsPanel() override;

	std::vector<ToggleConfig> togglesConfigs;
	platform::core::Handle<platform::core::SceneObject> hintObject;
	platform::core::Handle<platform::ui::ToggleGroup> widgetsTogglesGroup;
	platform::core::Handle<platform::core::SceneObject> widgetsContent;
	platform::core::Handle<EquipmentItemWidget> widgetTemplate;

	/// (allocated id, empty for none) of the module picked, raised on every set.
	Event<const std::string&> onSelectedModuleIdChanged;
	/// (type) once a type's list is built.
	Event<Zarnok::WeaponModuleType> onSelectedToggleChanged;

	const std::string& SelectedModuleAllocatedId() const { return selectedModuleAllocatedId; }
	void SetSelectedModuleAllocatedId(const std::string& allocatedId);
	/// The modules shown, in list order (index-aligned with Widgets()).
	const std::vector<std::string>& DisplayedItemsAllocatedIds() const { return displayedItemsAllocatedIds; }
	const std::vector<EquipmentItemWidget*>& Widgets() const { return widgetsInstances; }

	/// Lists the owned modules of the type and picks the first that fits the weapon, else the first.
	void ApplyFilter(Zarnok::WeaponModuleType type);
	/// Switches on the toggle of the type (which lists its modules) unless it is on already.
	void TrySelectToggle(Zarnok::WeaponModuleType type);
	/// Each widget's "fitted" marker from the equipment module.
	void UpdateEquipmentStateDisplay();

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnToggleValueChanged(bool isOn);
	void OnWidgetSetOn(EquipmentItemWidget& widget);
	void SetSeen(EquipmentItemWidget& widget);
	/// The id shown by the widget; empty when it shows none.
	std::string IdOf(const EquipmentItemWidget& widget) const;
	void ReleaseWidgets();
	OlvernLib::UI::ChildComponentPool<EquipmentItemWidget>* Pool();

	std::shared_ptr<TavrikLib::SharedLogic::Modules::EquipmentModule> equipment;
	std::shared_ptr<FlowController> flow;
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<EquipmentItemWidget>> pool;
	std::vector<EquipmentItemWidget*> widgetsInstances;
	std::vector<std::string> displayedItemsAllocatedIds;
	std::string selectedModuleAllocatedId;
	std::vector<Event<EquipmentItemWidget&>::Handler> widgetHandlers;
};

} // namespace Zarnok::UI
