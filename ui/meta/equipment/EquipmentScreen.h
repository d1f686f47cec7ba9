#pragma once

#include "platform/core/Handle.h"
#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/EquipmentRecords.h"
#include "ui/meta/AScreen.h"
#include "ui/meta/ItemState.h"

#include <optional>
#include <string>
#include <vector>

namespace TavrikLib::SharedLogic::Modules
{
class EquipmentModule;
}

namespace Zarnok::UI
{

class EquipmentItemInfoBox;
class EquipmentScreenItemFactory;
class EquipmentScreenSlot;
class NewButton;

/// The player's loadout: every owned equipment item and weapon module, the selected one in an info box, and the
/// actions that fit it (equip, sell after a confirmation, disassemble, the weapon's modules). Show-all mode lists
/// everything with type filters; slot mode (FlowController::EquipShowAll false) shows the four slots and the
/// items that fit the chosen one. Changes the profile only through the command facade. Main thread.
class EquipmentScreen final : public AScreen
{
public:
	/// Registers this screen ("EquipmentScreen": "_itemsFactory", "_infoBox", "_slots", "_filter", "_slotsPanel",
	/// "_equip", "_sell", "_break", "_manageModules", "_modulesHint", "_blocker", "_blockerForAll") and the other
	/// equipment screens (module overlay, craft, disassemble) with their parts for templates.
	static void RegisterTypes();

	platform::core::Handle<EquipmentScreenItemFactory> itemsFactory;
	platform::core::Handle<EquipmentItemInfoBox> infoBox;
	std::vector<platform::core::Handle<EquipmentScreenSlot>> slots;
	platform::core::Handle<platform::core::SceneObject> filter;
	platform::core::Handle<platform::core::SceneObject> slotsPanel;
	platform::core::Handle<NewButton> equip;
	platform::core::Handle<NewButton> sell;
	platform::core::Handle<NewButton> breakButton;
	platform::core::Handle<NewButton> manageModules;
	platform::core::Handle<platform::core::SceneObject> modulesHint;
	platform::core::Handle<platform::core::SceneObject> blocker;
	platform::core::Handle<platform::core::SceneObject> blockerForAll;

	void Build() override;
	void Initialize() override;

	/// Selects an owned item; an id that names none logs "def not found, item allocated id " and changes nothing.
	void SelectItem(const std::string& allocatedId);
	/// Slot mode: the item in that slot, else the first owned one of its list; the blocker when there is none.
	void SelectItemInSlot(Zarnok::ItemType itemType);
	/// Show-all mode: the first owned item of the type; the blocker over the screen when there is none.
	void SelectFirstItem(Zarnok::ItemType itemType);
	void SelectSingleSlot(Zarnok::ItemType itemType);
	void UpdateSlot(Zarnok::ItemType itemType);
	void UpdateInfoAndButtons(const std::string& allocatedId);
	/// Sends SetItemSeen when the item is marked new and hides its marker.
	void SetSeen(const std::string& allocatedId);

	void Equip();
	/// Asks to confirm; a yes sells the selected item.
	void Sell();
	void Break();
	void ToModuleEquipment();
	/// The module fitting screen for the selected weapon with the slot of slotIndex selected.
	void ToModulesFitting(int32_t slotIndex);

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void ConfirmSell();
	bool ShowAll() const;
	void SetLabel(NewButton& button, const std::string& text) const;
	std::string Text(std::string_view key) const;
	void OnEquipmentSlotChanged(TavrikLib::SharedLogic::Modules::SlotType slot, std::optional<std::string> previous,
	                            std::optional<std::string> current);
	void OnEquipmentDurabilityChanged(std::string allocatedId);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::EquipmentModule> equipment;
	Event<const std::string&>::Handler itemClickHandler;
	Event<Zarnok::ItemType>::Handler filterHandler;
	Event<int32_t>::Handler moduleSlotTapHandler;
	std::vector<Event<Zarnok::ItemType>::Handler> slotHandlers;
	TavrikLib::SharedLogicBase::ScheduledAction<TavrikLib::SharedLogic::Modules::SlotType, std::optional<std::string>,
	                                            std::optional<std::string>>::Handler slotChangedHandler;
	TavrikLib::SharedLogicBase::ScheduledAction<std::string>::Handler durabilityHandler;
};

} // namespace Zarnok::UI
