/*
 * Shows the player's items and lets one be equipped, sold, disassembled or fitted with modules. It
 * works in two modes, chosen by ShowAll: a list of everything with a type filter, or a view by
 * equipment slot with a list of what fits the chosen slot. Selections go through SelectItem, which
 * stores the item in the flow controller, where the button actions later find it. The item factory
 * holds the list and a state for each item, so after a change to the profile Build has to run
 * before those states are read. Handlers attached in OnEnable differ by mode and are taken off in
 * OnDisable.
 */
#include "ui/meta/equipment/EquipmentScreen.h"

#include "libs/utils/LocalizationKeys.h"
#include "libs/utils/StringCache.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Enum.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/GenericMessageBoxDef.h"
#include "ui/framework/IGui.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/equipment/CraftScreen.h"
#include "ui/meta/equipment/DisassembleScreen.h"
#include "ui/meta/equipment/EquipmentItemInfoBox.h"
#include "ui/meta/equipment/EquipmentModuleWidget.h"
#include "ui/meta/equipment/EquipmentModulesOverlay.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"
#include "ui/meta/equipment/EquipmentScreenItemFactory.h"
#include "ui/meta/equipment/EquipmentScreenModulesOverlay.h"
#include "ui/meta/equipment/EquipmentScreenSlot.h"
#include "ui/meta/equipment/EquipmentStatRow.h"
#include "ui/meta/equipment/FilterButton.h"
#include "ui/meta/equipment/ItemStateUtils.h"

#include <algorithm>
#include <array>

namespace Zarnok::UI
{

namespace
{

namespace Modules = TavrikLib::SharedLogic::Modules;
using Zarnok::ItemType;

// The types whose slot widgets are redrawn in slot mode. A type left out here would keep its old
// picture after an equip.
constexpr std::array<ItemType, 4> SlotOrder{ItemType::RangeWeapon, ItemType::MeleeWeapon, ItemType::BodyArmor,
                                            ItemType::Backpack};

void PlaySound(std::string_view group)
{
	// Without a current audio system the sound is skipped, so callers needn't check.
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->Play2D(group, 1.0f);
	}
}

// A part that the template leaves unset is ignored, which lets callers show or hide parts without
// testing each handle.
void SetShown(const platform::core::Handle<platform::core::SceneObject>& object, bool shown)
{
	if (object.Get() != nullptr)
	{
		object->SetActive(shown);
	}
}

void SetShown(const platform::core::Handle<NewButton>& button, bool shown)
{
	if (button.Get() != nullptr)
	{
		button->Object().SetActive(shown);
	}
}

} // namespace

void EquipmentScreen::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<EquipmentScreen>("EquipmentScreen",
		                                                                  "Zarnok.UI.EquipmentScreen")
			.Field("_itemsFactory", &EquipmentScreen::itemsFactory)
			.Field("_infoBox", &EquipmentScreen::infoBox)
			.Field("_slots", &EquipmentScreen::slots)
			.Field("_filter", &EquipmentScreen::filter)
			.Field("_slotsPanel", &EquipmentScreen::slotsPanel)
			.Field("_equip", &EquipmentScreen::equip)
			.Field("_sell", &EquipmentScreen::sell)
			.Field("_break", &EquipmentScreen::breakButton)
			.Field("_manageModules", &EquipmentScreen::manageModules)
			.Field("_modulesHint", &EquipmentScreen::modulesHint)
			.Field("_blocker", &EquipmentScreen::blocker)
			.Field("_blockerForAll", &EquipmentScreen::blockerForAll);
		return true;
	}();
	(void)registered;
	// These calls are outside the static guard and run each time, so each part has to cope with
	// repeated registration by itself.
	CraftScreen::RegisterTypes();
	DisassembleScreen::RegisterTypes();
	EquipmentItemInfoBox::RegisterTypes();
	EquipmentModuleWidget::RegisterTypes();
	EquipmentScreenItem::RegisterTypes();
	EquipmentScreenItemFactory::RegisterTypes();
	EquipmentScreenModulesOverlay::RegisterTypes();
	EquipmentModulesOverlay::RegisterTypes();
	EquipmentScreenSlot::RegisterTypes();
	EquipmentStatRow::RegisterTypes();
	FilterButton::RegisterTypes("FilterButton", "Zarnok.UI.FilterButton");
}

void EquipmentScreen::Initialize()
{
	// Taken before the base call, so that the module and the slot widgets are resolved on the
	// first run only.
	const bool first = !Initialized();
	AScreen::Initialize();
	if (first)
	{
		equipment = DependencyInjectionCore::ContainerHolder::Container().Resolve<Modules::EquipmentModule>();
		for (const platform::core::Handle<EquipmentScreenSlot>& slot : slots)
		{
			if (slot.Get() != nullptr)
			{
				slot->Resolve();
			}
		}
	}
}

bool EquipmentScreen::ShowAll() const
{
	// Without a flow controller the full list is used. Slot mode therefore implies that flow
	// exists, and OnEnable relies on this when it reads the chosen slot.
	return flow == nullptr || flow->EquipShowAll;
}

std::string EquipmentScreen::Text(std::string_view key) const
{
	// Without a localization the key itself is shown, so a label is not left blank.
	return loc != nullptr ? loc->Get(key) : std::string(key);
}

void EquipmentScreen::SetLabel(NewButton& button, const std::string& text) const
{
	if (platform::ui::Text* label = button.Object().GetComponentInChildren<platform::ui::Text>(true))
	{
		label->SetText(text);
	}
}

void EquipmentScreen::Build()
{
	AScreen::Build();
	// Refreshes the factory's items, which ItemStates and StateOf report. Equip and the sale call
	// this before selecting again, or the buttons would be set from the old state.
	if (EquipmentScreenItemFactory* factory = itemsFactory.Get())
	{
		factory->Build();
	}
}

void EquipmentScreen::OnEnable()
{
	AScreen::OnEnable();
	// The list must exist before the selection below, which reads the factory's states.
	Build();
	EquipmentScreenItemFactory* factory = itemsFactory.Get();
	if (factory == nullptr || equipment == nullptr)
	{
		platform::core::Log::Error("EquipmentScreen: no item list or no equipment module");
		return;
	}
	itemClickHandler = factory->onItemClick.AddCallable(
		[this](const std::string& itemId)
		{
			SelectItem(itemId);
			SetSeen(itemId);
		});
	durabilityHandler = decltype(durabilityHandler)::FromCallable(
		[this](std::string itemId) { OnEquipmentDurabilityChanged(std::move(itemId)); });
	equipment->OnEquipmentDurabilityChanged.Subscribe(durabilityHandler);
	slotChangedHandler = decltype(slotChangedHandler)::FromCallable(
		[this](Modules::SlotType slot, std::optional<std::string> previous, std::optional<std::string> current)
		{ OnEquipmentSlotChanged(slot, std::move(previous), std::move(current)); });
	equipment->OnEquipmentSlotChanged.Subscribe(slotChangedHandler);

	if (ShowAll())
	{
		const std::vector<ItemState>& states = factory->ItemStates();
		const ItemState* chosen = states.empty() ? nullptr : &states.front();
		if (flow != nullptr && !flow->LastCraftedItemDefId.empty())
		{
			// The search runs from the back, so of several items with the crafted definition the
			// last in the list is chosen: for definitions A, B, A and a crafted A it is the third.
			const auto last = std::find_if(states.rbegin(), states.rend(), [this](const ItemState& state)
			                               { return state.DefId == flow->LastCraftedItemDefId; });
			chosen = last != states.rend() ? &*last : nullptr;
		}
		SelectItem(chosen != nullptr ? chosen->AllocatedId : std::string{});
		SetShown(blocker, false);
		SetShown(blockerForAll, false);
		factory->Unfilter();
		for (const platform::core::Handle<EquipmentScreenSlot>& slot : slots)
		{
			if (slot.Get() != nullptr)
			{
				slot->Object().SetActive(true);
			}
		}
		SetShown(filter, true);
		SetShown(slotsPanel, false);
		// The event belongs to the class, not to one button, so a single handler serves all filter
		// buttons. It outlives this screen and has to be removed in OnDisable.
		filterHandler = FilterButton::OnFilterClickEvent.AddCallable([this](ItemType type) { SelectFirstItem(type); });
	}
	else
	{
		// The slot widgets get their items first; the selection further down then only marks one
		// of them.
		for (ItemType type : SlotOrder)
		{
			UpdateSlot(type);
		}
		for (const platform::core::Handle<EquipmentScreenSlot>& slot : slots)
		{
			if (slot.Get() != nullptr)
			{
				slot->SetSelected(false);
				// Handlers are stored in the order of the slots that exist, without gaps for empty
				// handles. OnDisable depends on that order to pair them again.
				slotHandlers.push_back(
					slot->OnSlotClickEvent.AddCallable([this](ItemType type) { SelectItemInSlot(type); }));
			}
		}
		factory->FilterEquippable(flow->SelectedModuleSlot);
		SelectItemInSlot(flow->SelectedModuleSlot);
		SetShown(filter, false);
		SetShown(slotsPanel, true);
		// The other blocker isn't touched here, because SelectItemInSlot has just set it according
		// to whether the slot has an item to show.
		SetShown(blockerForAll, false);
		SetShown(modulesHint, false);
	}
	if (equip.Get() != nullptr)
	{
		equip->OnClick().AddListener(platform::runtime::BindMethod<&EquipmentScreen::Equip>(this));
	}
	if (sell.Get() != nullptr)
	{
		sell->OnClick().AddListener(platform::runtime::BindMethod<&EquipmentScreen::Sell>(this));
	}
	if (breakButton.Get() != nullptr)
	{
		breakButton->OnClick().AddListener(platform::runtime::BindMethod<&EquipmentScreen::Break>(this));
	}
	if (manageModules.Get() != nullptr)
	{
		manageModules->OnClick().AddListener(platform::runtime::BindMethod<&EquipmentScreen::ToModuleEquipment>(this));
	}
	if (infoBox.Get() != nullptr)
	{
		// A tap on a module slot in the info box opens the fitting screen with that slot selected.
		moduleSlotTapHandler =
			infoBox->onModuleSlotTapped.AddCallable([this](int32_t slotIndex) { ToModulesFitting(slotIndex); });
	}
}

void EquipmentScreen::OnDisable()
{
	AScreen::OnDisable();
	if (EquipmentScreenItemFactory* factory = itemsFactory.Get(); factory != nullptr && itemClickHandler)
	{
		factory->onItemClick.Remove(itemClickHandler);
	}
	itemClickHandler = {};
	// Counts only the slots that exist, matching how the handlers were stored: with slots a,
	// empty, b, handler 0 belongs to a and handler 1 to b. In full list mode there are no handlers
	// and the loop removes nothing.
	std::size_t next = 0;
	for (const platform::core::Handle<EquipmentScreenSlot>& slot : slots)
	{
		if (slot.Get() != nullptr && next < slotHandlers.size())
		{
			slot->OnSlotClickEvent.Remove(slotHandlers[next++]);
		}
	}
	slotHandlers.clear();
	if (equipment != nullptr)
	{
		equipment->OnEquipmentDurabilityChanged.Unsubscribe(durabilityHandler);
		equipment->OnEquipmentSlotChanged.Unsubscribe(slotChangedHandler);
	}
	// No handles are kept for these four buttons, so all their listeners are dropped at once. A
	// listener added to them elsewhere would go too and must be added again after a disable.
	for (const platform::core::Handle<NewButton>* button : {&equip, &sell, &breakButton, &manageModules})
	{
		if (button->Get() != nullptr)
		{
			(*button)->OnClick().RemoveAllListeners();
		}
	}
	if (filterHandler)
	{
		FilterButton::OnFilterClickEvent.Remove(filterHandler);
	}
	filterHandler = {};
	if (infoBox.Get() != nullptr && moduleSlotTapHandler)
	{
		infoBox->onModuleSlotTapped.Remove(moduleSlotTapHandler);
	}
	moduleSlotTapHandler = {};
}

void EquipmentScreen::SelectItem(const std::string& allocatedId)
{
	const ItemState state = ItemStateUtils::GetEquipmentOrModuleState(allocatedId, "");
	// An id without a definition leaves the previous selection and the display as they were.
	if (state.DefId.empty())
	{
		platform::core::Log::Error("def not found, item allocated id " + allocatedId);
		return;
	}
	if (flow != nullptr)
	{
		// Stored before anything is drawn. Equip, Sell and the module screens take their item from
		// here and not from the highlighted widget.
		flow->SelectedItem = state;
	}
	UpdateInfoAndButtons(allocatedId);
	EquipmentScreenItemFactory* factory = itemsFactory.Get();
	if (ShowAll())
	{
		factory->SelectSingleItem(allocatedId);
	}
	else if (state.IsEquiped)
	{
		// In slot mode an equipped item is highlighted in its slot and any other in the list. Each
		// branch clears the opposite side, so the two never show a highlight together.
		factory->DeselectItems();
		SelectSingleSlot(state.ItemType);
	}
	else
	{
		for (const platform::core::Handle<EquipmentScreenSlot>& slot : slots)
		{
			if (slot.Get() != nullptr)
			{
				slot->SetSelected(false);
			}
		}
		factory->SelectSingleItem(allocatedId);
	}
	// Selecting counts as seeing, so an item picked by the screen itself also loses its new mark.
	SetSeen(allocatedId);
}

void EquipmentScreen::UpdateInfoAndButtons(const std::string& allocatedId)
{
	if (infoBox.Get() != nullptr)
	{
		infoBox->DisplayOwnedItem(allocatedId);
	}
	// Taken from the factory and not from the profile, hence the need for Build after a command.
	const ItemState state = itemsFactory->StateOf(allocatedId);
	const bool isEquipment = Modules::EquipmentExtensions::IsEquipment(state.ItemType);
	if (ShowAll())
	{
		// Sell and disassemble stay visible in this mode even when they can't be used; they are
		// then disabled and their label says so.
		SetShown(sell, true);
		SetShown(breakButton, true);
		SetShown(equip, isEquipment);
		bool hasModuleSlots = false;
		if (state.ItemType == ItemType::RangeWeapon && equipment != nullptr)
		{
			const auto* weapon =
				equipment->GetEquipment_UNSAFE<Modules::RangeWeaponState>(allocatedId, Modules::SlotType::RangeWeapon);
			// The list of slot types may be absent or present but empty. Both mean that there is
			// nothing to manage, so the button is hidden.
			hasModuleSlots = weapon != nullptr && weapon->SlotTypes.has_value() && !weapon->SlotTypes->empty();
		}
		SetShown(manageModules, hasModuleSlots);
		SetShown(modulesHint, !isEquipment);
		// Any owned item that is not equipped may be sold, also one that cannot be disassembled.
		const bool sellable = !state.IsEquiped;
		if (sell.Get() != nullptr)
		{
			sell->SetInteractable(sellable);
			// Any currency other than Hard gets the soft icon. A price of 150 in Hard gives the
			// sell text, then 150, then the hard icon.
			const char* currency = state.SellPrice.first == Zarnok::CurrencyType::Hard ? "hard" : "soft";
			SetLabel(*sell, sellable ? StringCache::ConcatFormatClean("{0} {1} <sprite name={2}>", Text("Shop/Sell"),
			                                                          state.SellPrice.second, currency)
			                         : Text("Shop/CantSell"));
		}
		if (breakButton.Get() != nullptr)
		{
			breakButton->SetInteractable(state.IsBreakable);
			SetLabel(*breakButton,
			         Text(state.IsBreakable ? "Loot/Disassemble" : "Disassembling/CantDisassemble"));
		}
	}
	else
	{
		SetShown(sell, false);
		SetShown(breakButton, false);
		SetShown(modulesHint, false);
		SetShown(equip, true);
		// The lambda is called on the spot and only after the two tests before it have passed, so
		// it can use the equipment pointer unchecked.
		const bool weaponWithSlots = state.ItemType == ItemType::RangeWeapon && equipment != nullptr && [&]
		{
			const auto* weapon =
				equipment->GetEquipment_UNSAFE<Modules::RangeWeaponState>(allocatedId, Modules::SlotType::RangeWeapon);
			return weapon != nullptr && weapon->SlotTypes.has_value() && !weapon->SlotTypes->empty();
		}();
		SetShown(manageModules, weaponWithSlots);
	}
	if (equip.Get() != nullptr)
	{
		// An equipped item keeps the button visible but disabled, with the equipped label and a
		// check mark in place of the equip text.
		equip->SetInteractable(state.IsEquipable && !state.IsEquiped);
		SetLabel(*equip, state.IsEquiped
		                     ? StringCache::ConcatFormatClean("{0} <sprite name=checkmark>", Text("Shop/Weapon/Equipped"))
		                     : Text("Shop/Weapon/Equip"));
	}
}

void EquipmentScreen::SelectItemInSlot(ItemType itemType)
{
	if (flow != nullptr)
	{
		// Remembered in the flow controller, so that the next enable in slot mode opens on the
		// same slot.
		flow->SelectedModuleSlot = itemType;
	}
	itemsFactory->FilterEquippable(itemType);
	const Modules::SlotType slot = Modules::EquipmentExtensions::ToSlotType(itemType);
	std::string itemId;
	// What is equipped wins. Otherwise the first owned item of that slot that has an id is taken,
	// in the order of the module's list.
	if (equipment->SlotIsEquipped(slot))
	{
		itemId = equipment->GetEquippedEquipmentId(slot).value_or("");
		if (EquipmentScreenSlot* widget = itemsFactory->SlotOf(itemType))
		{
			widget->SetSelected(true);
		}
	}
	else
	{
		for (const Modules::EquipmentStateUnion& owned : equipment->GetEquipmentList_UNSAFE(slot))
		{
			if (owned.Get() != nullptr && owned.Get()->AllocatedId.has_value())
			{
				itemId = *owned.Get()->AllocatedId;
				break;
			}
		}
	}
	// Nothing owned for this slot: the blocker covers for the missing item and the buttons that
	// would act on one are hidden.
	if (itemId.empty())
	{
		SetShown(blocker, true);
		SetShown(sell, false);
		SetShown(breakButton, false);
		SetShown(equip, false);
		return;
	}
	// Also brings back the equip button that an empty slot may have hidden, as
	// UpdateInfoAndButtons shows it for each item in this mode.
	SelectItem(itemId);
	SetShown(blocker, false);
}

void EquipmentScreen::SelectFirstItem(ItemType itemType)
{
	std::string found;
	for (const ItemState& state : itemsFactory->ItemStates())
	{
		if (state.ItemType == itemType)
		{
			found = state.AllocatedId;
			break;
		}
	}
	// If no item has the type, only the blocker appears and the earlier selection stays in the
	// flow controller. A later click on a type with items hides it again.
	if (found.empty())
	{
		SetShown(blockerForAll, true);
		return;
	}
	SelectItem(found);
	SetShown(blockerForAll, false);
}

void EquipmentScreen::SelectSingleSlot(ItemType itemType)
{
	for (const platform::core::Handle<EquipmentScreenSlot>& slot : slots)
	{
		if (slot.Get() != nullptr)
		{
			slot->SetSelected(slot->itemType == itemType);
		}
	}
}

void EquipmentScreen::UpdateSlot(ItemType itemType)
{
	EquipmentScreenSlot* widget = itemsFactory->SlotOf(itemType);
	if (widget == nullptr)
	{
		return;
	}
	// An absent id and an empty one both mean an unoccupied slot.
	const std::optional<std::string> itemId =
		equipment->GetEquipmentSlot_UNSAFE(Modules::EquipmentExtensions::ToSlotType(itemType)).EquipmentAllocatedId;
	if (itemId.has_value() && !itemId->empty())
	{
		widget->SetItem(ItemStateUtils::GetEquipmentOrModuleState(*itemId, ""));
	}
	else
	{
		widget->SetEmpty();
	}
}

void EquipmentScreen::SetSeen(const std::string& allocatedId)
{
	// Stops here for items already seen, so that repeated clicks on one item don't send a command
	// each time.
	if (!itemsFactory->StateOf(allocatedId).IsNew)
	{
		return;
	}
	SharedLogicCommand::EquipmentModule::SetItemSeen(allocatedId);
	// The factory has its own copy of the state. Without this update the item would still count as
	// new at the next click, and the command would be sent again.
	itemsFactory->SetSeen(allocatedId);
}

void EquipmentScreen::Equip()
{
	if (flow == nullptr)
	{
		return;
	}
	const std::string allocatedId = flow->SelectedItem.AllocatedId;
	// The state is read again, because the copy in the flow controller dates from the moment of
	// selection and may no longer say correctly whether the item is equipped.
	const ItemState state = ItemStateUtils::GetEquipmentOrModuleState(allocatedId, "");
	if (state.DefId.empty() || !Modules::EquipmentExtensions::IsEquipment(state.ItemType))
	{
		return;
	}
	if (!state.IsEquiped)
	{
		SharedLogicCommand::EquipmentModule::EquipItemInSlot(allocatedId,
		                                                     Modules::EquipmentExtensions::ToSlotType(state.ItemType));
	}
	// Must come before the selection below, which takes the equipped flag from the factory's
	// states to set the button and its label.
	Build();
	if (ShowAll())
	{
		SelectItem(allocatedId);
	}
	else
	{
		// All the slots are redrawn, not just the one that changed; then the list is filtered by
		// the item's type and the slot is selected anew, which finds the item now equipped.
		for (ItemType type : SlotOrder)
		{
			UpdateSlot(type);
		}
		itemsFactory->FilterEquippable(state.ItemType);
		SelectItemInSlot(state.ItemType);
	}
}

void EquipmentScreen::Sell()
{
	if (flow == nullptr || flow->SelectedItem.DefId.empty())
	{
		return;
	}
	// Nothing is sold yet: the command is sent only from the confirm button of the message box.
	ConfirmSell();
}

void EquipmentScreen::ConfirmSell()
{
	const std::shared_ptr<IGui> gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<IGui>();
	const auto defs = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::Definitions>();
	if (gui == nullptr)
	{
		return;
	}
	const Zarnok::ItemDef* const* def = defs != nullptr ? defs->ItemDefDict.Find(flow->SelectedItem.DefId) : nullptr;
	// Without a definition the box names the item by its definition id, so the question can still
	// be asked.
	const std::string name = def != nullptr ? Text((*def)->NameLocKey) : flow->SelectedItem.DefId;
	GenericMessageBoxDef box;
	box.Caption = Text("NeedConfirmation");
	const auto& [currency, amount] = flow->SelectedItem.SellPrice;
	const std::string price =
		std::to_string(amount) + (currency == Zarnok::CurrencyType::Hard ? " <sprite name=hard>" : " <sprite name=soft>");
	box.Description = StringCache::ConcatFormatClean(Text(LocalizationKeys::Shop::ConfirmSell), name, price);
	box.ButtonALabel = Text(LocalizationKeys::Common::No);
	box.ButtonBLabel = Text(LocalizationKeys::Common::Yes);
	// A copy of the id, so that the sale concerns the item named in the box even if another is
	// selected before the answer.
	const std::string allocatedId = flow->SelectedItem.AllocatedId;
	// The box may outlive the screen: the sale still goes through, the redraw only while the screen lives.
	box.ButtonBAction = [screen = platform::core::Handle<EquipmentScreen>(this), allocatedId]
	{
		SharedLogicCommand::EquipmentModule::SellItem(allocatedId);
		PlaySound("ui_item_sold");
		if (EquipmentScreen* self = screen.Get())
		{
			// Rebuilt before the states are read, so that the new selection comes from the list as
			// it is after the sale. The first item is taken, as the sold one can't be selected
			// again.
			self->Build();
			const std::vector<ItemState>& states = self->itemsFactory->ItemStates();
			self->SelectItem(states.empty() ? std::string{} : states.front().AllocatedId);
		}
	};
	gui->Show(box);
}

void EquipmentScreen::Break()
{
	if (flow != nullptr)
	{
		// Only changes the screen; no disassemble command is sent from here.
		flow->GoToDisassembling_FromEquipment();
	}
}

void EquipmentScreen::ToModuleEquipment()
{
	if (flow != nullptr)
	{
		flow->ShowModulesEquipment();
	}
}

void EquipmentScreen::ToModulesFitting(int32_t slotIndex)
{
	// Only a ranged weapon can be fitted, so a tap is ignored while anything else is selected.
	if (flow == nullptr || flow->SelectedItem.ItemType != ItemType::RangeWeapon)
	{
		return;
	}
	if (auto* fitting = dynamic_cast<EquipmentModulesOverlay*>(flow->ShowModulesFitting());
	    fitting != nullptr && fitting->weaponInfoBox.Get() != nullptr)
	{
		// Set once the overlay has been shown, since enabling it starts with slot 0. Its own
		// handler then marks the tapped slot and switches the panel to that slot's module type. If
		// another screen or none comes back, the index is dropped.
		fitting->weaponInfoBox->SetSelectedModuleSlotIndex(slotIndex);
	}
}

void EquipmentScreen::OnEquipmentSlotChanged(Modules::SlotType /*slot*/, std::optional<std::string> /*previous*/,
                                             std::optional<std::string> /*current*/)
{
	// Gives the sound only; the redraw after an equip is done by Equip itself.
	PlaySound("ui_item_equipped");
}

void EquipmentScreen::OnEquipmentDurabilityChanged(std::string /*allocatedId*/)
{
	// The id isn't used: the whole list is rebuilt, while the selection and the info box are left
	// alone.
	Build();
}

} // namespace Zarnok::UI
