#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/IItemTypeStorage.h"
#include "shared_logic/modules/ItemData.h"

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

class CurrencyModule;
class EquipmentModule;
class ItemsRoutingModule;
class MetaModule;
class ProductsModule;

/// One material stack. Wire: [ItemId, Count].
struct MaterialState
{
	std::optional<std::string> ItemId;
	/// 0 or more; an entry stays when it reaches 0.
	int32_t Count = 0;
};
ZARNOK_WIRE_RECORD(MaterialState, ZARNOK_WIRE_KEY(0, ItemId), ZARNOK_WIRE_KEY(1, Count));

/// Wire: [Materials]; a new state is 91 90.
struct DisassemblingState
{
	/// One entry per material ever held, in order of first gain.
	std::optional<std::vector<std::optional<MaterialState>>> Materials;
};
ZARNOK_WIRE_RECORD(DisassemblingState, ZARNOK_WIRE_KEY(0, Materials));

/// Breaks owned items down into the yield product of their disassembling row, and stores the Material items.
/// A maximum-yield disassembly yields every component's CountMax; the first ones of a profile are free (MetaModule),
/// later ones cost CommonSettings::DisassemblePrice_Hard hard currency.
class DisassemblingModule : public SharedLogicBase::SharedLogicModule<DisassemblingState>, public IItemTypeStorage
{
public:
	explicit DisassemblingModule(SharedLogicBase::ModuleContext& context);

	/// (material id, new count).
	SharedLogicBase::ScheduledAction<std::string, int32_t> OnMaterialChanged;
	/// (allocated id as sent, item definition id, the yield added).
	SharedLogicBase::ScheduledAction<std::string, std::string, std::vector<ItemData>> OnItemDisassembled;
	/// (Hard, price) after a paid maximum-yield disassembly.
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> onMoneySpent;

	void OnDependenciesResolved() override;
	/// An empty material list.
	void MakeDefaultState() override;

	/// Command: disassembles one owned item of itemDefId; a single item (equipment, weapon module) must be the
	/// owned one with allocatedItemId and of that definition, a counted item loses one. A maximum-yield attempt
	/// that is not free needs the price in hard currency. Nothing changes when the item has no disassembling row,
	/// is not owned (or is equipped), or the attempt cannot be paid.
	void DisassembleItem(const std::optional<std::string>& allocatedItemId, const std::optional<std::string>& itemDefId,
	                     bool maxAmount);

	/// Whether a disassembling row names the item definition.
	bool ItemIsDisassembleable(const std::string& itemDefId) const;
	/// A copy of the material's entry; nullopt when there is none.
	std::optional<MaterialState> GetMaterialStateClone(const std::string& itemId) const;

	std::span<const Zarnok::ItemType> SupportedItemTypes() const override { return supportedTypes; }
	/// The material's count; 0 without an entry.
	int32_t GetItemCount(Zarnok::ItemType type, const std::string& itemId) const override;
	/// Adds to the entry (appended at 0 when missing) and raises OnMaterialChanged.
	void AddItem(Zarnok::ItemType type, const ItemData& inventoryItemData) override;
	/// False without an entry or with less than the amount; otherwise subtracts and raises OnMaterialChanged.
	bool RemoveItem(Zarnok::ItemType type, const ItemData& inventoryItemData,
	                const std::optional<std::string>& allocatedItemId) override;
	/// False only when the count would pass the 32-bit range.
	bool ItemCanBeAdded(Zarnok::ItemType type, const ItemData& inventoryItemData) const override;

private:
	/// Whether the player owns the item the command names (see DisassembleItem).
	bool OwnsItem(const std::optional<std::string>& allocatedItemId, const std::string& itemDefId) const;
	MaterialState* FindMaterial(const std::string& itemId);
	const MaterialState* FindMaterial(const std::string& itemId) const;

	static constexpr std::array<Zarnok::ItemType, 1> supportedTypes{Zarnok::ItemType::Material};
	const Zarnok::Definitions& defs;
	ItemsRoutingModule* itemsRouting = nullptr;
	ProductsModule* products = nullptr;
	CurrencyModule* currency = nullptr;
	MetaModule* meta = nullptr;
	EquipmentModule* equipment = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
