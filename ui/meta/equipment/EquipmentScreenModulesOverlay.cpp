/*
 * Runs the module fitting screen around two values in FlowController: SelectedItem, the weapon
 * being fitted, and SelectedModule, the current pick. OnEnable builds the list, subscribes to
 * list, weapon slot and filter events, and picks the first module; OnDisable undoes the
 * subscriptions. Taps and filters end in HandleItemClick, which stores the pick and lets
 * UpdateButtons set the info boxes, blocker and button. Equip sends the commands, then rebuilds
 * the list before picking the module again, because the pick is copied from the states of the last
 * build.
 */
#include "ui/meta/equipment/EquipmentScreenModulesOverlay.h"

#include "libs/utils/D.h"
#include "libs/utils/StringCache.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Enum.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/equipment/EquipmentItemInfoBox.h"
#include "ui/meta/equipment/EquipmentModuleWidget.h"
#include "ui/meta/equipment/EquipmentScreenModulesOverlayItemFactory.h"
#include "ui/meta/equipment/FilterButton.h"
#include "ui/meta/equipment/ItemStateUtils.h"

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;
using Zarnok::WeaponModuleType;

void EquipmentScreenModulesOverlay::RegisterTypes()
{
	static const bool registered = []
	{
		using Overlay = EquipmentScreenModulesOverlay;
		platform::core::DocumentTypes::RegisterComponent<Overlay>("EquipmentScreenModulesOverlay",
		                                                          "Zarnok.UI.EquipmentScreenModulesOverlay")
			.Field("_itemsFactory", &Overlay::itemsFactory)
			.Field("_weaponInfoBox", &Overlay::weaponInfoBox)
			.Field("_moduleInfoBox", &Overlay::moduleInfoBox)
			.Field("_equipButton", &Overlay::equipButton)
			.Field("_blocker", &Overlay::blocker);
		FilterButtonWeaponModule::RegisterTypes("FilterButtonWeaponModule", "Zarnok.UI.FilterButtonWeaponModule");
		return true;
	}();
	(void)registered;
	// Outside the guarded block because the list factory has a once-only guard of its own.
	EquipmentScreenModulesOverlayItemFactory::RegisterTypes();
}

void EquipmentScreenModulesOverlay::Initialize()
{
	// Read before the base call so that whatever AScreen::Initialize does to the flag cannot
	// change the answer; the equipment module is then resolved on the first call only.
	const bool first = !Initialized();
	AScreen::Initialize();
	if (first)
	{
		equipment = DependencyInjectionCore::ContainerHolder::Container().Resolve<Modules::EquipmentModule>();
	}
}

// Rebuilds the module states relative to the selected weapon, so it has to run again whenever that
// weapon or its modules change.
void EquipmentScreenModulesOverlay::Build()
{
	AScreen::Build();
	if (flow != nullptr && itemsFactory.Get() != nullptr)
	{
		D::Assert(flow->SelectedItem.ItemType == Zarnok::ItemType::RangeWeapon ||
		              flow->SelectedItem.ItemType == Zarnok::ItemType::Backpack,
		          "the module overlay needs a range weapon selected");
		itemsFactory->Build(flow->SelectedItem.AllocatedId);
	}
}

void EquipmentScreenModulesOverlay::OnEnable()
{
	AScreen::OnEnable();
	// Returns before any subscription is made. The handlers then stay empty, which is what
	// OnDisable tests before removing them.
	if (flow == nullptr || itemsFactory.Get() == nullptr || equipment == nullptr)
	{
		platform::core::Log::Error("EquipmentScreenModulesOverlay: no flow, module list or equipment module");
		return;
	}
	// Must precede the pick below, which reads the list's items and states.
	Build();
	itemClickHandler = itemsFactory->onItemClick.AddCallable(
		[this](const std::string& itemId)
		{
			// Only a tap on a list entry marks a module as seen. Picks made by the screen itself,
			// on opening or after a filter, go through HandleItemClick alone and leave the new
			// marker.
			HandleItemClick(itemId);
			SetSeen(itemId);
		});
	if (equipButton.Get() != nullptr)
	{
		equipButton->OnClick().AddListener(platform::runtime::BindMethod<&EquipmentScreenModulesOverlay::Equip>(this));
	}
	moduleClickHandler = EquipmentModuleWidget::OnModuleClicked.AddCallable(
		[this](const std::string& itemId, WeaponModuleType type) { HandleModuleClick(itemId, type); });
	filterHandler = FilterButtonWeaponModule::OnFilterClickEvent.AddCallable(
		[this](WeaponModuleType type) { HandleFilterClick(type); });
	unfilterHandler = FilterButtonWeaponModule::OnUnfilterClickEvent.AddCallable([this] { HandleUnfilterClick(); });
	filterEquipableHandler =
		FilterButtonWeaponModule::OnFilterEquipableClickEvent.AddCallable([this] { HandleFilterEquipableClick(); });
	if (weaponInfoBox.Get() != nullptr)
	{
		weaponInfoBox->DisplayOwnedItem(flow->SelectedItem.AllocatedId);
	}
	const auto& items = itemsFactory->Items();
	if (!items.empty())
	{
		HandleItemClick(items.front().first);
	}
	else
	{
		// With no owned modules the empty id turns the blocker on, disables the button and clears
		// SelectedModule.
		UpdateButtons("");
	}
	itemsFactory->Unfilter();
}

void EquipmentScreenModulesOverlay::OnDisable()
{
	AScreen::OnDisable();
	if (itemsFactory.Get() != nullptr && itemClickHandler)
	{
		itemsFactory->onItemClick.Remove(itemClickHandler);
	}
	itemClickHandler = {};
	if (equipButton.Get() != nullptr)
	{
		equipButton->OnClick().RemoveAllListeners();
	}
	// OnEnable sets these four handlers together, so testing one covers them all. Resetting it
	// below keeps a second OnDisable from removing them twice.
	if (moduleClickHandler)
	{
		EquipmentModuleWidget::OnModuleClicked.Remove(moduleClickHandler);
		FilterButtonWeaponModule::OnFilterClickEvent.Remove(filterHandler);
		FilterButtonWeaponModule::OnUnfilterClickEvent.Remove(unfilterHandler);
		FilterButtonWeaponModule::OnFilterEquipableClickEvent.Remove(filterEquipableHandler);
	}
	moduleClickHandler = {};
}

void EquipmentScreenModulesOverlay::HandleItemClick(const std::string& allocatedId)
{
	if (allocatedId.empty())
	{
		return;
	}
	// Copied from the states of the last Build, so after a profile change the list has to be
	// rebuilt before this runs.
	flow->SelectedModule = itemsFactory->StateOf(allocatedId);
	UpdateButtons(allocatedId);
	itemsFactory->SelectSingleItem(allocatedId);
}

void EquipmentScreenModulesOverlay::UpdateButtons(const std::string& allocatedId)
{
	// Redrawn on every pick, since this is also the path Equip takes after changing the weapon's
	// modules.
	if (weaponInfoBox.Get() != nullptr)
	{
		weaponInfoBox->DisplayOwnedItem(flow->SelectedItem.AllocatedId);
	}
	const auto text = [this](std::string_view key) { return loc != nullptr ? loc->Get(key) : std::string(key); };
	const auto setButton = [&](std::string_view key, bool interactable)
	{
		if (NewButton* button = equipButton.Get())
		{
			button->SetInteractable(interactable);
			if (auto* label = button->Object().GetComponentInChildren<platform::ui::Text>(true))
			{
				label->SetText(text(key));
			}
		}
	};
	if (blocker.Get() != nullptr)
	{
		blocker->SetActive(allocatedId.empty());
	}
	if (allocatedId.empty())
	{
		setButton("Shop/Weapon/Equip", false);
		flow->SelectedModule = {};
		return;
	}
	// The state is worked out afresh against the selected weapon instead of being taken from the
	// list.
	const ItemState module = ItemStateUtils::GetModuleState(allocatedId, flow->SelectedItem.AllocatedId);
	if (moduleInfoBox.Get() != nullptr)
	{
		moduleInfoBox->DisplayOwnedItem(module.AllocatedId);
	}
	itemsFactory->SelectSingleItem(allocatedId);
	// A module in this weapon can always be taken out, also one that no longer counts as compatible.
	const bool inThisWeapon = module.IsEquiped && module.WeaponAllocatedId == flow->SelectedItem.AllocatedId;
	// Order matters: the first test that holds decides the label. A module fitted in another
	// weapon has IsEquiped set but a different WeaponAllocatedId, so it falls through to the
	// compatibility and slot tests like a loose one.
	if (inThisWeapon)
	{
		setButton("Shop/Weapon/Unequip", true);
	}
	else if (!module.IsCompatible)
	{
		setButton("not_compatible", false);
	}
	else if (module.IsEquipable)
	{
		setButton("Shop/Weapon/Equip", true);
	}
	else
	{
		setButton("Shop/Weapon/NoSlot", false);
	}
}

int32_t EquipmentScreenModulesOverlay::TargetSlot(WeaponModuleType type) const
{
	const auto* weapon = equipment->GetEquipment_UNSAFE<Modules::RangeWeaponState>(flow->SelectedItem.AllocatedId,
	                                                                               Modules::SlotType::RangeWeapon);
	const std::vector<WeaponModuleType> kinds =
		weapon != nullptr ? weapon->SlotTypes.value_or(std::vector<WeaponModuleType>{}) : std::vector<WeaponModuleType>{};
	if (type == WeaponModuleType::ANY)
	{
		// A module of any kind goes to the first empty slot, else to the last one.
		const auto fitted = weapon->EquippedModules.value_or(std::vector<std::optional<std::string>>{});
		for (std::size_t index = 0; index < kinds.size(); ++index)
		{
			// The fitted list may be shorter than the slot list, and a missing position, no value
			// and an empty id all count as empty. With three slots and fitted ids "a" and "", the
			// result is 1.
			if (index >= fitted.size() || !fitted[index].has_value() || fitted[index]->empty())
			{
				return static_cast<int32_t>(index);
			}
		}
		return static_cast<int32_t>(kinds.size()) - 1;
	}
	// Searches from the back, so the last slot of the type wins: for Muzzle, Scope, Scope a Scope
	// module gets 2. The decrement inside the condition keeps the unsigned index from wrapping and
	// ends at once on an empty list.
	for (std::size_t index = kinds.size(); index-- > 0;)
	{
		if (kinds[index] == type)
		{
			return static_cast<int32_t>(index);
		}
	}
	return -1;
}

void EquipmentScreenModulesOverlay::Equip()
{
	// Copies, not references: HandleItemClick at the end overwrites flow->SelectedModule, which
	// would change the id while it is still being used.
	const std::string module = flow->SelectedModule.AllocatedId;
	const std::string weapon = flow->SelectedItem.AllocatedId;
	if (module.empty())
	{
		return;
	}
	const int32_t target = TargetSlot(flow->SelectedModule.WeaponModuleType);
	if (target < 0)
	{
		platform::core::Log::Error(StringCache::ConcatFormatClean(
			"Can't find slot index for {0}, module id {1}",
			platform::runtime::EnumToString(flow->SelectedModule.WeaponModuleType), module));
		return;
	}
	std::optional<std::string> inTarget;
	// Acts as a toggle: a module already in its target slot is taken out. An inTarget without a
	// value never equals the id, so an empty slot leads to fitting.
	if (equipment->TryGetRangeWeaponEquippedModule(weapon, target, inTarget) && inTarget == module)
	{
		SharedLogicCommand::EquipmentModule::UnequipRangeWeaponModule(module, weapon, target);
	}
	else
	{
		std::optional<std::string> holder;
		int32_t holderSlot = -1;
		// A module can be held by another weapon or by a different slot of this one, so it is
		// taken out of its holder first. For example, a scope in slot 1 of weapon A is unequipped
		// there before it is fitted to weapon B.
		if (equipment->RangeWeaponModuleIsEquipped(module, holder, holderSlot))
		{
			SharedLogicCommand::EquipmentModule::UnequipRangeWeaponModule(module, *holder, holderSlot);
		}
		SharedLogicCommand::EquipmentModule::EquipRangeWeaponModule(module, weapon, target);
	}
	Build();
	HandleItemClick(module);
}

void EquipmentScreenModulesOverlay::SetSeen(const std::string& allocatedId)
{
	// Asks for the current state, so an item that is not marked new sends no command.
	if (!ItemStateUtils::GetEquipmentOrModuleState(allocatedId, "").IsNew)
	{
		return;
	}
	SharedLogicCommand::EquipmentModule::SetItemSeen(allocatedId);
	itemsFactory->SetSeen(allocatedId);
}

void EquipmentScreenModulesOverlay::HandleModuleClick(const std::string& allocatedId, WeaponModuleType type)
{
	// Tapping a slot on the weapon narrows the list to that slot's type. An empty id means there
	// is no module to pick there, so the first listed candidate is taken; if there is none, the
	// previous pick stays.
	itemsFactory->Filter(type);
	if (allocatedId.empty())
	{
		PickFirstShown();
		return;
	}
	HandleItemClick(allocatedId);
}

void EquipmentScreenModulesOverlay::HandleFilterClick(WeaponModuleType type)
{
	itemsFactory->Filter(type);
	PickFirstShown();
}

void EquipmentScreenModulesOverlay::HandleUnfilterClick()
{
	itemsFactory->Unfilter();
	// Reads Items() and not ShownItems(), because Unfilter does not refresh the latter.
	const auto& items = itemsFactory->Items();
	if (!items.empty())
	{
		HandleItemClick(items.front().first);
	}
}

void EquipmentScreenModulesOverlay::HandleFilterEquipableClick()
{
	itemsFactory->FilterEquipable();
	PickFirstShown();
}

void EquipmentScreenModulesOverlay::PickFirstShown()
{
	if (!itemsFactory->ShownItems().empty())
	{
		// The id is passed as a reference into the shown list, so nothing reached from
		// HandleItemClick may run a filter, which would replace that list mid-call.
		HandleItemClick(itemsFactory->ShownItems().front());
	}
}

} // namespace Zarnok::UI
