#include "ui/meta/equipment/EquipmentScreenItemFactory.h"

#include "libs/utils/LocalizationKeys.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/Definitions.h"
#include "shared_logic/engine/ILocalization.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/Container.h"
#include "shell/ContainerHolder.h"
#include "ui/framework/screens/SpritesDatabase.h"
#include "ui/framework/screens/ZarnokGui.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"
#include "ui/meta/equipment/EquipmentScreenSlot.h"
#include "ui/meta/equipment/FilterButton.h"
#include "ui/meta/equipment/ItemStateUtils.h"
#include "ui/meta/equipment/ScreenItemPool.h"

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

ScreenItemPool<EquipmentScreenItem>* EquipmentScreenItemFactory::Pool()
{
	if (pool == nullptr && itemTemplate.Get() != nullptr && container.Get() != nullptr)
	{
		pool = std::make_unique<ScreenItemPool<EquipmentScreenItem>>(*itemTemplate.Get(), container->GetTransform());
		pool->onItemClick.AddCallable([this](const std::string& tapped) { onItemClick.Raise(tapped); });
	}
	return pool.get();
}

const std::vector<std::pair<std::string, EquipmentScreenItem*>>& EquipmentScreenItemFactory::Items() const
{
	static const std::vector<std::pair<std::string, EquipmentScreenItem*>> none;
	return pool != nullptr ? pool->Items() : none;
}

void EquipmentScreenItemFactory::Build()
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
	std::vector<std::string> ids = equipment->OwnedEquipmentAllocatedIds();
	for (std::string& itemId : equipment->OwnedModulesAllocatedIds())
	{
		ids.push_back(std::move(itemId));
	}
	pool->KeepOnly(ids);
	for (const std::string& itemId : ids)
	{
		const ItemState state = ItemStateUtils::GetEquipmentOrModuleState(itemId, "");
		itemStates.push_back(state);
		EquipmentScreenItem* entry = &pool->GetOrCreate(itemId, "Item allocatedId (" + itemId + ")");
		const Zarnok::ItemDef* const* def = defs->ItemDefDict.Find(state.DefId);
		entry->SetState(state, sprites != nullptr && def != nullptr ? sprites->GetSprite((*def)->IconName) : nullptr);
		entry->SetSelected(false);
		entry->Object().SetActive(true);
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
	const auto found = std::find_if(itemStates.begin(), itemStates.end(),
	                                [&](const ItemState& state) { return state.AllocatedId == allocatedId; });
	return found != itemStates.end() ? *found : ItemState{};
}

EquipmentScreenItem* EquipmentScreenItemFactory::Item(const std::string& allocatedId) const
{
	return pool != nullptr ? pool->Item(allocatedId) : nullptr;
}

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

template <class Keep>
void EquipmentScreenItemFactory::ShowOnly(Keep keep)
{
	for (const auto& [itemId, entry] : Items())
	{
		entry->Object().SetActive(keep(StateOf(itemId)));
	}
}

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
	if (platform::ui::Text* title = itemsTitle.Get())
	{
		const auto loc =
			DependencyInjectionCore::ContainerHolder::Container().Resolve<TavrikLib::Localization::ILocalization>();
		title->SetText(loc != nullptr ? loc->Get(key) : key);
	}
}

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

void EquipmentScreenItemFactory::SelectSingleItem(const std::string& allocatedId)
{
	if (pool != nullptr)
	{
		pool->SelectSingleItem(allocatedId);
	}
}

void EquipmentScreenItemFactory::DeselectItems()
{
	SelectSingleItem({});
}

void EquipmentScreenItemFactory::OnEnable()
{
	const auto flow = DependencyInjectionCore::ContainerHolder::Container().Resolve<FlowController>();
	listening = flow == nullptr || flow->EquipShowAll;
	if (!listening)
	{
		return;
	}
	filterHandler = FilterButton::OnFilterClickEvent.AddCallable([this](Zarnok::ItemType type) { Filter(type); });
	unfilterHandler = FilterButton::OnUnfilterClickEvent.AddCallable([this] { Unfilter(); });
	Unfilter();
}

void EquipmentScreenItemFactory::OnDisable()
{
	if (listening)
	{
		FilterButton::OnFilterClickEvent.Remove(filterHandler);
		FilterButton::OnUnfilterClickEvent.Remove(unfilterHandler);
	}
	listening = false;
}

} // namespace Zarnok::UI
