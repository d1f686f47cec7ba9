/*
 * Keeps one integer balance per defined currency and offers those balances to items routing as a
 * storage. AddCurrency and SpendCurrency never touch a counter themselves: they turn the currency
 * type into its item id and hand the request to routing, while the balances move in AddItem and
 * RemoveItem, which also schedule the change actions. The lookup between type and item id runs
 * over the definitions in both directions. OnDependenciesResolved has to run before the currency
 * calls, because the routing pointer is null until then.
 */
#include "shared_logic/modules/CurrencyModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ModuleLookup.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace TavrikLib::SharedLogic::Modules
{

CurrencyModule::CurrencyModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, OnCurrencyChanged(context.ScheduledActionCaller)
	, OnCurrencyAdded(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void CurrencyModule::OnDependenciesResolved()
{
	itemsRouting = &RequireModule<ItemsRoutingModule>(SharedLogic());
	itemsRouting->RegisterStorage(*this);
}

void CurrencyModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	State.CurrencyStates.emplace();
	for (const Zarnok::CurrencyDef& currency : defs.CurrencyDefs)
	{
		State.CurrencyStates->push_back(CurrencyState{currency.CurrencyType, 0});
	}
}

void CurrencyModule::SetSerializedState(std::span<const uint8_t> bytes)
{
	SharedLogicModule::SetSerializedState(bytes);
	// A decoded state may hold no list at all; it gets an empty one here, so the loop below can
	// fill it like any other.
	std::vector<std::optional<CurrencyState>>& counters =
		State.CurrencyStates ? *State.CurrencyStates : State.CurrencyStates.emplace();
	for (const Zarnok::CurrencyDef& currency : defs.CurrencyDefs)
	{
		// Empty entries are skipped and stored counts are kept. With definitions A, B, C and a
		// stored A = 5, the list becomes A = 5, B = 0, C = 0.
		const bool present = std::any_of(counters.begin(), counters.end(),
		                                 [&](const std::optional<CurrencyState>& counter)
		                                 { return counter && counter->CurrencyId == currency.CurrencyType; });
		if (!present)
		{
			counters.push_back(CurrencyState{currency.CurrencyType, 0});
		}
	}
}

void CurrencyModule::AddCurrency(Zarnok::CurrencyType currencyType, int32_t count)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// This test comes before the lookup, so a count of 0 returns quietly even for a type without
	// definition.
	if (count < 1)
	{
		return;
	}
	const std::string& itemId = GetItemIdByCurrencyType(currencyType);
	if (!itemId.empty())
	{
		itemsRouting->AddItem(ItemData{itemId, count});
	}
}

void CurrencyModule::SpendCurrency(Zarnok::CurrencyType currencyType, int32_t count)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// The sign test must come first: any balance is at least -5, so CheckCanSpend would accept it,
	// and removing -5 would raise the counter.
	if (count > 0 && CheckCanSpend(currencyType, count))
	{
		itemsRouting->RemoveItem(ItemData{GetItemIdByCurrencyType(currencyType), count}, std::nullopt);
	}
}

int32_t CurrencyModule::GetCurrencyCount(Zarnok::CurrencyType currencyType) const
{
	const std::string& itemId = GetItemIdByCurrencyType(currencyType);
	return itemId.empty() ? 0 : itemsRouting->GetItemCount(itemId);
}

bool CurrencyModule::CheckCanSpend(Zarnok::CurrencyType currencyType, int32_t count) const
{
	const std::string& itemId = GetItemIdByCurrencyType(currencyType);
	return !itemId.empty() && itemsRouting->GetItemCount(itemId) >= count;
}

const std::string& CurrencyModule::GetItemIdByCurrencyType(Zarnok::CurrencyType currencyType) const
{
	for (const Zarnok::CurrencyDef& currency : defs.CurrencyDefs)
	{
		if (currency.CurrencyType == currencyType)
		{
			// The reference points into the definitions, not to a copy.
			return currency.ItemId;
		}
	}
	throw platform::runtime::NoMatchingElementError();
}

std::optional<Zarnok::CurrencyType> CurrencyModule::TryGetCurrencyTypeByItemId(const std::string& itemId) const
{
	for (const Zarnok::CurrencyDef& currency : defs.CurrencyDefs)
	{
		if (currency.ItemId == itemId)
		{
			return currency.CurrencyType;
		}
	}
	return std::nullopt;
}

int32_t CurrencyModule::GetItemCount(Zarnok::ItemType, const std::string& itemId) const
{
	const std::optional<Zarnok::CurrencyType> currency = TryGetCurrencyTypeByItemId(itemId);
	// An id that is no currency counts as 0, but a defined currency without a counter makes
	// Counter throw.
	return currency ? Counter(*currency).Count : 0;
}

void CurrencyModule::AddItem(Zarnok::ItemType, const ItemData& inventoryItemData)
{
	const std::optional<Zarnok::CurrencyType> currency =
		TryGetCurrencyTypeByItemId(inventoryItemData.ItemId.value_or(""));
	if (!currency)
	{
		return;
	}
	CurrencyState& counter = Counter(*currency);
	// The sum is not range-checked here; ItemCanBeAdded has to be asked beforehand.
	counter.Count += inventoryItemData.Count;
	OnCurrencyChanged.Schedule(*currency, counter.Count);
	if (inventoryItemData.Count > 0)
	{
		// The two actions carry different numbers: adding 5 to 10 schedules OnCurrencyChanged with
		// 15 and OnCurrencyAdded with 5.
		OnCurrencyAdded.Schedule(*currency, inventoryItemData.Count);
	}
}

bool CurrencyModule::RemoveItem(Zarnok::ItemType, const ItemData& inventoryItemData, const std::optional<std::string>&)
{
	const std::optional<Zarnok::CurrencyType> currency =
		TryGetCurrencyTypeByItemId(inventoryItemData.ItemId.value_or(""));
	if (!currency)
	{
		return false;
	}
	CurrencyState& counter = Counter(*currency);
	// Removal is all or nothing: with 3 owned and 5 asked, the counter stays at 3 and no action is
	// scheduled.
	if (counter.Count < inventoryItemData.Count)
	{
		return false;
	}
	counter.Count -= inventoryItemData.Count;
	OnCurrencyChanged.Schedule(*currency, counter.Count);
	return true;
}

bool CurrencyModule::ItemCanBeAdded(Zarnok::ItemType, const ItemData& inventoryItemData) const
{
	const std::optional<Zarnok::CurrencyType> currency =
		TryGetCurrencyTypeByItemId(inventoryItemData.ItemId.value_or(""));
	if (!currency)
	{
		return true;
	}
	// Widened before adding, since 2147483647 + 1 would overflow in 32 bits; here it gives
	// 2147483648 and the add is refused.
	const int64_t after = static_cast<int64_t>(Counter(*currency).Count) + inventoryItemData.Count;
	return after <= std::numeric_limits<int32_t>::max();
}

CurrencyState& CurrencyModule::Counter(Zarnok::CurrencyType currencyType)
{
	// Shares the search of the const overload. Casting const away is allowed because this object
	// was reached through a non-const this.
	return const_cast<CurrencyState&>(std::as_const(*this).Counter(currencyType));
}

const CurrencyState& CurrencyModule::Counter(Zarnok::CurrencyType currencyType) const
{
	if (State.CurrencyStates)
	{
		for (const std::optional<CurrencyState>& counter : *State.CurrencyStates)
		{
			if (counter && counter->CurrencyId == currencyType)
			{
				return *counter;
			}
		}
	}
	// MakeDefaultState and SetSerializedState give each defined currency a counter, so this is
	// reached for an undefined type or before either has run.
	throw platform::runtime::NoMatchingElementError();
}

} // namespace TavrikLib::SharedLogic::Modules
