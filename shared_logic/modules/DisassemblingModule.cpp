/*
 * Breaks owned items down into products and also stores the materials, as one of the storages
 * behind items routing. DisassembleItem runs in a fixed order: check the definition, the price and
 * the ownership, remove the item, add the yield, then charge and count the attempt. AddItem and
 * RemoveItem keep a list of material counters that grows when a material is first added.
 * OnDependenciesResolved must come first, since it sets the module pointers and registers the
 * storage.
 */
#include "shared_logic/modules/DisassemblingModule.h"

#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/MetaModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/ProductsModule.h"
#include "shared_logic/modules/SingleItemTypes.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace TavrikLib::SharedLogic::Modules
{

DisassemblingModule::DisassemblingModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, OnMaterialChanged(context.ScheduledActionCaller)
	, OnItemDisassembled(context.ScheduledActionCaller)
	, onMoneySpent(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void DisassemblingModule::OnDependenciesResolved()
{
	itemsRouting = &RequireModule<ItemsRoutingModule>(SharedLogic());
	products = &RequireModule<ProductsModule>(SharedLogic());
	currency = &RequireModule<CurrencyModule>(SharedLogic());
	meta = &RequireModule<MetaModule>(SharedLogic());
	equipment = &RequireModule<EquipmentModule>(SharedLogic());
	itemsRouting->RegisterStorage(*this);
}

void DisassemblingModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	State.Materials.emplace();
}

void DisassemblingModule::DisassembleItem(const std::optional<std::string>& allocatedItemId,
                                          const std::optional<std::string>& itemDefId, bool maxAmount)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (!itemDefId || !ItemIsDisassembleable(*itemDefId))
	{
		return;
	}
	// The price and the free-attempt test are read before IncreaseDisassembleAttempts counts this
	// attempt.
	const int32_t price = meta->GetDisassembleAttemptPrice();
	// Only a maximum-yield request can cost anything, and only when no free attempt is left; a
	// plain one is neither charged nor counted.
	const bool paid = maxAmount && !meta->HasFreeDisassembleAttempts();
	// Checked before the item is removed, so a player who cannot pay keeps it.
	if (paid && !currency->CheckCanSpend(Zarnok::CurrencyType::Hard, price))
	{
		return;
	}
	// The client names the definition: it must be the owned item's own, or a cheap item could be broken down
	// under an expensive one's yield.
	if (!OwnsItem(allocatedItemId, *itemDefId) || !itemsRouting->RemoveItem(ItemData{itemDefId, 1}, allocatedItemId))
	{
		return;
	}
	// The entry exists, because ItemIsDisassembleable looked for the same key above.
	const std::string& productId = defs.DisassemblingDefDict.At(*itemDefId)->ProductId;
	std::vector<ItemData> yield;
	if (maxAmount)
	{
		yield = products->AddProductMax(productId);
		if (paid)
		{
			currency->SpendCurrency(Zarnok::CurrencyType::Hard, price);
			onMoneySpent.Schedule(Zarnok::CurrencyType::Hard, price);
		}
		meta->IncreaseDisassembleAttempts();
	}
	else
	{
		yield = products->AddProduct(productId, true);
	}
	OnItemDisassembled.Schedule(allocatedItemId.value_or(""), *itemDefId, yield);
}

bool DisassemblingModule::ItemIsDisassembleable(const std::string& itemDefId) const
{
	return defs.DisassemblingDefDict.Contains(itemDefId);
}

std::optional<MaterialState> DisassemblingModule::GetMaterialStateClone(const std::string& itemId) const
{
	const MaterialState* material = FindMaterial(itemId);
	// Returns a copy, so changing it does not touch the stored material.
	return material != nullptr ? std::optional<MaterialState>(*material) : std::nullopt;
}

int32_t DisassemblingModule::GetItemCount(Zarnok::ItemType, const std::string& itemId) const
{
	const MaterialState* material = FindMaterial(itemId);
	return material != nullptr ? material->Count : 0;
}

void DisassemblingModule::AddItem(Zarnok::ItemType, const ItemData& inventoryItemData)
{
	const std::string id = inventoryItemData.ItemId.value_or("");
	MaterialState* material = FindMaterial(id);
	if (material == nullptr)
	{
		std::vector<std::optional<MaterialState>>& materials =
			State.Materials ? *State.Materials : State.Materials.emplace();
		// A new material starts at 0 and takes the common path below, so a first add of 4 ends at
		// 4. The pointer is used at once because later growth of the vector could move the entry.
		material = &materials.emplace_back(MaterialState{id, 0}).value();
	}
	// No range check here; ItemCanBeAdded does that and has to be asked first.
	material->Count += inventoryItemData.Count;
	OnMaterialChanged.Schedule(id, material->Count);
}

bool DisassemblingModule::RemoveItem(Zarnok::ItemType, const ItemData& inventoryItemData,
                                     const std::optional<std::string>&)
{
	MaterialState* material = FindMaterial(inventoryItemData.ItemId.value_or(""));
	// Removes the full count or nothing. An entry that reaches 0 stays in the list and is reused
	// by the next add.
	if (material == nullptr || material->Count < inventoryItemData.Count)
	{
		return false;
	}
	material->Count -= inventoryItemData.Count;
	// ItemId holds a value here, since FindMaterial matches only entries whose id equals a string.
	OnMaterialChanged.Schedule(*material->ItemId, material->Count);
	return true;
}

bool DisassemblingModule::ItemCanBeAdded(Zarnok::ItemType type, const ItemData& inventoryItemData) const
{
	// Summed in 64 bits so that 2147483647 + 1 is seen as too large instead of overflowing. An
	// unknown material counts as 0.
	const int64_t after =
		static_cast<int64_t>(GetItemCount(type, inventoryItemData.ItemId.value_or(""))) + inventoryItemData.Count;
	return after <= std::numeric_limits<int32_t>::max();
}

bool DisassemblingModule::OwnsItem(const std::optional<std::string>& allocatedItemId,
                                   const std::string& itemDefId) const
{
	// Items that are not of a single-item type have no separate instances to compare, so owning at
	// least one is enough.
	if (!IsSingleItemType(defs.ItemDefDict.At(itemDefId)->ItemType))
	{
		return itemsRouting->GetItemCount(itemDefId) >= 1;
	}
	// A single item must be named by its instance id, and the equipment record of that instance
	// must carry the same definition id.
	return allocatedItemId && equipment->GetDefId(*allocatedItemId) == itemDefId;
}

MaterialState* DisassemblingModule::FindMaterial(const std::string& itemId)
{
	// Reuses the const search; the cast is allowed because this object is not const here.
	return const_cast<MaterialState*>(std::as_const(*this).FindMaterial(itemId));
}

const MaterialState* DisassemblingModule::FindMaterial(const std::string& itemId) const
{
	if (!State.Materials)
	{
		return nullptr;
	}
	const auto found = std::find_if(State.Materials->begin(), State.Materials->end(),
	                                [&](const std::optional<MaterialState>& material)
	                                { return material && material->ItemId == itemId; });
	// Goes from the iterator to the optional and on to the value inside, which the search has
	// already found to be present.
	return found != State.Materials->end() ? &**found : nullptr;
}

} // namespace TavrikLib::SharedLogic::Modules
