#include "ui/meta/equipment/EquipmentScreenModulesOverlayItemFactory.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/Definitions.h"
#include "shared_logic/engine/ILocalization.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/Container.h"
#include "shell/ContainerHolder.h"
#include "ui/framework/screens/SpritesDatabase.h"
#include "ui/framework/screens/ZarnokGui.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"
#include "ui/meta/equipment/FilterButton.h"
#include "ui/meta/equipment/ItemStateUtils.h"
#include "ui/meta/equipment/ScreenItemPool.h"

#include <algorithm>

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;
using Zarnok::WeaponModuleType;

void EquipmentScreenModulesOverlayItemFactory::RegisterTypes()
{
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

ScreenItemPool<EquipmentScreenItem>* EquipmentScreenModulesOverlayItemFactory::Pool()
{
	if (pool == nullptr && itemTemplate.Get() != nullptr && container.Get() != nullptr)
	{
		pool = std::make_unique<ScreenItemPool<EquipmentScreenItem>>(*itemTemplate.Get(), container->GetTransform());
		pool->onItemClick.AddCallable([this](const std::string& tapped) { onItemClick.Raise(tapped); });
	}
	return pool.get();
}

void EquipmentScreenModulesOverlayItemFactory::Build(const std::string& weaponAllocatedId)
{
	DependencyInjectionCore::Container& services = DependencyInjectionCore::ContainerHolder::Container();
	const auto equipment = services.Resolve<Modules::EquipmentModule>();
	const auto defs = services.Resolve<Zarnok::Definitions>();
	const auto gui = services.Resolve<ZarnokGui>();
	const SpritesDatabase* sprites = gui != nullptr ? gui->Sprites() : nullptr;
	itemStates.clear();
	if (equipment == nullptr || defs == nullptr || Pool() == nullptr)
	{
		return;
	}
	const std::vector<std::string> ids = equipment->OwnedModulesAllocatedIds();
	pool->KeepOnly(ids);
	for (std::size_t index = 0; index < ids.size(); ++index)
	{
		const ItemState state = ItemStateUtils::GetModuleState(ids[index], weaponAllocatedId);
		itemStates.push_back(state);
		EquipmentScreenItem& entry = pool->GetOrCreate(ids[index], "ModuleItem (" + std::to_string(index) + ")");
		const Zarnok::ItemDef* const* def = defs->ItemDefDict.Find(state.DefId);
		entry.SetState(state, sprites != nullptr && def != nullptr ? sprites->GetSprite((*def)->IconName) : nullptr);
	}
}

ItemState EquipmentScreenModulesOverlayItemFactory::StateOf(const std::string& allocatedId) const
{
	const auto found = std::find_if(itemStates.begin(), itemStates.end(),
	                                [&](const ItemState& state) { return state.AllocatedId == allocatedId; });
	return found != itemStates.end() ? *found : ItemState{};
}

EquipmentScreenItem* EquipmentScreenModulesOverlayItemFactory::Item(const std::string& allocatedId) const
{
	return pool != nullptr ? pool->Item(allocatedId) : nullptr;
}

const std::vector<std::pair<std::string, EquipmentScreenItem*>>& EquipmentScreenModulesOverlayItemFactory::Items()
	const
{
	static const std::vector<std::pair<std::string, EquipmentScreenItem*>> none;
	return pool != nullptr ? pool->Items() : none;
}

template <class Keep>
void EquipmentScreenModulesOverlayItemFactory::ShowOnly(Keep keep)
{
	shownItems.clear();
	for (const auto& [itemId, entry] : Items())
	{
		const bool shown = keep(StateOf(itemId));
		entry->Object().SetActive(shown);
		if (shown)
		{
			shownItems.push_back(itemId);
		}
	}
}

void EquipmentScreenModulesOverlayItemFactory::SelectButtons(const FilterButtonWeaponModule* chosen,
                                                              WeaponModuleType type)
{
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
			special->SetSelected(special == chosen);
		}
	}
}

void EquipmentScreenModulesOverlayItemFactory::SetTitle(const std::string& key)
{
	if (platform::ui::Text* title = itemsTitle.Get())
	{
		const auto loc =
			DependencyInjectionCore::ContainerHolder::Container().Resolve<TavrikLib::Localization::ILocalization>();
		title->SetText(loc != nullptr && !key.empty() ? loc->Get(key) : key);
	}
}

void EquipmentScreenModulesOverlayItemFactory::Filter(WeaponModuleType type)
{
	ShowOnly([type](const ItemState& state) { return state.WeaponModuleType == type; });
	SelectButtons(nullptr, type);
	switch (type)
	{
	case WeaponModuleType::Muzzle: SetTitle("WeaponModule/Muzzle/Name"); break;
	case WeaponModuleType::Stability: SetTitle("WeaponModule/Stock/Name"); break;
	case WeaponModuleType::Magazine: SetTitle("WeaponModule/Magazine/Name"); break;
	case WeaponModuleType::Scope: SetTitle("WeaponModule/Scope/Name"); break;
	default: SetTitle(""); break;
	}
}

void EquipmentScreenModulesOverlayItemFactory::FilterEquipable()
{
	ShowOnly([](const ItemState& state) { return state.IsEquipable && state.IsCompatible; });
	SelectButtons(filterEquipableBtn.Get(), WeaponModuleType::NONE);
	SetTitle("equippable_modules");
}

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
	if (EquipmentScreenItem* entry = Item(allocatedId))
	{
		entry->SetSeen();
	}
	for (ItemState& state : itemStates)
	{
		if (state.AllocatedId == allocatedId)
		{
			state.IsNew = false;
		}
	}
}

void EquipmentScreenModulesOverlayItemFactory::SelectSingleItem(const std::string& allocatedId)
{
	if (pool != nullptr)
	{
		pool->SelectSingleItem(allocatedId);
	}
}

} // namespace Zarnok::UI
