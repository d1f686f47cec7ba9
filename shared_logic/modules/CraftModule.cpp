/*
 * Crafts items from recipes and keeps the list of unlocked recipe ids. Recipes come from the
 * definitions, while prices, ingredients and storage are handled by three other modules, found in
 * OnDependenciesResolved; that call must precede crafting and ingredient queries. CraftItem makes
 * all its checks before its first change, then schedules its two events.
 */
#include "shared_logic/modules/CraftModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/ProductsModule.h"

#include <algorithm>

namespace TavrikLib::SharedLogic::Modules
{

// defs is a reference and has to be bound here, so the definitions must already be reachable
// through the shared logic when this module is constructed.
CraftModule::CraftModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, OnItemCrafted(context.ScheduledActionCaller)
	, onMoneySpent(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

// Until this runs the three pointers are null, and the methods using them do not check.
void CraftModule::OnDependenciesResolved()
{
	itemsRouting = &RequireModule<ItemsRoutingModule>(SharedLogic());
	products = &RequireModule<ProductsModule>(SharedLogic());
	currency = &RequireModule<CurrencyModule>(SharedLogic());
}

void CraftModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	State.UnlockedRecipesIds.emplace();
}

void CraftModule::CraftItem(const std::optional<std::string>& itemId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// The null test comes first so that the id is dereferenced only when present.
	if (!itemId || !CanCraftItem(*itemId))
	{
		return;
	}
	// Cannot be null here: CanCraftItem has just returned true, which requires a recipe.
	const Zarnok::CraftDef& recipe = *FindRecipe(*itemId);
	// Paying for an item its storage refuses, or keeping single-item ingredients that cannot be taken away by
	// definition id, would lose or duplicate items: refuse the craft before anything changes.
	if (!itemsRouting->ItemCanBeAdded(ItemData{*itemId, 1}) || !products->ProductItemsCanBeRemoved(recipe.ProductId))
	{
		return;
	}
	currency->SpendCurrency(Zarnok::CurrencyType::Soft, recipe.Price);
	products->RemoveProductItems(recipe.ProductId, true);
	itemsRouting->AddItem(ItemData{*itemId, 1});
	OnItemCrafted.Schedule(*itemId);
	onMoneySpent.Schedule(Zarnok::CurrencyType::Soft, recipe.Price);
}

void CraftModule::UnlockRecipeId(const std::optional<std::string>& recipeId)
{
	if (!recipeId || !HasCraftRecipe(*recipeId))
	{
		throw platform::runtime::KeyNotFoundError("No craft recipe '" + recipeId.value_or("null") + "'");
	}
	// Binds to the stored list itself, creating it first if the state had none, so the append
	// below changes State.
	std::vector<std::optional<std::string>>& unlocked =
		State.UnlockedRecipesIds ? *State.UnlockedRecipesIds : State.UnlockedRecipesIds.emplace();
	// Keeps ids unique: with [a, b] stored, unlocking a changes nothing and unlocking c gives [a,
	// b, c].
	if (std::find(unlocked.begin(), unlocked.end(), *recipeId) == unlocked.end())
	{
		unlocked.push_back(*recipeId);
	}
}

bool CraftModule::HasCraftRecipe(const std::string& itemId) const
{
	return FindRecipe(itemId) != nullptr;
}

bool CraftModule::CanCraftItem(const std::string& itemId) const
{
	const Zarnok::CraftDef* recipe = FindRecipe(itemId);
	// The recipe test must stay first, since both later conditions read through the pointer.
	return recipe != nullptr && currency->CheckCanSpend(Zarnok::CurrencyType::Soft, recipe->Price) &&
	       products->HasAllProductItems(recipe->ProductId);
}

std::optional<std::vector<ItemData>> CraftModule::GetCraftIngredients(const std::string& itemId) const
{
	const Zarnok::CraftDef* recipe = FindRecipe(itemId);
	if (recipe == nullptr)
	{
		return std::nullopt;
	}
	// A recipe whose product has no components returns an empty list, distinct from the nullopt
	// for no recipe.
	std::vector<ItemData> ingredients;
	for (const Zarnok::ProductComponentDef& component : products->GetProductComponents(recipe->ProductId))
	{
		ingredients.push_back(ItemData{component.ItemId, component.CountMin});
	}
	return ingredients;
}

std::span<const std::optional<std::string>> CraftModule::GetUnlockedRecipesIdsLazy() const
{
	return State.UnlockedRecipesIds ? std::span<const std::optional<std::string>>(*State.UnlockedRecipesIds)
	                                : std::span<const std::optional<std::string>>();
}

const Zarnok::CraftDef* CraftModule::FindRecipe(const std::string& itemId) const
{
	// The dictionary stores pointers, so Find returns a pointer to one; a missing key and a stored
	// null both end as nullptr.
	const Zarnok::CraftDef* const* recipe = defs.CraftDefDict.Find(itemId);
	return recipe != nullptr ? *recipe : nullptr;
}

} // namespace TavrikLib::SharedLogic::Modules
