#pragma once

#include "match/combat/weapons/ISupplyInventory.h"

namespace TavrikLib::SharedLogic::Modules
{
class ItemsRoutingModule;
}

namespace Zarnok
{

/// The local player's supplies in the shared logic: counts from the items routing module, spending through the
/// command SuppliesModule_UseSupply (the facade's command executor must be set). Main thread only.
class ProfileSupplyInventory final : public ISupplyInventory
{
public:
	/// routing must outlive the inventory.
	explicit ProfileSupplyInventory(const TavrikLib::SharedLogic::Modules::ItemsRoutingModule& routing) : items(routing)
	{
	}

	int32_t ChargesCount(const std::string& supplyId) const override;
	void Spend(const std::string& supplyId) override;

private:
	const TavrikLib::SharedLogic::Modules::ItemsRoutingModule& items;
};

} // namespace Zarnok
