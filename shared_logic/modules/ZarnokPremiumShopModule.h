#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/PremiumShopModule.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Zarnok
{
class Definitions;
struct PremiumItemDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

class CurrencyModule;
class GameStatisticModule;
class ProductsModule;

/// The game's premium shop: premium items bought for hard currency (Buy) or claimed by their store product id
/// (ClaimItem), each granting its product at full counts. Stored in the profile as "ZarnokPremiumShopModule".
class ZarnokPremiumShopModule : public PremiumShopModule
{
public:
	explicit ZarnokPremiumShopModule(SharedLogicBase::ModuleContext& context);

	/// The bought item's ProductTag.
	SharedLogicBase::ScheduledAction<std::string> onProductPurchased;
	/// Once per currency the granted products hold, Soft first.
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> onMoneyGained;
	/// (Hard, price) of a purchase.
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> onMoneySpent;
	/// The Id of each premium item a claim granted.
	SharedLogicBase::ScheduledAction<std::string> onInAppPurchased;

	void OnDependenciesResolved() override;

	/// Command: buys defId for its Price of hard currency and grants its product; false (nothing changed) when
	/// the hard currency does not cover the price or the price is negative. Throws KeyNotFoundError for an id
	/// without PremiumItemDef.
	bool Buy(const std::optional<std::string>& defId);

protected:
	/// Grants every premium item whose SkuId equals skuId, in catalogue order, and counts the claim in the
	/// statistics' TotalPurchases; false and nothing changed when no item carries skuId.
	bool ClaimItemReward(const std::optional<std::string>& skuId) override;

private:
	using MoneyCount = std::array<int64_t, 2>;
	void CountMoney(const std::string& productTag, MoneyCount& money) const;
	void RaiseMoneyGained(const MoneyCount& money);

	const Zarnok::Definitions& defs;
	ProductsModule* products = nullptr;
	CurrencyModule* currency = nullptr;
	GameStatisticModule* statistics = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
