#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "ui/meta/AScreen.h"

#include <memory>
#include <string>

namespace platform::ui
{
class Text;
}

namespace TavrikLib::SharedLogic::Modules
{
class EquipmentModule;
}

namespace Zarnok::UI
{

class EquipmentItemInfoBox;
class EquipmentModulesItemsPanel;
class NewButton;

/// The module fitting screen: the weapon selected on the equipment screen (FlowController::SelectedItem) with its
/// module slots (a tap selects one), the owned modules of one type, the picked module's box, and one button that
/// fits, swaps or takes out the picked module in the selected slot. Changes the profile only through the command
/// facade and redraws on the equipment module's insert and take-out events. Main thread.
class EquipmentModulesOverlay final : public AScreen
{
public:
	/// Registers the screen and its parts for templates ("EquipmentModulesOverlay": "modulesPanel", "weaponInfoBox",
	/// "moduleInfoBox", "moduleHintObj", "equipButton", "actionButtonText", "actionBlockerText").
	static void RegisterTypes();

	platform::core::Handle<EquipmentModulesItemsPanel> modulesPanel;
	platform::core::Handle<EquipmentItemInfoBox> weaponInfoBox;
	platform::core::Handle<EquipmentItemInfoBox> moduleInfoBox;
	platform::core::Handle<platform::core::SceneObject> moduleHintObj;
	platform::core::Handle<NewButton> equipButton;
	platform::core::Handle<platform::ui::Text> actionButtonText;
	platform::core::Handle<platform::ui::Text> actionBlockerText;

	void Initialize() override;

	void UpdateModuleSelectionHint(const std::string& allocatedId);
	/// The action button and the blocker text for the selected slot and the picked module.
	void UpdateActionButton();
	/// The weapon's slots, the fitted markers and the action button from the current profile.
	void UpdateDisplay();
	/// Takes the picked module out of the selected slot, or fits it there (out of its other weapon first); does
	/// nothing while the button is hidden.
	void OnClickActionButton();

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnSelectedModuleChanged(const std::string& allocatedId);
	void OnSelectedSlotIndexChanged(int32_t index);
	/// The selected slot's widget marked, the others not.
	void MarkSelectedSlot();
	/// What the action button does now: its label (empty: hidden) or the blocker text shown instead (empty: hidden).
	struct SlotAction
	{
		std::string_view label;
		std::string_view blocker;
	};
	SlotAction CurrentAction() const;

	std::shared_ptr<TavrikLib::SharedLogic::Modules::EquipmentModule> equipment;
	Event<const std::string&>::Handler moduleChangedHandler;
	Event<Zarnok::WeaponModuleType>::Handler toggleChangedHandler;
	Event<int32_t>::Handler slotChangedHandler;
	Event<std::string, std::string>::Handler insertHandler;
	Event<std::string, std::string>::Handler takeOutHandler;
};

} // namespace Zarnok::UI
