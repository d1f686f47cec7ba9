/*
 * Holds the player's supplies as stacks in State.Supplies and changes them only as an item
 * storage. OnDependenciesResolved registers this object with items routing, so it has to run
 * before UseSupply or RemoveAllSupplies, which send their removals through routing and never edit
 * the stacks themselves. AddItem and RemoveItem do the edits and schedule the matching event; the
 * cap is tested separately in ItemCanBeAdded.
 */
#include "shared_logic/modules/SuppliesModule.h"

#include "libs/utils/D.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ModuleLookup.h"

#include <algorithm>

namespace TavrikLib::SharedLogic::Modules
{
namespace
{

/// Matches the stack of the supply `id`; a null entry holds none.
auto HoldsSupply(const std::string& id)
{
	// Captures id by reference, so the string must outlive the predicate; the callers here use it
	// up within one find_if call.
	return [&id](const std::optional<SupplyState>& stack) { return stack && stack->DefId == id; };
}

} // namespace

SuppliesModule::SuppliesModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, OnSupplyAdded(context.ScheduledActionCaller)
	, OnSupplyRemoved(context.ScheduledActionCaller)
	, OnSupplyUsed(context.ScheduledActionCaller)
	, onMoneySpent(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void SuppliesModule::OnDependenciesResolved()
{
	itemsRouting = &RequireModule<ItemsRoutingModule>(SharedLogic());
	itemsRouting->RegisterStorage(*this);
}

void SuppliesModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	State.Supplies.emplace();
}

void SuppliesModule::UseSupply(const std::optional<std::string>& supplyId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// Passing IsSupply also proves the optional is set, which the dereference for OnSupplyUsed
	// relies on.
	if (!IsSupply(supplyId) || itemsRouting->GetItemCount(supplyId) <= 0)
	{
		return;
	}
	if (itemsRouting->RemoveItem(ItemData{supplyId, 1}, std::nullopt))
	{
		OnSupplyUsed.Schedule(*supplyId);
	}
}

void SuppliesModule::RemoveAllSupplies()
{
	// Iterates over a copy, because a removal can erase a stack from State.Supplies and would
	// invalidate iterators into it.
	for (const SupplyState& stack : OwnedSupplies())
	{
		itemsRouting->RemoveItem(ItemData{stack.DefId, stack.Count}, std::nullopt);
	}
}

void SuppliesModule::ReportAidKitPurchase()
{
	// Find gives null for an undefined product; otherwise it points to the table's own pointer,
	// hence the double dereference.
	if (const Zarnok::ShopProductDef* const* product = defs.ShopProductDefDict.Find(std::string(AidKitProductId)))
	{
		onMoneySpent.Schedule(Zarnok::CurrencyType::Soft, (*product)->SoftPrice);
	}
}

std::vector<SupplyState> SuppliesModule::OwnedSupplies() const
{
	std::vector<SupplyState> owned;
	if (State.Supplies)
	{
		for (const std::optional<SupplyState>& stack : *State.Supplies)
		{
			if (stack)
			{
				owned.push_back(*stack);
			}
		}
	}
	return owned;
}

int32_t SuppliesModule::GetItemCount(Zarnok::ItemType, const std::string& itemId) const
{
	const SupplyState* stack = FindStack(itemId);
	return stack != nullptr ? stack->Count : 0;
}

void SuppliesModule::AddItem(Zarnok::ItemType, const ItemData& inventoryItemData)
{
	D::Assert(IsSupply(inventoryItemData.ItemId));
	const std::string& id = *inventoryItemData.ItemId;
	// A count of 0 or less leaves the stacks alone, yet OnSupplyAdded below is still scheduled
	// with that amount.
	if (inventoryItemData.Count > 0)
	{
		std::vector<std::optional<SupplyState>>& stacks = Stacks();
		auto stack = std::find_if(stacks.begin(), stacks.end(), HoldsSupply(id));
		if (stack == stacks.end())
		{
			// Takes the iterator insert returns, since growing the vector may invalidate the old
			// one. The new stack starts at 0 and gets its count from the shared addition below.
			stack = stacks.insert(stacks.end(), SupplyState{id, 0});
		}
		(*stack)->Count += inventoryItemData.Count;
	}
	OnSupplyAdded.Schedule(id, inventoryItemData.Count);
}

bool SuppliesModule::RemoveItem(Zarnok::ItemType, const ItemData& inventoryItemData, const std::optional<std::string>&)
{
	if (!IsSupply(inventoryItemData.ItemId))
	{
		return false;
	}
	const std::string& id = *inventoryItemData.ItemId;
	std::vector<std::optional<SupplyState>>& stacks = Stacks();
	const auto stack = std::find_if(stacks.begin(), stacks.end(), HoldsSupply(id));
	// All or nothing: with 2 held, a request for 3 returns false and leaves the 2.
	if (stack == stacks.end() || (*stack)->Count < inventoryItemData.Count)
	{
		return false;
	}
	(*stack)->Count -= inventoryItemData.Count;
	// An emptied stack is erased, which keeps every remaining count at 1 or more; gaining the
	// supply again appends it at the end.
	if ((*stack)->Count <= 0)
	{
		stacks.erase(stack);
	}
	OnSupplyRemoved.Schedule(id, inventoryItemData.Count);
	return true;
}

bool SuppliesModule::ItemCanBeAdded(Zarnok::ItemType, const ItemData& inventoryItemData) const
{
	if (!IsSupply(inventoryItemData.ItemId))
	{
		return false;
	}
	// Summed in 64 bits so that a huge amount cannot wrap below the cap. With 2 held, adding 1
	// gives 3 and fits, adding 2 gives 4 and does not.
	const int64_t after = static_cast<int64_t>(GetItemCount(Zarnok::ItemType::Supply, *inventoryItemData.ItemId)) +
	                      inventoryItemData.Count;
	return after <= MaxSuppliesCount;
}

bool SuppliesModule::IsSupply(const std::optional<std::string>& id) const
{
	return id && defs.SupplyDefDict.Contains(*id);
}

std::vector<std::optional<SupplyState>>& SuppliesModule::Stacks()
{
	// Creates the list when the state holds none, so writers need no null check; the const
	// FindStack reports nothing found instead.
	return State.Supplies ? *State.Supplies : State.Supplies.emplace();
}

const SupplyState* SuppliesModule::FindStack(const std::string& id) const
{
	if (!State.Supplies)
	{
		return nullptr;
	}
	const auto stack = std::find_if(State.Supplies->begin(), State.Supplies->end(), HoldsSupply(id));
	// Points into State.Supplies, so the result is valid only until the stacks next change.
	return stack != State.Supplies->end() ? &**stack : nullptr;
}

} // namespace TavrikLib::SharedLogic::Modules
