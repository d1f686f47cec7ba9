#pragma once

#include <cstdint>
#include <string>

namespace Zarnok
{

/// Where a raid's supplies come from: the local player's meta-game inventory. Main thread only.
class ISupplyInventory
{
public:
	virtual ~ISupplyInventory() = default;
	/// Items of supplyId the player holds.
	virtual int32_t ChargesCount(const std::string& supplyId) const = 0;
	/// Spends one item of supplyId (the command SuppliesModule_UseSupply).
	virtual void Spend(const std::string& supplyId) = 0;
};

} // namespace Zarnok
