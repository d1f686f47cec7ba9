#pragma once

#include "shared_logic/engine/SharedLogicModule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TavrikLib::SharedLogic::Modules
{

/// Wire: [nil, PurchasesCount, Transactions]; a new state is 93 c0 00 90.
struct PremiumShopModuleState
{
	/// Premium-shop products claimed so far.
	int32_t PurchasesCount = 0;
	/// No rule changes it; an empty list after loading a state without it.
	std::optional<std::vector<uint32_t>> Transactions;
};
ZARNOK_WIRE_RECORD(PremiumShopModuleState, ZARNOK_WIRE_KEY(1, PurchasesCount), ZARNOK_WIRE_KEY(2, Transactions));

/// No members; known to the serializer only. Wire: 90.
struct PremiumShopState
{
};
ZARNOK_WIRE_RECORD(PremiumShopState);

/// The general premium shop: counts claimed products and leaves the granting to ClaimItemReward. The game
/// creates ZarnokPremiumShopModule, found for the claim command under this base.
class PremiumShopModule : public SharedLogicBase::SharedLogicModule<PremiumShopModuleState>
{
public:
	explicit PremiumShopModule(SharedLogicBase::ModuleContext& context) : SharedLogicModule(context) {}

	/// PurchasesCount 0 and an empty Transactions list.
	void MakeDefaultState() override;
	/// Decodes, then gives a missing or nil Transactions an empty list.
	void SetSerializedState(std::span<const uint8_t> bytes) override;

	/// Command: grants the product skuId; PurchasesCount + 1 only when something was granted.
	void ClaimItem(const std::optional<std::string>& skuId);

	int32_t PurchasesCount() const { return State.PurchasesCount; }

protected:
	/// Grants what skuId stands for; true when something was granted. Here: only logs
	/// "Give reward to player with skuId: <id>" and returns true.
	virtual bool ClaimItemReward(const std::optional<std::string>& skuId);
};

} // namespace TavrikLib::SharedLogic::Modules
