/*
 * Turns the player's owned equipment and modules into list entries and decides which of them are
 * visible. Build collects the ids, makes a state for each and hands them to the shared
 * EquipmentItemList, then pushes equipped equipment into the matching slot widgets. The filter
 * methods change visibility, the highlighted filter button and the title together, so those three
 * stay consistent. In show-all mode OnEnable subscribes to the filter buttons' shared events and
 * OnDisable unsubscribes. The list is made on first need by Build, and until then the list methods
 * do nothing or return empty results.
 */
#include "ui/meta/equipment/EquipmentScreenItemFactory.h"

#include "libs/utils/LocalizationKeys.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/equipment/EquipmentItemList.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"
#include "ui/meta/equipment/EquipmentScreenSlot.h"
#include "ui/meta/equipment/FilterButton.h"
#include "ui/meta/equipment/ItemStateUtils.h"

#include <algorithm>

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;

void EquipmentScreenItemFactory::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<EquipmentScreenItemFactory>(
			"EquipmentScreenItemFactory", "Zarnok.UI.EquipmentScreenItemFactory")
			.Field("_template", &EquipmentScreenItemFactory::itemTemplate)
			.Field("_container", &EquipmentScreenItemFactory::container)
			.Field("_slots", &EquipmentScreenItemFactory::slots)
			.Field("_filterBtns", &EquipmentScreenItemFactory::filterBtns)
			.Field("_unfilterBtn", &EquipmentScreenItemFactory::unfilterBtn)
			.Field("_itemsTitle", &EquipmentScreenItemFactory::itemsTitle);
		return true;
	}();
	(void)registered;
}

EquipmentScreenItemFactory::EquipmentScreenItemFactory() = default;
EquipmentScreenItemFactory::~EquipmentScreenItemFactory() = default;

// Creates the list on the first call that finds both the template and the container bound; until
// then it returns null and a later call tries again. Creating it once also means the tap forwarder
// is added once, so a tap raises onItemClick a single time.
EquipmentItemList* EquipmentScreenItemFactory::List()
{
	if (list == nullptr && itemTemplate.Get() != nullptr && container.Get() != nullptr)
	{
		list = std::make_unique<EquipmentItemList>(*itemTemplate.Get(), container->GetTransform());
		list->onItemClick.AddCallable([this](const std::string& tapped) { onItemClick.Raise(tapped); });
	}
	return list.get();
}

const std::vector<ItemState>& EquipmentScreenItemFactory::ItemStates() const
{
	// Returned by reference, so the empty fallback has to outlive the call.
	static const std::vector<ItemState> none;
	return list != nullptr ? list->States() : none;
}

const EquipmentItemList::Entries& EquipmentScreenItemFactory::Items() const
{
	static const EquipmentItemList::Entries none;
	return list != nullptr ? list->Items() : none;
}

void EquipmentScreenItemFactory::Build()
{
	const auto equipment = DependencyInjectionCore::ContainerHolder::Container().Resolve<Modules::EquipmentModule>();
	if (equipment == nullptr || List() == nullptr)
	{
		return;
	}
	// Equipment ids come first and module ids are appended, which fixes the order of the states.
	std::vector<std::string> ids = equipment->OwnedEquipmentAllocatedIds();
	for (std::string& itemId : equipment->OwnedModulesAllocatedIds())
	{
		ids.push_back(std::move(itemId));
	}
	std::vector<ItemState> states;
	for (const std::string& itemId : ids)
	{
		states.push_back(ItemStateUtils::GetEquipmentOrModuleState(itemId, ""));
	}
	// The states are passed without a move because the loop below still reads them. Entry and
	// state are matched by index, so entries[2] shows states[2].
	const std::vector<EquipmentScreenItem*> entries =
		list->Fill(states, [](std::size_t, const std::string& itemId) { return "Item allocatedId (" + itemId + ")"; });
	for (std::size_t index = 0; index < entries.size(); ++index)
	{
		// Entries are reused, so a selection or a hidden flag left from earlier use is reset here.
		// A filter that was active before has to be applied again after Build.
		entries[index]->SetSelected(false);
		entries[index]->Object().SetActive(true);
		const ItemState& state = states[index];
		// An equipped module sits in a weapon and has no slot widget here, hence the equipment
		// check. A slot whose type has no equipped item is not touched by this loop.
		if (state.IsEquiped && Modules::EquipmentExtensions::IsEquipment(state.ItemType))
		{
			if (EquipmentScreenSlot* slot = SlotOf(state.ItemType))
			{
				slot->SetItem(state);
			}
		}
	}
}

ItemState EquipmentScreenItemFactory::StateOf(const std::string& allocatedId) const
{
	return list != nullptr ? list->StateOf(allocatedId) : ItemState{};
}

EquipmentScreenItem* EquipmentScreenItemFactory::Item(const std::string& allocatedId) const
{
	return list != nullptr ? list->Item(allocatedId) : nullptr;
}

// Returns the first bound slot widget of the type, or null; unbound handles are skipped.
EquipmentScreenSlot* EquipmentScreenItemFactory::SlotOf(Zarnok::ItemType itemType) const
{
	for (const platform::core::Handle<EquipmentScreenSlot>& slot : slots)
	{
		if (slot.Get() != nullptr && slot->itemType == itemType)
		{
			return slot.Get();
		}
	}
	return nullptr;
}

void EquipmentScreenItemFactory::ShowOnly(const std::function<bool(const ItemState&)>& keep)
{
	if (list != nullptr)
	{
		list->ShowOnly(keep);
	}
}

// Highlights at most one button. For buttons of types A, B, B and a request for B the results are
// false, true, false, because chosen blocks the second match. The unfilter button is cleared even
// when no type button matches.
void EquipmentScreenItemFactory::SelectTypeButton(Zarnok::ItemType itemType)
{
	bool chosen = false;
	for (const platform::core::Handle<FilterButton>& button : filterBtns)
	{
		if (button.Get() != nullptr)
		{
			const bool select = !chosen && button->itemType == itemType;
			button->SetSelected(select);
			chosen = chosen || select;
		}
	}
	if (unfilterBtn.Get() != nullptr)
	{
		unfilterBtn->SetSelected(false);
	}
}

void EquipmentScreenItemFactory::SetTitle(const std::string& key)
{
	EquipmentItemList::SetTitle(itemsTitle.Get(), key);
}

// Resets the slot highlights as well as the filter, since a highlighted slot would suggest that
// the list is still narrowed to it. It works before the first Build too: ShowOnly then does
// nothing, while buttons and title are still set.
void EquipmentScreenItemFactory::Unfilter()
{
	for (const platform::core::Handle<EquipmentScreenSlot>& slot : slots)
	{
		if (slot.Get() != nullptr)
		{
			slot->SetSelected(false);
		}
	}
	ShowOnly([](const ItemState&) { return true; });
	for (const platform::core::Handle<FilterButton>& button : filterBtns)
	{
		if (button.Get() != nullptr)
		{
			button->SetSelected(false);
		}
	}
	if (unfilterBtn.Get() != nullptr)
	{
		unfilterBtn->SetSelected(true);
	}
	SetTitle("all_equipment");
}

void EquipmentScreenItemFactory::Filter(Zarnok::ItemType itemType)
{
	ShowOnly([itemType](const ItemState& state) { return state.ItemType == itemType; });
	SelectTypeButton(itemType);
	SetTitle(LocalizationKeys::Items::GetItemTypePlural(itemType));
}

// With three items of the type, one equipped, one broken and one neither, only the last stays
// visible. Without a slot widget the call returns before changing anything, so the earlier filter,
// button and title remain.
void EquipmentScreenItemFactory::FilterEquippable(Zarnok::ItemType itemType)
{
	if (SlotOf(itemType) == nullptr)
	{
		return;
	}
	ShowOnly([itemType](const ItemState& state)
	         { return state.ItemType == itemType && !state.IsEquiped && !state.IsBroken; });
	SelectTypeButton(itemType);
	SetTitle("fitting_equipment");
}

void EquipmentScreenItemFactory::SetSeen(const std::string& allocatedId)
{
	if (list != nullptr)
	{
		list->SetSeen(allocatedId);
	}
}

void EquipmentScreenItemFactory::SelectSingleItem(const std::string& allocatedId)
{
	if (list != nullptr)
	{
		list->SelectSingleItem(allocatedId);
	}
}

void EquipmentScreenItemFactory::DeselectItems()
{
	SelectSingleItem({});
}

void EquipmentScreenItemFactory::OnEnable()
{
	const auto flow = DependencyInjectionCore::ContainerHolder::Container().Resolve<FlowController>();
	// A missing FlowController counts as show-all mode. In slot mode the filter buttons are not
	// listened to and no filter is applied here.
	listening = flow == nullptr || flow->EquipShowAll;
	if (!listening)
	{
		return;
	}
	// These events are shared by all buttons of this type rather than owned by this object, so the
	// handlers capturing this must be removed in OnDisable, or a later tap would call into a
	// disabled or destroyed factory.
	filterHandler = FilterButton::OnFilterClickEvent.AddCallable([this](Zarnok::ItemType type) { Filter(type); });
	unfilterHandler = FilterButton::OnUnfilterClickEvent.AddCallable([this] { Unfilter(); });
	Unfilter();
}

void EquipmentScreenItemFactory::OnDisable()
{
	// Uses the flag stored by OnEnable instead of reading EquipShowAll again, so the handlers are
	// removed even if the mode changed while the list was enabled.
	if (listening)
	{
		FilterButton::OnFilterClickEvent.Remove(filterHandler);
		FilterButton::OnUnfilterClickEvent.Remove(unfilterHandler);
	}
	listening = false;
}

} // namespace Zarnok::UI
