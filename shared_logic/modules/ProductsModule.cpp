/*
 * Expands a product id into its component rows and adds, removes or checks the matching items
 * through itemsRouting. AddProduct and AddProductMax differ in how they choose counts and both
 * finish in AddItems. The add methods do not call the checks themselves, so a caller that needs
 * them has to ask first.
 */
#include "shared_logic/modules/ProductsModule.h"

#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/RandomModule.h"
#include "shared_logic/modules/SingleItemTypes.h"

#include <map>

namespace TavrikLib::SharedLogic::Modules
{

ProductsModule::ProductsModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, OnProductAdded(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void ProductsModule::OnDependenciesResolved()
{
	itemsRouting = &RequireModule<ItemsRoutingModule>(SharedLogic());
	randomModule = &RequireModule<RandomModule>(SharedLogic());
}

std::vector<ItemData> ProductsModule::AddProduct(const std::string& productId, bool useRandomCount)
{
	std::vector<ItemData> items;
	for (const Zarnok::ProductComponentDef& component : GetProductComponents(productId))
	{
		int32_t count = component.CountMin;
		// A CountMax of 0 means a fixed CountMin, and no random number is drawn. Otherwise the + 1
		// makes room for CountMax itself: with 2 and 5, RandomInt gets 4, the number of possible
		// counts 2, 3, 4 and 5.
		if (useRandomCount && component.CountMax > 0)
		{
			count += randomModule->RandomInt(component.CountMax - component.CountMin + 1);
		}
		items.push_back(ItemData{component.ItemId, count});
	}
	return AddItems(productId, std::move(items));
}

std::vector<ItemData> ProductsModule::AddProductMax(const std::string& productId)
{
	std::vector<ItemData> items;
	for (const Zarnok::ProductComponentDef& component : GetProductComponents(productId))
	{
		items.push_back(ItemData{component.ItemId, component.CountMax});
	}
	return AddItems(productId, std::move(items));
}

// With checkAll, nothing is removed unless HasAllProductItems agrees; without it, removal is
// requested for each component regardless of stock. The amount is CountMin, not the count a random
// AddProduct may have given.
void ProductsModule::RemoveProductItems(const std::string& productId, bool checkAll)
{
	if (checkAll && !HasAllProductItems(productId))
	{
		return;
	}
	for (const Zarnok::ProductComponentDef& component : GetProductComponents(productId))
	{
		itemsRouting->RemoveItem(ItemData{component.ItemId, component.CountMin}, std::nullopt);
	}
}

// Scans the whole table and returns copies in table order. An unknown product gives an empty list,
// not an error, so callers decide what that means.
std::vector<Zarnok::ProductComponentDef> ProductsModule::GetProductComponents(const std::string& productId) const
{
	std::vector<Zarnok::ProductComponentDef> components;
	for (const Zarnok::ProductComponentDef& component : defs.ProductComponentDefs)
	{
		if (component.ProductId == productId)
		{
			components.push_back(component);
		}
	}
	return components;
}

bool ProductsModule::HasAllProductItems(const std::string& productId) const
{
	const std::vector<Zarnok::ProductComponentDef> components = GetProductComponents(productId);
	for (const Zarnok::ProductComponentDef& component : components)
	{
		if (itemsRouting->GetItemCount(component.ItemId) < component.CountMin)
		{
			return false;
		}
	}
	// A product without components does not count as owned, which keeps an unknown id from
	// passing.
	return !components.empty();
}

// Tests the minimum counts, and a product without components passes, unlike in HasAllProductItems.
bool ProductsModule::AllProductComponentsCanBeAdded(const std::string& productId) const
{
	for (const Zarnok::ProductComponentDef& component : GetProductComponents(productId))
	{
		if (!itemsRouting->ItemCanBeAdded(ItemData{component.ItemId, component.CountMin}))
		{
			return false;
		}
	}
	return true;
}

bool ProductsModule::ProductItemsCanBeRemoved(const std::string& productId) const
{
	const std::vector<Zarnok::ProductComponentDef> components = GetProductComponents(productId);
	// Rows naming the same item are summed before the comparison: rows of 3 and 4 need 7 in stock,
	// though 5 would satisfy each row alone. The sum is 64-bit so that adding 32-bit counts does
	// not overflow.
	std::map<std::string, int64_t> needed;
	for (const Zarnok::ProductComponentDef& component : components)
	{
		// One component of a single-item type rules out the whole product, whatever the player
		// owns.
		if (IsSingleItemType(defs.ItemDefDict.At(component.ItemId)->ItemType))
		{
			return false;
		}
		needed[component.ItemId] += component.CountMin;
	}
	for (const auto& [itemId, count] : needed)
	{
		if (itemsRouting->GetItemCount(itemId) < count)
		{
			return false;
		}
	}
	return !components.empty();
}

std::vector<ItemData> ProductsModule::AddItems(const std::string& productId, std::vector<ItemData> items)
{
	for (const ItemData& item : items)
	{
		itemsRouting->AddItem(item);
	}
	// Scheduled once per product, after the last item was routed, with the same list the caller
	// receives. A product without components still schedules it, with an empty list.
	OnProductAdded.Schedule(productId, items);
	return items;
}

} // namespace TavrikLib::SharedLogic::Modules
