#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/IItemTypeStorage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
}

namespace TavrikLib::SharedLogic::Modules
{

class ItemsRoutingModule;

/// One counter. Wire: [CurrencyId, Count].
struct CurrencyState
{
	Zarnok::CurrencyType CurrencyId{};
	int32_t Count = 0;
};
ZARNOK_WIRE_RECORD(CurrencyState, ZARNOK_WIRE_KEY(0, CurrencyId), ZARNOK_WIRE_KEY(1, Count));

/// Wire: [CurrencyStates]; soft 0 and hard 0 is 91 92 92 00 00 92 01 00.
struct CurrencyModuleState
{
	std::optional<std::vector<std::optional<CurrencyState>>> CurrencyStates;
};
ZARNOK_WIRE_RECORD(CurrencyModuleState, ZARNOK_WIRE_KEY(0, CurrencyStates));

/// The storage of Currency items: one counter per currency definition, never below 0 and never past the 32-bit
/// range (an add that would pass it is refused whole).
class CurrencyModule : public SharedLogicBase::SharedLogicModule<CurrencyModuleState>, public IItemTypeStorage
{
public:
	explicit CurrencyModule(SharedLogicBase::ModuleContext& context);

	/// (currency, new count) after every change.
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> OnCurrencyChanged;
	/// (currency, amount) after every positive gain.
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> OnCurrencyAdded;

	void OnDependenciesResolved() override;
	/// One zero counter per currency definition, in definition order.
	void MakeDefaultState() override;
	/// Decodes, then appends a zero counter for every defined currency the stored state lacks (a currency
	/// defined after the profile was made).
	void SetSerializedState(std::span<const uint8_t> bytes) override;

	/// Command: adds count (< 1 does nothing) of the currency's item through items routing. Throws
	/// NoMatchingElementError for a type without definition.
	void AddCurrency(Zarnok::CurrencyType currencyType, int32_t count);
	/// Command: removes count through items routing when count > 0 and CheckCanSpend; otherwise nothing.
	/// Throws NoMatchingElementError for a type without definition.
	void SpendCurrency(Zarnok::CurrencyType currencyType, int32_t count);

	/// The owned amount; 0 when the currency's item id is empty.
	int32_t GetCurrencyCount(Zarnok::CurrencyType currencyType) const;
	/// Whether at least count is owned; false when the item id is empty.
	bool CheckCanSpend(Zarnok::CurrencyType currencyType, int32_t count) const;
	/// The item id of the first definition of the type. Throws NoMatchingElementError when none.
	const std::string& GetItemIdByCurrencyType(Zarnok::CurrencyType currencyType) const;
	/// The type of the first definition whose item id is itemId; empty when none.
	std::optional<Zarnok::CurrencyType> TryGetCurrencyTypeByItemId(const std::string& itemId) const;

	std::span<const Zarnok::ItemType> SupportedItemTypes() const override { return supportedTypes; }
	int32_t GetItemCount(Zarnok::ItemType type, const std::string& itemId) const override;
	void AddItem(Zarnok::ItemType type, const ItemData& inventoryItemData) override;
	bool RemoveItem(Zarnok::ItemType type, const ItemData& inventoryItemData,
	                const std::optional<std::string>& allocatedItemId) override;
	/// False only when the add would pass the 32-bit range.
	bool ItemCanBeAdded(Zarnok::ItemType type, const ItemData& inventoryItemData) const override;

private:
	/// The first counter of the currency. Throws NoMatchingElementError when none.
	CurrencyState& Counter(Zarnok::CurrencyType currencyType);
	const CurrencyState& Counter(Zarnok::CurrencyType currencyType) const;

	static constexpr std::array<Zarnok::ItemType, 1> supportedTypes{Zarnok::ItemType::Currency};
	const Zarnok::Definitions& defs;
	ItemsRoutingModule* itemsRouting = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
