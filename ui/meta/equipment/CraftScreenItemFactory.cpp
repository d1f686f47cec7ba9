/*
 * Keeps the craft screen's recipe entries and decides which of them are visible. Build takes a
 * state per recipe from the definitions and updates a pooled entry for it; the filters then show
 * or hide those entries using the stored states, without building again. Taps in the pool and most
 * filter results leave through onItemClick, which the owner answers by calling SelectSingleItem.
 * Filter button events are heard between OnEnable and OnDisable.
 */
#include "ui/meta/equipment/CraftScreenItemFactory.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/equipment/CraftScreenRecipe.h"
#include "ui/meta/equipment/FilterButton.h"
#include "ui/meta/equipment/ItemStateUtils.h"
#include "ui/meta/equipment/ScreenItemPool.h"

namespace Zarnok::UI
{

void CraftScreenItemFactory::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<CraftScreenItemFactory>("CraftScreenItemFactory",
		                                                                         "Zarnok.UI.CraftScreenItemFactory")
			.Field("_template", &CraftScreenItemFactory::itemTemplate)
			.Field("_container", &CraftScreenItemFactory::container)
			.Field("_filterBtns", &CraftScreenItemFactory::filterBtns)
			.Field("_unfilterBtn", &CraftScreenItemFactory::unfilterBtn)
			.Field("_filterEquipableBtn", &CraftScreenItemFactory::filterEquipableBtn);
		return true;
	}();
	(void)registered;
}

// Defined here because destroying the unique_ptr needs the complete ScreenItemPool, which the
// header only declares.
CraftScreenItemFactory::CraftScreenItemFactory() = default;
CraftScreenItemFactory::~CraftScreenItemFactory() = default;

ScreenItemPool<CraftScreenRecipe>* CraftScreenItemFactory::Pool()
{
	// Created on first need, once both template and container are set; until then the result is
	// null. A template assigned later does not affect an existing pool.
	if (pool == nullptr && itemTemplate.Get() != nullptr && container.Get() != nullptr)
	{
		pool = std::make_unique<ScreenItemPool<CraftScreenRecipe>>(*itemTemplate.Get(), container->GetTransform());
		// Passes pool taps on, so listeners need not know about the pool or when it is made.
		pool->onItemClick.AddCallable([this](const std::string& tapped) { onItemClick.Raise(tapped); });
	}
	return pool.get();
}

void CraftScreenItemFactory::Build()
{
	DependencyInjectionCore::Container& services = DependencyInjectionCore::ContainerHolder::Container();
	const auto defs = services.Resolve<Zarnok::Definitions>();
	const auto gui = services.Resolve<ZarnokGui>();
	const SpritesDatabase* sprites = gui != nullptr ? gui->Sprites() : nullptr;
	// Cleared before the early return, so a failed build leaves no old states for the filters to
	// use.
	itemStates.clear();
	if (defs == nullptr || Pool() == nullptr)
	{
		return;
	}
	for (std::size_t index = 0; index < defs->CraftDefs.size(); ++index)
	{
		const std::string& recipeId = defs->CraftDefs[index].Id;
		const ItemState state = ItemStateUtils::GetRecipeState(recipeId);
		itemStates.push_back(state);
		// Entries are keyed by recipe id, so a rebuild refreshes the existing entry and does not
		// add a second one.
		CraftScreenRecipe& entry = pool->GetOrCreate(recipeId, "Recipe (" + recipeId + ")");
		const Zarnok::ItemDef* const* def = defs->ItemDefDict.Find(recipeId);
		// A missing sprite database or item definition gives the entry a null sprite; the recipe
		// is still listed.
		entry.SetState(state, sprites != nullptr && def != nullptr ? sprites->GetSprite((*def)->IconName) : nullptr);
		// Sibling order follows the definitions: the recipe at index 2 becomes the container's
		// child 2, even when its entry was made earlier.
		entry.GetTransform().SetSiblingIndex(static_cast<int>(index));
	}
}

CraftScreenRecipe* CraftScreenItemFactory::Item(const std::string& recipeId) const
{
	return pool != nullptr ? pool->Item(recipeId) : nullptr;
}

const std::vector<std::pair<std::string, CraftScreenRecipe*>>& CraftScreenItemFactory::Items() const
{
	// Gives the returned reference something lasting to point at while there is no pool.
	static const std::vector<std::pair<std::string, CraftScreenRecipe*>> none;
	return pool != nullptr ? pool->Items() : none;
}

void CraftScreenItemFactory::SelectButtons(const FilterButton* chosen, std::optional<Zarnok::ItemType> type)
{
	bool typeChosen = false;
	for (const platform::core::Handle<FilterButton>& button : filterBtns)
	{
		if (button.Get() != nullptr)
		{
			// Only the first button of the type is marked: if two carry the same type, the second
			// is deselected.
			const bool select = !typeChosen && type == button->itemType;
			button->SetSelected(select);
			typeChosen = typeChosen || select;
		}
	}
	for (FilterButton* special : {unfilterBtn.Get(), filterEquipableBtn.Get()})
	{
		if (special != nullptr)
		{
			// A null chosen deselects both special buttons, which is what a type filter needs.
			special->SetSelected(special == chosen);
		}
	}
}

void CraftScreenItemFactory::Unfilter()
{
	for (const auto& [recipeId, entry] : Items())
	{
		entry->Object().SetActive(true);
	}
	if (!Items().empty())
	{
		onItemClick.Raise(Items().front().first);
	}
	SelectButtons(unfilterBtn.Get(), std::nullopt);
}

void CraftScreenItemFactory::Filter(Zarnok::ItemType type)
{
	std::string first;
	for (const ItemState& state : itemStates)
	{
		// For recipes of types A, B, A, filtering by A hides the second entry and clicks the
		// first. Types come from the states of the last Build.
		const bool shown = state.ItemType == type;
		if (CraftScreenRecipe* entry = Item(state.AllocatedId))
		{
			entry->Object().SetActive(shown);
		}
		if (shown && first.empty())
		{
			first = state.AllocatedId;
		}
	}
	// Done before the empty case returns, so the pressed button is marked even when no recipe
	// matches.
	SelectButtons(nullptr, type);
	// An empty string stands for no match, so recipe ids must not be empty.
	if (first.empty())
	{
		OnNoItemsFiltered.Raise();
		return;
	}
	onItemClick.Raise(first);
}

void CraftScreenItemFactory::FilterEquipable()
{
	std::string first;
	for (const ItemState& state : itemStates)
	{
		if (CraftScreenRecipe* entry = Item(state.AllocatedId))
		{
			// IsCraftable dates from the last Build, so the list has to be rebuilt after a profile
			// change for this filter to follow it.
			entry->Object().SetActive(state.IsCraftable);
		}
		if (state.IsCraftable && first.empty())
		{
			first = state.AllocatedId;
		}
	}
	SelectButtons(filterEquipableBtn.Get(), std::nullopt);
	if (!first.empty())
	{
		// Goes to the pool directly and raises no click, so listeners do not change their
		// selection. With no craftable recipe, nothing is raised either.
		SelectSingleItem(first);
	}
}

void CraftScreenItemFactory::SelectSingleItem(const std::string& recipeId)
{
	if (pool != nullptr)
	{
		pool->SelectSingleItem(recipeId);
	}
}

void CraftScreenItemFactory::OnEnable()
{
	// These events belong to the button class and not to one button, so a single subscription
	// covers them all. The lambdas hold this, which is why OnDisable must remove them.
	filterHandler = FilterButton::OnFilterClickEvent.AddCallable([this](Zarnok::ItemType type) { Filter(type); });
	unfilterHandler = FilterButton::OnUnfilterClickEvent.AddCallable([this] { Unfilter(); });
	filterEquipableHandler = FilterButton::OnFilterEquipableClickEvent.AddCallable([this] { FilterEquipable(); });
}

void CraftScreenItemFactory::OnDisable()
{
	FilterButton::OnFilterClickEvent.Remove(filterHandler);
	FilterButton::OnUnfilterClickEvent.Remove(unfilterHandler);
	FilterButton::OnFilterEquipableClickEvent.Remove(filterEquipableHandler);
}

} // namespace Zarnok::UI
