/*
 * Reads supply counts straight from the items module but spends only by issuing a shared logic
 * command, so nothing is subtracted here.
 */
#include "match/combat/weapons/ProfileSupplyInventory.h"

#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/ItemsRoutingModule.h"

namespace Zarnok
{

int32_t ProfileSupplyInventory::ChargesCount(const std::string& supplyId) const
{
	return items.GetItemCount(supplyId);
}

void ProfileSupplyInventory::Spend(const std::string& supplyId)
{
	SharedLogicCommand::SuppliesModule::UseSupply(supplyId);
}

} // namespace Zarnok
