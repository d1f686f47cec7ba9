#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/IRecipeUnlocker.h"
#include "shared_logic/modules/ItemData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
struct CraftDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

class CurrencyModule;
class ItemsRoutingModule;
class ProductsModule;

/// Wire: [UnlockedRecipesIds]; a new state is 91 90.
struct CraftModuleState
{
	/// Unlocked recipe ids, in unlock order, each once; only grows.
	std::optional<std::vector<std::optional<std::string>>> UnlockedRecipesIds;
};
ZARNOK_WIRE_RECORD(CraftModuleState, ZARNOK_WIRE_KEY(0, UnlockedRecipesIds));

/// Turns a recipe's ingredient product and its soft-currency price into one item of the recipe's id. Every item
/// with a recipe can be crafted; the unlocked list only records what rewards granted.
class CraftModule : public SharedLogicBase::SharedLogicModule<CraftModuleState>, public IRecipeUnlocker
{
public:
	explicit CraftModule(SharedLogicBase::ModuleContext& context);

	/// (crafted item id).
	SharedLogicBase::ScheduledAction<std::string> OnItemCrafted;
	/// (Soft, the recipe's price) after each craft.
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> onMoneySpent;

	void OnDependenciesResolved() override;
	/// An empty unlocked list.
	void MakeDefaultState() override;

	/// Command: when CanCraftItem, the crafted item's storage accepts one more and every ingredient can be taken
	/// away as counted items: spends the price, removes the ingredients, adds one item and raises OnItemCrafted,
	/// then onMoneySpent. Otherwise nothing.
	void CraftItem(const std::optional<std::string>& itemId);
	/// Appends the recipe id once. Throws KeyNotFoundError naming the id when no recipe has it (nothing changes).
	void UnlockRecipeId(const std::optional<std::string>& recipeId) override;

	/// Whether a recipe makes the item.
	bool HasCraftRecipe(const std::string& itemId) const;
	/// Whether the recipe exists, its price can be spent in soft currency and every ingredient is owned.
	bool CanCraftItem(const std::string& itemId) const;
	/// The ingredients as {ItemId, CountMin}, in catalogue order; nullopt without recipe.
	std::optional<std::vector<ItemData>> GetCraftIngredients(const std::string& itemId) const;
	/// A view of the live unlocked list; invalidated by the next unlock.
	std::span<const std::optional<std::string>> GetUnlockedRecipesIdsLazy() const;

private:
	const Zarnok::CraftDef* FindRecipe(const std::string& itemId) const;

	const Zarnok::Definitions& defs;
	ItemsRoutingModule* itemsRouting = nullptr;
	ProductsModule* products = nullptr;
	CurrencyModule* currency = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
