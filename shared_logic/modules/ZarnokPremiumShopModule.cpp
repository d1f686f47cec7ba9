/*
 * Grants products for premium items along two paths: Buy takes hard currency for one item,
 * ClaimItemReward grants every item sharing a store id without spending any. Both refuse before
 * changing anything, then grant through the products module and schedule their events. CountMoney
 * and RaiseMoneyGained turn the currency inside the granted products into at most one
 * onMoneyGained per currency. OnDependenciesResolved must have set the module pointers first.
 */
#include "shared_logic/modules/ZarnokPremiumShopModule.h"

#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/GameStatisticModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/ProductsModule.h"

#include <algorithm>
#include <limits>

namespace TavrikLib::SharedLogic::Modules
{

ZarnokPremiumShopModule::ZarnokPremiumShopModule(SharedLogicBase::ModuleContext& context)
	: PremiumShopModule(context)
	, onProductPurchased(context.ScheduledActionCaller)
	, onMoneyGained(context.ScheduledActionCaller)
	, onMoneySpent(context.ScheduledActionCaller)
	, onInAppPurchased(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void ZarnokPremiumShopModule::OnDependenciesResolved()
{
	products = &RequireModule<ProductsModule>(SharedLogic());
	currency = &RequireModule<CurrencyModule>(SharedLogic());
	statistics = &RequireModule<GameStatisticModule>(SharedLogic());
}

bool ZarnokPremiumShopModule::Buy(const std::optional<std::string>& defId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// Looked up before any spending, so an unknown id throws with the state unchanged.
	const Zarnok::PremiumItemDef& item = *defs.PremiumItemDefDict.At(defId.value_or(""));
	if (item.Price < 0 || !currency->CheckCanSpend(Zarnok::CurrencyType::Hard, item.Price))
	{
		return false;
	}
	// Events are scheduled in the order money spent, product purchased, money gained.
	currency->SpendCurrency(Zarnok::CurrencyType::Hard, item.Price);
	onMoneySpent.Schedule(Zarnok::CurrencyType::Hard, item.Price);
	products->AddProductMax(item.ProductTag);
	onProductPurchased.Schedule(item.ProductTag);
	MoneyCount money{};
	CountMoney(item.ProductTag, money);
	RaiseMoneyGained(money);
	return true;
}

bool ZarnokPremiumShopModule::ClaimItemReward(const std::optional<std::string>& skuId)
{
	// Matches are collected first, so a claim without any match returns false before a grant or
	// the counter is touched.
	std::vector<const Zarnok::PremiumItemDef*> selected;
	for (const Zarnok::PremiumItemDef& item : defs.PremiumItemDefs)
	{
		// Items with an empty SkuId are skipped, so a claim can never match them.
		if (skuId && !item.SkuId.empty() && item.SkuId == *skuId)
		{
			selected.push_back(&item);
		}
	}
	if (selected.empty())
	{
		return false;
	}
	for (const Zarnok::PremiumItemDef* item : selected)
	{
		products->AddProductMax(item->ProductTag);
	}
	// Counts one purchase per claim, however many items it granted.
	++statistics->State.TotalPurchases;
	// One total for all items: two items holding 100 Hard each raise a single onMoneyGained of
	// 200.
	MoneyCount money{};
	for (const Zarnok::PremiumItemDef* item : selected)
	{
		CountMoney(item->ProductTag, money);
		onInAppPurchased.Schedule(item->Id);
	}
	RaiseMoneyGained(money);
	return true;
}

void ZarnokPremiumShopModule::CountMoney(const std::string& productTag, MoneyCount& money) const
{
	for (const Zarnok::ProductComponentDef& component : products->GetProductComponents(productTag))
	{
		// Components that are not a currency yield no type and are left out of the total.
		if (const std::optional<Zarnok::CurrencyType> type = currency->TryGetCurrencyTypeByItemId(component.ItemId))
		{
			// Adds CountMax to match the AddProductMax grant. The enum value is the array index,
			// so it must stay below the 2 slots of MoneyCount.
			money[static_cast<std::size_t>(*type)] += component.CountMax;
		}
	}
}

void ZarnokPremiumShopModule::RaiseMoneyGained(const MoneyCount& money)
{
	for (Zarnok::CurrencyType type : {Zarnok::CurrencyType::Soft, Zarnok::CurrencyType::Hard})
	{
		const int64_t amount = money[static_cast<std::size_t>(type)];
		if (amount != 0)
		{
			// The 64-bit total is limited to what the event's int32_t can carry: 3000000000 is
			// reported as 2147483647.
			onMoneyGained.Schedule(type,
			                       static_cast<int32_t>(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
			                                                                std::numeric_limits<int32_t>::max())));
		}
	}
}

} // namespace TavrikLib::SharedLogic::Modules
