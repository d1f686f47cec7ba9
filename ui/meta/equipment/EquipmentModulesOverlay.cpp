/*
 * Decides what can be done with the picked module in the selected weapon slot, and sends the
 * matching command when the button is pressed. Two selections drive it: the slot index, kept by
 * the weapon box, and the module id, kept by the items panel; this class stores neither and reads
 * both again whenever it needs them. Selection events lead to UpdateActionButton, which draws what
 * CurrentAction works out. A click sends commands only, and the redraw comes back through the
 * equipment module's insert and take-out events. OnEnable attaches the handlers and OnDisable
 * detaches them, so the two must stay in step.
 */
#include "ui/meta/equipment/EquipmentModulesOverlay.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/equipment/EquipmentItemInfoBox.h"
#include "ui/meta/equipment/EquipmentModuleWidget.h"
#include "ui/meta/equipment/EquipmentModulesItemsPanel.h"
#include "ui/meta/equipment/ItemStateUtils.h"
#include "ui/meta/equipment/ToggleMark.h"

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;
using Zarnok::WeaponModuleType;

void EquipmentModulesOverlay::RegisterTypes()
{
	// The static initialiser runs the component registration once, however often this is called.
	// The two part registrations below it stand outside that guard and run on each call.
	static const bool registered = []
	{
		using Overlay = EquipmentModulesOverlay;
		platform::core::DocumentTypes::RegisterComponent<Overlay>("EquipmentModulesOverlay",
		                                                          "Zarnok.UI.EquipmentModulesOverlay")
			.Field("modulesPanel", &Overlay::modulesPanel)
			.Field("weaponInfoBox", &Overlay::weaponInfoBox)
			.Field("moduleInfoBox", &Overlay::moduleInfoBox)
			.Field("moduleHintObj", &Overlay::moduleHintObj)
			.Field("equipButton", &Overlay::equipButton)
			.Field("actionButtonText", &Overlay::actionButtonText)
			.Field("actionBlockerText", &Overlay::actionBlockerText);
		return true;
	}();
	(void)registered;
	EquipmentModulesItemsPanel::RegisterTypes();
	ToggleMark::RegisterTypes();
}

void EquipmentModulesOverlay::Initialize()
{
	// Read before the base call, so that a first run can still be told from a repeated one and the
	// module is resolved once.
	const bool first = !Initialized();
	AScreen::Initialize();
	if (first)
	{
		equipment = DependencyInjectionCore::ContainerHolder::Container().Resolve<Modules::EquipmentModule>();
	}
}

void EquipmentModulesOverlay::OnEnable()
{
	AScreen::OnEnable();
	Initialize();
	// Leaving here attaches no handler. OnDisable copes with that because it tests the handlers as
	// well as the pointers.
	if (flow == nullptr || equipment == nullptr || modulesPanel.Get() == nullptr || weaponInfoBox.Get() == nullptr)
	{
		return;
	}
	// The weapon is shown before the handlers are attached, so nothing the box announces during
	// this call is heard here. The three calls at the end of the method bring hint, marker and
	// button up to date instead.
	weaponInfoBox->DisplayOwnedItem(flow->SelectedItem.AllocatedId);
	moduleChangedHandler = modulesPanel->onSelectedModuleIdChanged.AddCallable(
		[this](const std::string& allocatedId) { OnSelectedModuleChanged(allocatedId); });
	toggleChangedHandler =
		modulesPanel->onSelectedToggleChanged.AddCallable([this](WeaponModuleType) { UpdateActionButton(); });
	slotChangedHandler = weaponInfoBox->onSelectedModuleSlotIndexChanged.AddCallable(
		[this](int32_t index) { OnSelectedSlotIndexChanged(index); });
	if (equipButton.Get() != nullptr)
	{
		equipButton->OnClick().AddListener(
			platform::runtime::BindMethod<&EquipmentModulesOverlay::OnClickActionButton>(this));
	}
	// Both ids are ignored: a change on a different weapon redraws too, which matters because a
	// module may be taken out of another weapon before it is fitted here.
	const auto refresh = [this](const std::string&, const std::string&) { UpdateDisplay(); };
	insertHandler = decltype(insertHandler)::FromCallable(refresh);
	takeOutHandler = decltype(takeOutHandler)::FromCallable(refresh);
	equipment->OnWeaponModuleInsert.Subscribe(insertHandler);
	equipment->OnWeaponModuleTakeOut.Subscribe(takeOutHandler);
	UpdateModuleSelectionHint(modulesPanel->SelectedModuleAllocatedId());
	MarkSelectedSlot();
	UpdateActionButton();
}

void EquipmentModulesOverlay::OnDisable()
{
	AScreen::OnDisable();
	// One test covers both panel handlers, since OnEnable adds them together. The same holds for
	// the insert and take-out pair below.
	if (modulesPanel.Get() != nullptr && moduleChangedHandler)
	{
		modulesPanel->onSelectedModuleIdChanged.Remove(moduleChangedHandler);
		modulesPanel->onSelectedToggleChanged.Remove(toggleChangedHandler);
	}
	if (weaponInfoBox.Get() != nullptr && slotChangedHandler)
	{
		weaponInfoBox->onSelectedModuleSlotIndexChanged.Remove(slotChangedHandler);
	}
	if (equipButton.Get() != nullptr)
	{
		equipButton->OnClick().RemoveListener(
			platform::runtime::BindMethod<&EquipmentModulesOverlay::OnClickActionButton>(this));
	}
	if (equipment != nullptr && insertHandler)
	{
		equipment->OnWeaponModuleInsert.Unsubscribe(insertHandler);
		equipment->OnWeaponModuleTakeOut.Unsubscribe(takeOutHandler);
	}
	// Cleared handlers make a second disable, or one after an enable that returned early, skip the
	// removals that test them.
	moduleChangedHandler = {};
	toggleChangedHandler = {};
	slotChangedHandler = {};
	insertHandler = {};
	takeOutHandler = {};
}

void EquipmentModulesOverlay::UpdateModuleSelectionHint(const std::string& allocatedId)
{
	// Hint and info box exclude each other: an empty id shows the hint and hides the box, any
	// other id does the reverse and fills the box.
	if (moduleHintObj.Get() != nullptr)
	{
		moduleHintObj->SetActive(allocatedId.empty());
	}
	if (moduleInfoBox.Get() != nullptr)
	{
		moduleInfoBox->Object().SetActive(!allocatedId.empty());
		if (!allocatedId.empty())
		{
			moduleInfoBox->DisplayOwnedItem(allocatedId);
		}
	}
}

// The checks run from the general to the particular, and the first that applies decides. Both
// strings empty means that neither button nor blocker is shown. The views point to string
// literals, so they stay valid after the return.
EquipmentModulesOverlay::SlotAction EquipmentModulesOverlay::CurrentAction() const
{
	if (flow == nullptr || equipment == nullptr || modulesPanel.Get() == nullptr || weaponInfoBox.Get() == nullptr)
	{
		return {};
	}
	const int32_t slot = weaponInfoBox->SelectedModuleSlotIndex();
	const std::string& module = modulesPanel->SelectedModuleAllocatedId();
	const std::string& weapon = flow->SelectedItem.AllocatedId;
	const auto* state =
		equipment->GetEquipment_UNSAFE<Modules::RangeWeaponState>(weapon, Modules::SlotType::RangeWeapon);
	// A missing weapon state and a weapon without slot types both end as an empty list, so that
	// every slot index then counts as not selected.
	const std::vector<WeaponModuleType> kinds =
		state != nullptr ? state->SlotTypes.value_or(std::vector<WeaponModuleType>{}) : std::vector<WeaponModuleType>{};
	// The sign is tested before the cast, as -1 would become a huge unsigned number. With two
	// slots, 0 and 1 pass, while -1 and 2 ask for a slot.
	if (slot < 0 || static_cast<std::size_t>(slot) >= kinds.size())
	{
		return {"", "Select slot"};
	}
	if (module.empty())
	{
		return {};
	}
	std::optional<std::string> inSlot;
	const bool occupied = equipment->TryGetRangeWeaponEquippedModule(weapon, slot, inSlot);
	// This comes before the compatibility checks, so a module already in the slot can be taken out
	// whatever they would say.
	if (occupied && inSlot == module)
	{
		return {"Unequip", ""};
	}
	const ItemState picked = ItemStateUtils::GetModuleState(module, weapon);
	if (!picked.IsCompatible)
	{
		return {"", "Module isn't compatible"};
	}
	// A module of any kind fits every slot.
	if (kinds[static_cast<std::size_t>(slot)] != picked.WeaponModuleType &&
	    picked.WeaponModuleType != WeaponModuleType::ANY)
	{
		// Only the selected slot is compared; the weapon's other slots are not searched for a
		// matching one.
		return {"", "No available slot"};
	}
	return {occupied ? "Swap" : "Equip", ""};
}

void EquipmentModulesOverlay::UpdateActionButton()
{
	const SlotAction action = CurrentAction();
	if (equipButton.Get() != nullptr)
	{
		equipButton->Object().SetActive(!action.label.empty());
	}
	if (actionButtonText.Get() != nullptr)
	{
		actionButtonText->SetText(std::string(action.label));
	}
	if (actionBlockerText.Get() != nullptr)
	{
		actionBlockerText->Object().SetActive(!action.blocker.empty());
		actionBlockerText->SetText(std::string(action.blocker));
	}
}

void EquipmentModulesOverlay::OnClickActionButton()
{
	// Worked out afresh instead of remembered from the last redraw. A label that isn't empty also
	// proves that flow, equipment, panel and weapon box exist, which is why they are used below
	// without checks.
	const SlotAction action = CurrentAction();
	if (action.label.empty())
	{
		return;
	}
	// Copies, so that both commands below work with the same ids even if the redraw they cause
	// changes the selection.
	const std::string module = modulesPanel->SelectedModuleAllocatedId();
	const std::string weapon = flow->SelectedItem.AllocatedId;
	const int32_t slot = weaponInfoBox->SelectedModuleSlotIndex();
	if (action.label == "Unequip")
	{
		SharedLogicCommand::EquipmentModule::UnequipRangeWeaponModule(module, weapon, slot);
		return;
	}
	std::optional<std::string> holder;
	int32_t holderSlot = -1;
	// The module may sit in another weapon or in another slot of this one, and is taken out there
	// first. A swap sends no separate take-out for the module it replaces.
	if (equipment->RangeWeaponModuleIsEquipped(module, holder, holderSlot))
	{
		SharedLogicCommand::EquipmentModule::UnequipRangeWeaponModule(module, *holder, holderSlot);
	}
	SharedLogicCommand::EquipmentModule::EquipRangeWeaponModule(module, weapon, slot);
}

void EquipmentModulesOverlay::UpdateDisplay()
{
	if (const auto* state = equipment->GetEquipment_UNSAFE<Modules::RangeWeaponState>(flow->SelectedItem.AllocatedId,
	                                                                                  Modules::SlotType::RangeWeapon))
	{
		weaponInfoBox->DisplayModulesSlots(*state);
	}
	// Marking follows the slot redraw, so that it reaches the widgets the box holds now.
	MarkSelectedSlot();
	modulesPanel->UpdateEquipmentStateDisplay();
	UpdateActionButton();
}

void EquipmentModulesOverlay::OnSelectedModuleChanged(const std::string& allocatedId)
{
	UpdateModuleSelectionHint(allocatedId);
	UpdateActionButton();
}

void EquipmentModulesOverlay::OnSelectedSlotIndexChanged(int32_t index)
{
	MarkSelectedSlot();
	// An index of -1 means no selection: the marks are cleared and the panel keeps its current
	// module type.
	if (index != -1)
	{
		const auto* state = equipment->GetEquipment_UNSAFE<Modules::RangeWeaponState>(flow->SelectedItem.AllocatedId,
		                                                                              Modules::SlotType::RangeWeapon);
		const std::vector<WeaponModuleType> kinds = state != nullptr
		                                                ? state->SlotTypes.value_or(std::vector<WeaponModuleType>{})
		                                                : std::vector<WeaponModuleType>{};
		// A weapon without rolled slots has none to select (slot 0 comes with every enable).
		if (static_cast<std::size_t>(index) < kinds.size())
		{
			modulesPanel->TrySelectToggle(kinds[static_cast<std::size_t>(index)]);
		}
	}
	// Needed even after a toggle switch, because the panel may already show that type and then
	// have nothing to announce.
	UpdateActionButton();
}

void EquipmentModulesOverlay::MarkSelectedSlot()
{
	// A widget's position in the list is its slot index, so a selection of -1 matches none and
	// unmarks them all.
	const int32_t selected = weaponInfoBox->SelectedModuleSlotIndex();
	for (std::size_t index = 0; index < weaponInfoBox->modulesWidgetsInstances.size(); ++index)
	{
		if (EquipmentModuleWidget* widget = weaponInfoBox->modulesWidgetsInstances[index].Get())
		{
			widget->SetSelected(static_cast<int32_t>(index) == selected);
		}
	}
}

} // namespace Zarnok::UI
