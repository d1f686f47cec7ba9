#pragma once

#include "platform/runtime/Enum.h"
#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/IItemTypeStorage.h"
#include "shared_logic/modules/records/MatchResultRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
struct CommonSettings;
struct ItemDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

class CurrencyModule;
class EquipmentModule;
class ItemsRoutingModule;
class ProgressionModule;

/// Wire: [lastResult, droneCharges, droneLoadCapacity, droneFlownForLastResult, startEquipmentAllocatedIds].
struct MatchResultsModuleState
{
	/// The last registered raid; nullopt until the first.
	std::optional<MatchResultData> lastResult;
	/// Charges left; never below 0.
	int32_t droneCharges = 0;
	/// Weight units the drone can carry on its next flight.
	int32_t droneLoadCapacity = 0;
	/// The drone has flown for lastResult (one flight per raid).
	bool droneFlownForLastResult = false;
	/// The allocated ids equipped in the slots named by lastResult.startEquipmentItemIds when the result was
	/// registered, in the same order (nullopt for an empty slot).
	std::optional<std::vector<std::optional<std::string>>> startEquipmentAllocatedIds;
};
ZARNOK_WIRE_RECORD(MatchResultsModuleState, ZARNOK_WIRE_KEY(0, lastResult), ZARNOK_WIRE_KEY(1, droneCharges),
                   ZARNOK_WIRE_KEY(2, droneLoadCapacity), ZARNOK_WIRE_KEY(3, droneFlownForLastResult),
                   ZARNOK_WIRE_KEY(4, startEquipmentAllocatedIds));

/// Brings a raid's outcome into the profile (rank points, extracted items or lost equipment) and runs the loot
/// drone: after a death it may fly once, within its charges, load capacity and room, and bring items of the raid
/// home. Storage of LooterDrone items (drone charges) and SellableLoot (sold at once for soft currency).
///
/// Item indexes of commands point into lastResult.itemsInMatch. A command with an index outside it, a -1 where an
/// item is needed, an index named twice or a drone item the player did not carry throws before anything changes.
class MatchResultsModule : public SharedLogicBase::SharedLogicModule<MatchResultsModuleState>, public IItemTypeStorage
{
public:
	/// The outcome of a drone command.
	enum class DroneErrorCode : int32_t
	{
		NONE = 0,
		OutOfCharge = 1,
		NoFreeRoom = 2,
		NoFreeLoad = 3,
		NotEnoughSoftMoney = 4,
		NotEnoughHardMoney = 5,
		IsMaxCharge = 6,
		IsMaxBoost = 7,
	};
	ZARNOK_DESCRIBE_NESTED_ENUM(DroneErrorCode, NONE, OutOfCharge, NoFreeRoom, NoFreeLoad, NotEnoughSoftMoney,
	                            NotEnoughHardMoney, IsMaxCharge, IsMaxBoost);
	using DroneCarriedItemType = Modules::DroneCarriedItemType;

	explicit MatchResultsModule(SharedLogicBase::ModuleContext& context);

	/// (new load capacity).
	SharedLogicBase::ScheduledAction<int32_t> onDroneLoadCapacityChanged;
	SharedLogicBase::ScheduledAction<DroneErrorCode> onDroneBoosts;
	/// (charges left).
	SharedLogicBase::ScheduledAction<int32_t> onDroneChargesChanged;
	SharedLogicBase::ScheduledAction<DroneErrorCode> onDroneRecharges;
	/// (soft currency earned by selling the raid's loot).
	SharedLogicBase::ScheduledAction<int32_t> onItemsSold;
	/// (extracted); the spelling is the system's.
	SharedLogicBase::ScheduledAction<bool> onResultRegistred;
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> onMoneyGained;

	/// Finds its collaborators and registers as a storage.
	void OnDependenciesResolved() override;
	/// No result; LooterDroneChargesLimit charges and LooterDroneLoadCapacityBasic load capacity.
	void MakeDefaultState() override;

	/// Command: stores the result, adds its rank points, and issues the extracted backpack and equipment items
	/// (sellable loot sold, the start equipment skipped, items worn at the end equipped) or, without extraction,
	/// marks the current equipment as lost. Throws, before any change: RuntimeError for a null result; the
	/// errors of ValidateResult.
	void RegisterResult(const std::optional<MatchResultData>& resultData);
	/// Command: buys one charge for LooterDroneRechargePrice hard currency; refused (onDroneRecharges with the
	/// code, nothing else) as RechargingDroneIsValid says.
	void TryRechargeDrone();
	/// Command: pays GetDroneBoostPrice(items) soft currency and raises the load capacity to the selection's load
	/// (never lowers it; at most LooterDroneLoadCapacityMax); refused as CanBoostDrone says. Throws
	/// IndexOutOfRangeError for an index outside the raid's items.
	void TryBoostDrone(const std::optional<std::vector<int32_t>>& items);
	/// Command: flies the drone once after a lost raid: issues the selected raid items (start equipment is
	/// recovered, not created anew), spends a charge and resets the load capacity to basic. Nothing for an empty
	/// selection, without a lost raid, after this raid's flight, or when CanSpendDrone refuses. Throws, before any
	/// change, for an index that is -1, outside the raid's items, repeated, or not carried by the player at the end.
	void TrySpendDrone(const std::optional<std::vector<int32_t>>& items);
	/// Development command: sets the charges; a negative value changes nothing.
	void SetDroneChargesDEV(int32_t charges);
	/// Development command: sets the load capacity; a negative value changes nothing.
	void SetDroneBoostDEV(int32_t loadCapacity);

	/// The live last result; nullopt before the first raid.
	const std::optional<MatchResultData>& LastResult_UNSAFE() const { return State.lastResult; }
	/// The last raid's item table (empty before the first raid).
	std::span<const StorageItemData> ItemsInMatch() const;
	int32_t DroneChargesCurrent() const { return State.droneCharges; }
	/// LooterDroneChargesLimit.
	int32_t DroneChargesLimit() const;
	/// Hard currency per charge.
	int32_t GetDroneRechargePrice() const;
	/// Weight units.
	int32_t GetDroneLoadCapacity() const { return State.droneLoadCapacity; }
	/// The most items per flight.
	int32_t GetDroneRoomCapacity() const;
	/// Sum of the items' ItemDef::Weight (0 for none), saturated at INT32_MAX. Throws IndexOutOfRangeError for an
	/// index outside the raid's items and KeyNotFoundError for an item without definition.
	int32_t CalculateDroneLoad(std::span<const int32_t> items) const;
	/// Soft price of carrying the selection: the load (at most LooterDroneLoadCapacityMax) above the current
	/// capacity, per 1000 units at LooterDroneBoostPricePerUnit, rounded half to even. Throws as
	/// CalculateDroneLoad.
	int32_t GetDroneBoostPrice(std::span<const int32_t> items) const;
	/// IsMaxCharge at the limit, NotEnoughHardMoney without the price, else NONE and true.
	bool RechargingDroneIsValid(DroneErrorCode& errorCode) const;
	/// IsMaxBoost at the maximum capacity, NotEnoughSoftMoney without the price, else NONE and true. Throws as
	/// CalculateDroneLoad.
	bool CanBoostDrone(std::span<const int32_t> items, DroneErrorCode& errorCode) const;
	/// OutOfCharge without a charge, NoFreeRoom past GetDroneRoomCapacity items, NoFreeLoad past the load
	/// capacity, else NONE and true. Throws as CalculateDroneLoad.
	bool CanSpendDrone(std::span<const int32_t> items, DroneErrorCode& errorCode) const;
	/// A raid was lost and the drone has not flown for it yet.
	bool DroneFlightAvailable() const;

	std::span<const Zarnok::ItemType> SupportedItemTypes() const override { return supportedTypes; }
	/// The charges for LooterDrone; 0 otherwise.
	int32_t GetItemCount(Zarnok::ItemType type, const std::string& itemId) const override;
	/// LooterDrone: adds Count charges. SellableLoot: adds SellPrice * Count soft currency. No event.
	void AddItem(Zarnok::ItemType type, const ItemData& inventoryItemData) override;
	/// LooterDrone: takes Count charges; false when fewer are left. False for other types.
	bool RemoveItem(Zarnok::ItemType type, const ItemData& inventoryItemData,
	                const std::optional<std::string>& allocatedItemId) override;
	/// LooterDrone: the charges stay within the limit. SellableLoot: the price fits and the soft currency takes it.
	bool ItemCanBeAdded(Zarnok::ItemType type, const ItemData& inventoryItemData) const override;

private:
	/// Throws unless the result can be applied: every index inside itemsInMatch with a defined item (and defined
	/// weapon modules), no -1 among the backpack items, no index in both or twice in the end lists, the items worn
	/// at the end equipment, and each start slot holding the very item equipped in that slot now (or -1, or, in an
	/// empty melee slot, a unit's default melee weapon that the raid lent).
	void ValidateResult(const MatchResultData& result) const;
	/// Throws unless the selection holds items the player carried at the end of the last raid, each once.
	void ValidateDroneSelection(std::span<const int32_t> items) const;
	/// Throws IndexOutOfRangeError for -1 and indexes outside the table, KeyNotFoundError for an undefined item
	/// or a weapon module index outside the module table.
	void ValidateItemIndex(std::span<const StorageItemData> table, int32_t index) const;
	/// The allocated ids equipped in the result's start slots, in order.
	std::vector<std::optional<std::string>> ResolveStartEquipment(const MatchResultData& result) const;

	void IssueItems(std::span<const int32_t> backpackItemIndexes,
	                const std::optional<std::vector<int32_t>>& equipmentItemIndexes);
	void IssueItem(const StorageItemData& item);
	/// The allocated id the player wore at the start as this raid item; nullopt when the item is not start
	/// equipment.
	std::optional<std::string> StartEquipmentAllocatedId(int32_t itemIndex) const;
	bool IsStartEquipment(int32_t itemIndex) const;
	/// Whether itemId is the default melee weapon of some unit type (UnitWeaponDefaultDefs).
	bool IsDefaultMeleeWeapon(const std::optional<std::string>& itemId) const;
	const StorageItemData& RaidItem(int32_t itemIndex) const;
	const Zarnok::ItemDef& RequireItemDef(const std::optional<std::string>& itemId) const;
	const Zarnok::CommonSettings& Settings() const;

	static constexpr std::array<Zarnok::ItemType, 2> supportedTypes{Zarnok::ItemType::LooterDrone,
	                                                                Zarnok::ItemType::SellableLoot};
	const Zarnok::Definitions& defs;
	EquipmentModule* equipment = nullptr;
	CurrencyModule* currency = nullptr;
	ItemsRoutingModule* itemsRouting = nullptr;
	ProgressionModule* progression = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
