#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "ui/meta/ItemState.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zarnok::UI
{

class CraftScreenRecipe;
template <class T>
class ScreenItemPool;
template <class Type>
class TypeFilterButton;
using FilterButton = TypeFilterButton<Zarnok::ItemType>;

/// The craft screen's recipe list: one pooled entry per recipe in definition order, and the item-type and
/// craftable filters over them. Listens to the filter buttons while enabled. Main thread.
class CraftScreenItemFactory final : public platform::core::Component
{
public:
	/// Registers the component for templates ("CraftScreenItemFactory": "_template", "_container", "_filterBtns",
	/// "_unfilterBtn", "_filterEquipableBtn").
	static void RegisterTypes();

	/// Raised when a type filter leaves no recipe.
	static inline Event<> OnNoItemsFiltered;

	CraftScreenItemFactory();
	~CraftScreenItemFactory() override;

	platform::core::Handle<CraftScreenRecipe> itemTemplate;
	platform::core::Handle<platform::core::SceneObject> container;
	std::vector<platform::core::Handle<FilterButton>> filterBtns;
	platform::core::Handle<FilterButton> unfilterBtn;
	platform::core::Handle<FilterButton> filterEquipableBtn;

	/// (recipe id) of the entry tapped, or clicked by a filter.
	Event<const std::string&> onItemClick;

	void Build();
	const std::vector<ItemState>& ItemStates() const { return itemStates; }
	CraftScreenRecipe* Item(const std::string& recipeId) const;
	const std::vector<std::pair<std::string, CraftScreenRecipe*>>& Items() const;

	/// Every recipe; clicks the first.
	void Unfilter();
	/// The recipes crafting that type; clicks the first (OnNoItemsFiltered when none).
	void Filter(Zarnok::ItemType type);
	/// The recipes craftable now; only marks the first, the selection stays.
	void FilterEquipable();
	void SelectSingleItem(const std::string& recipeId);

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	ScreenItemPool<CraftScreenRecipe>* Pool();
	/// chosen (unfilter or craftable) selected, else the first button of the type.
	void SelectButtons(const FilterButton* chosen, std::optional<Zarnok::ItemType> type);

	std::unique_ptr<ScreenItemPool<CraftScreenRecipe>> pool;
	std::vector<ItemState> itemStates;
	Event<Zarnok::ItemType>::Handler filterHandler;
	Event<>::Handler unfilterHandler;
	Event<>::Handler filterEquipableHandler;
};

} // namespace Zarnok::UI
