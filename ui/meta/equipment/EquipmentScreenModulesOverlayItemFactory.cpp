/*
 * Lists the owned weapon modules as seen from one weapon and narrows them by type or by whether
 * they can be fitted. Build computes each state against the weapon id it is given, and the filters
 * then test those stored states, so a filter is only as current as the last Build. ShowOnly also
 * records the visible ids in shownItems, from which the overlay takes its next pick. Each filter
 * finishes by setting the buttons and the title to match. The list is created by the first Build
 * that finds a template and a container.
 */
#include "ui/meta/equipment/EquipmentScreenModulesOverlayItemFactory.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/equipment/EquipmentItemList.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"
#include "ui/meta/equipment/FilterButton.h"
#include "ui/meta/equipment/ItemStateUtils.h"

#include <algorithm>

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;
using Zarnok::WeaponModuleType;

void EquipmentScreenModulesOverlayItemFactory::RegisterTypes()
{
	// Runs once however often the function is called, so the component is registered a single
	// time.
	static const bool registered = []
	{
		using Factory = EquipmentScreenModulesOverlayItemFactory;
		platform::core::DocumentTypes::RegisterComponent<Factory>("EquipmentScreenModulesOverlayItemFactory",
		                                                          "Zarnok.UI.EquipmentScreenModulesOverlayItemFactory")
			.Field("_template", &Factory::itemTemplate)
			.Field("_container", &Factory::container)
			.Field("_filterBtns", &Factory::filterBtns)
			.Field("_unfilterBtn", &Factory::unfilterBtn)
			.Field("_filterEquipableBtn", &Factory::filterEquipableBtn)
			.Field("_itemsTitle", &Factory::itemsTitle);
		return true;
	}();
	(void)registered;
}

EquipmentScreenModulesOverlayItemFactory::EquipmentScreenModulesOverlayItemFactory() = default;
EquipmentScreenModulesOverlayItemFactory::~EquipmentScreenModulesOverlayItemFactory() = default;

// Returns null until both template and container are bound, and tries again on the next call. The
// forwarder is added only at creation, so rebuilding does not multiply tap events.
EquipmentItemList* EquipmentScreenModulesOverlayItemFactory::List()
{
	if (list == nullptr && itemTemplate.Get() != nullptr && container.Get() != nullptr)
	{
		list = std::make_unique<EquipmentItemList>(*itemTemplate.Get(), container->GetTransform());
		list->onItemClick.AddCallable([this](const std::string& tapped) { onItemClick.Raise(tapped); });
	}
	return list.get();
}

void EquipmentScreenModulesOverlayItemFactory::Build(const std::string& weaponAllocatedId)
{
	const auto equipment = DependencyInjectionCore::ContainerHolder::Container().Resolve<Modules::EquipmentModule>();
	if (equipment == nullptr || List() == nullptr)
	{
		return;
	}
	std::vector<ItemState> states;
	for (const std::string& moduleId : equipment->OwnedModulesAllocatedIds())
	{
		// Fit and compatibility depend on the weapon, so the states built for one weapon must not
		// be reused for another.
		states.push_back(ItemStateUtils::GetModuleState(moduleId, weaponAllocatedId));
	}
	// The states are not needed here afterwards and can be moved. Entries are named by position,
	// for example "ModuleItem (0)" for the first.
	list->Fill(std::move(states),
	           [](std::size_t index, const std::string&) { return "ModuleItem (" + std::to_string(index) + ")"; });
}

ItemState EquipmentScreenModulesOverlayItemFactory::StateOf(const std::string& allocatedId) const
{
	return list != nullptr ? list->StateOf(allocatedId) : ItemState{};
}

EquipmentScreenItem* EquipmentScreenModulesOverlayItemFactory::Item(const std::string& allocatedId) const
{
	return list != nullptr ? list->Item(allocatedId) : nullptr;
}

const EquipmentItemList::Entries& EquipmentScreenModulesOverlayItemFactory::Items() const
{
	static const EquipmentItemList::Entries none;
	return list != nullptr ? list->Items() : none;
}

void EquipmentScreenModulesOverlayItemFactory::ShowOnly(const std::function<bool(const ItemState&)>& keep)
{
	// Without a list the recorded ids are cleared, so no ids from an earlier filter can be picked.
	shownItems = list != nullptr ? list->ShowOnly(keep) : std::vector<std::string>{};
}

void EquipmentScreenModulesOverlayItemFactory::SelectButtons(const FilterButtonWeaponModule* chosen,
                                                              WeaponModuleType type)
{
	// A chosen special button rules out all type buttons from the start. With null, the first
	// button of the type is highlighted and later ones of the same type are not: Filter(Scope)
	// lights one Scope button and clears both special ones.
	bool typeChosen = chosen != nullptr;
	for (const platform::core::Handle<FilterButtonWeaponModule>& button : filterBtns)
	{
		if (button.Get() != nullptr)
		{
			const bool select = !typeChosen && button->itemType == type;
			button->SetSelected(select);
			typeChosen = typeChosen || select;
		}
	}
	for (FilterButtonWeaponModule* special : {unfilterBtn.Get(), filterEquipableBtn.Get()})
	{
		if (special != nullptr)
		{
			// Unbound buttons were skipped above, so a null chosen matches neither and both are
			// switched off.
			special->SetSelected(special == chosen);
		}
	}
}

void EquipmentScreenModulesOverlayItemFactory::SetTitle(const std::string& key)
{
	EquipmentItemList::SetTitle(itemsTitle.Get(), key);
}

void EquipmentScreenModulesOverlayItemFactory::Filter(WeaponModuleType type)
{
	// An exact comparison: a module of type ANY does not appear under Scope, only when ANY itself
	// is asked for.
	ShowOnly([type](const ItemState& state) { return state.WeaponModuleType == type; });
	SelectButtons(nullptr, type);
	switch (type)
	{
	case WeaponModuleType::Muzzle: SetTitle("WeaponModule/Muzzle/Name"); break;
	case WeaponModuleType::Stability: SetTitle("WeaponModule/Stock/Name"); break;
	case WeaponModuleType::Magazine: SetTitle("WeaponModule/Magazine/Name"); break;
	case WeaponModuleType::Scope: SetTitle("WeaponModule/Scope/Name"); break;
	// Types without a title of their own pass an empty key.
	default: SetTitle(""); break;
	}
}

void EquipmentScreenModulesOverlayItemFactory::FilterEquipable()
{
	// Both flags are required: a compatible module that is not equipable stays hidden, and so does
	// an equipable one that is not compatible. The overlay asks for the same pair before it offers
	// to equip a loose module.
	ShowOnly([](const ItemState& state) { return state.IsEquipable && state.IsCompatible; });
	SelectButtons(filterEquipableBtn.Get(), WeaponModuleType::NONE);
	SetTitle("equippable_modules");
}

// Activates the entries directly instead of going through ShowOnly, so shownItems keeps the result
// of the previous filter. Callers that need the first entry after this have to read Items().
void EquipmentScreenModulesOverlayItemFactory::Unfilter()
{
	for (const auto& [itemId, entry] : Items())
	{
		entry->Object().SetActive(true);
	}
	SelectButtons(unfilterBtn.Get(), WeaponModuleType::NONE);
	SetTitle("Loot/WeaponModule");
}

void EquipmentScreenModulesOverlayItemFactory::SetSeen(const std::string& allocatedId)
{
	if (list != nullptr)
	{
		list->SetSeen(allocatedId);
	}
}

void EquipmentScreenModulesOverlayItemFactory::SelectSingleItem(const std::string& allocatedId)
{
	if (list != nullptr)
	{
		list->SelectSingleItem(allocatedId);
	}
}

} // namespace Zarnok::UI
