/*
 * Counts claimed products and makes sure the transaction list exists after both a default start
 * and a load.
 */
#include "shared_logic/modules/PremiumShopModule.h"

#include "shared_logic/engine/SharedCommandCallstack.h"

namespace TavrikLib::SharedLogic::Modules
{

void PremiumShopModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	State.Transactions.emplace();
}

void PremiumShopModule::SetSerializedState(std::span<const uint8_t> bytes)
{
	SharedLogicModule::SetSerializedState(bytes);
	// Has to follow the base call, which decodes the saved state and may leave the list unset.
	if (!State.Transactions)
	{
		State.Transactions.emplace();
	}
}

void PremiumShopModule::ClaimItem(const std::optional<std::string>& skuId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (ClaimItemReward(skuId))
	{
		++State.PurchasesCount;
	}
}

// Always true here, so each claim counts, even one without a skuId, unless an override returns
// false.
bool PremiumShopModule::ClaimItemReward(const std::optional<std::string>& skuId)
{
	Log("Give reward to player with skuId: " + skuId.value_or(""));
	return true;
}

} // namespace TavrikLib::SharedLogic::Modules
