#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/IItemTypeStorage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarnok
{
class Definitions;
}

namespace TavrikLib::SharedLogic::Modules
{

class ItemsRoutingModule;

/// One stack. Wire: [DefId, Count].
struct SupplyState
{
	std::optional<std::string> DefId;
	/// 1..MaxSuppliesCount while the stack exists.
	int32_t Count = 0;
};
ZARNOK_WIRE_RECORD(SupplyState, ZARNOK_WIRE_KEY(0, DefId), ZARNOK_WIRE_KEY(1, Count));

/// Wire: [Supplies]; a new state is 91 90.
struct SuppliesModuleState
{
	/// One stack per supply owned, in order of first gain.
	std::optional<std::vector<std::optional<SupplyState>>> Supplies;
};
ZARNOK_WIRE_RECORD(SuppliesModuleState, ZARNOK_WIRE_KEY(0, Supplies));

/// The storage of Supply items: at most MaxSuppliesCount of each.
class SuppliesModule : public SharedLogicBase::SharedLogicModule<SuppliesModuleState>, public IItemTypeStorage
{
public:
	static constexpr int32_t MaxSuppliesCount = 3;
	static constexpr std::string_view AidKitId = "Supply_AidKit";
	static constexpr std::string_view AidKitProductId = "Product_AidKit";

	explicit SuppliesModule(SharedLogicBase::ModuleContext& context);

	/// (supply id, amount added).
	SharedLogicBase::ScheduledAction<std::string, int32_t> OnSupplyAdded;
	/// (supply id, amount removed).
	SharedLogicBase::ScheduledAction<std::string, int32_t> OnSupplyRemoved;
	SharedLogicBase::ScheduledAction<std::string> OnSupplyUsed;
	/// (currency, amount) spent on aid kits; raised only by ReportAidKitPurchase.
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> onMoneySpent;

	void OnDependenciesResolved() override;
	/// An empty list.
	void MakeDefaultState() override;

	/// Command: removes one owned supply through items routing and raises OnSupplyUsed; nothing for an id without
	/// supply definition or none owned.
	void UseSupply(const std::optional<std::string>& supplyId);
	/// Removes every stack through items routing.
	void RemoveAllSupplies();
	/// For the shop, after a paid purchase of the shop product AidKitProductId: raises onMoneySpent(Soft, its
	/// SoftPrice). Nothing when that product is not defined.
	void ReportAidKitPurchase();

	/// A copy of the stacks, without null entries.
	std::vector<SupplyState> OwnedSupplies() const;

	std::span<const Zarnok::ItemType> SupportedItemTypes() const override { return supportedTypes; }
	int32_t GetItemCount(Zarnok::ItemType type, const std::string& itemId) const override;
	/// Asserts (empty message) that the id is a supply definition. An amount of 0 creates no stack.
	void AddItem(Zarnok::ItemType type, const ItemData& inventoryItemData) override;
	bool RemoveItem(Zarnok::ItemType type, const ItemData& inventoryItemData,
	                const std::optional<std::string>& allocatedItemId) override;
	/// True for a supply definition when owned + amount stays at most MaxSuppliesCount.
	bool ItemCanBeAdded(Zarnok::ItemType type, const ItemData& inventoryItemData) const override;

private:
	bool IsSupply(const std::optional<std::string>& id) const;
	std::vector<std::optional<SupplyState>>& Stacks();
	const SupplyState* FindStack(const std::string& id) const;

	static constexpr std::array<Zarnok::ItemType, 1> supportedTypes{Zarnok::ItemType::Supply};
	const Zarnok::Definitions& defs;
	ItemsRoutingModule* itemsRouting = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
