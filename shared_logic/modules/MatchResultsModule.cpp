/*
 * Applies a raid's outcome to the profile and runs the loot drone afterwards. RegisterResult
 * checks the result and stores it first, because issuing items and the drone's load and selection
 * read the stored item table by index. An extraction issues the carried items at once; a death
 * marks the equipment as lost and leaves the carried items to one drone flight through
 * TrySpendDrone. Both paths meet in IssueItems, which sells loot, recovers start equipment or
 * sends items to the routing module. That module in turn calls back here as the storage of drone
 * charges and sellable loot.
 */
#include "shared_logic/modules/MatchResultsModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/TavrikMathf.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/ProgressionModule.h"

#include <algorithm>
#include <limits>
#include <set>

namespace TavrikLib::SharedLogic::Modules
{

namespace
{

using platform::runtime::RuntimeError;

constexpr uint8_t RangeWeaponTypeByte = static_cast<uint8_t>(Zarnok::ItemType::RangeWeapon);

// Sums and products are made in 64 bits and narrowed here, since a plain cast would not keep an
// oversized value at the limit: 3000000000 becomes 2147483647.
int32_t SaturateToInt32(int64_t value)
{
	return static_cast<int32_t>(
		std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// Records `index` in `seen`; throws when it was there already.
void RequireFirstMention(std::set<int32_t>& seen, int32_t index)
{
	if (!seen.insert(index).second)
	{
		throw platform::runtime::ArgumentOutOfRangeError("Raid item index " + std::to_string(index) +
		                                                 " is named twice");
	}
}

/// The item at `index`. Throws IndexOutOfRangeError outside the table.
const StorageItemData& ItemAt(std::span<const StorageItemData> table, int32_t index)
{
	if (index < 0 || static_cast<std::size_t>(index) >= table.size())
	{
		throw platform::runtime::IndexOutOfRangeError("Raid item index " + std::to_string(index) + " is outside the " +
		                                              std::to_string(table.size()) + " raid items");
	}
	return table[static_cast<std::size_t>(index)];
}

// The span points into the caller's vector, so the optional has to outlive it; a null list becomes
// an empty span, and callers need no separate null case.
std::span<const int32_t> AsSpan(const std::optional<std::vector<int32_t>>& values)
{
	return values ? std::span<const int32_t>(*values) : std::span<const int32_t>();
}

} // namespace

MatchResultsModule::MatchResultsModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, onDroneLoadCapacityChanged(context.ScheduledActionCaller)
	, onDroneBoosts(context.ScheduledActionCaller)
	, onDroneChargesChanged(context.ScheduledActionCaller)
	, onDroneRecharges(context.ScheduledActionCaller)
	, onItemsSold(context.ScheduledActionCaller)
	, onResultRegistred(context.ScheduledActionCaller)
	, onMoneyGained(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void MatchResultsModule::OnDependenciesResolved()
{
	equipment = &RequireModule<EquipmentModule>(SharedLogic());
	currency = &RequireModule<CurrencyModule>(SharedLogic());
	progression = &RequireModule<ProgressionModule>(SharedLogic());
	itemsRouting = &RequireModule<ItemsRoutingModule>(SharedLogic());
	// Registered last: from here on the router can call this storage, and AddItem and
	// ItemCanBeAdded use the currency pointer set above.
	itemsRouting->RegisterStorage(*this);
}

void MatchResultsModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	State.droneCharges = Settings().LooterDroneChargesLimit;
	State.droneLoadCapacity = Settings().LooterDroneLoadCapacityBasic;
}

void MatchResultsModule::RegisterResult(const std::optional<MatchResultData>& resultData)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (!resultData)
	{
		throw RuntimeError("MatchResultsModule: a raid result is required");
	}
	ValidateResult(*resultData);
	// Taken before anything is issued, equipped or marked as lost, while the slots still show what
	// the hero wore into the raid. ValidateResult has already limited the list to the number of
	// slots.
	State.startEquipmentAllocatedIds = ResolveStartEquipment(*resultData);
	// Stored before issuing, since IssueItems reads items, start equipment and the extracted flag
	// from State.
	State.lastResult = *resultData;
	State.droneFlownForLastResult = false;
	onResultRegistred.Schedule(resultData->extracted);
	progression->AddRankPoints(resultData->rankPointsGained);
	if (resultData->extracted)
	{
		IssueItems(AsSpan(resultData->extractedBackpackItemIds), resultData->extractedEquipmentItemIds);
	}
	else
	{
		// These losses are what a later drone flight can undo: ValidateDroneSelection accepts
		// owned start equipment only while it is marked as lost.
		equipment->MarkCurrentEquipmentAsLost();
	}
}

void MatchResultsModule::TryRechargeDrone()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	DroneErrorCode code = DroneErrorCode::NONE;
	if (!RechargingDroneIsValid(code))
	{
		onDroneRecharges.Schedule(code);
		return;
	}
	currency->SpendCurrency(Zarnok::CurrencyType::Hard, GetDroneRechargePrice());
	State.droneCharges += 1;
	onDroneChargesChanged.Schedule(State.droneCharges);
	onDroneRecharges.Schedule(DroneErrorCode::NONE);
}

void MatchResultsModule::TryBoostDrone(const std::optional<std::vector<int32_t>>& items)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	const std::span<const int32_t> selection = AsSpan(items);
	DroneErrorCode code = DroneErrorCode::NONE;
	if (!CanBoostDrone(selection, code))
	{
		onDroneBoosts.Schedule(code);
		return;
	}
	// Paid before the capacity is raised, because the price counts the weight above the current
	// capacity; raised first, the difference would be 0 and the boost free.
	currency->SpendCurrency(Zarnok::CurrencyType::Soft, GetDroneBoostPrice(selection));
	// Load above the maximum is cut, as it is in the price, so a paid boost may still leave the
	// selection too heavy to fly: a load of 12000 against a maximum of 10000 gives 10000.
	const int32_t load = std::min(CalculateDroneLoad(selection), Settings().LooterDroneLoadCapacityMax);
	// A boost never lowers a capacity already paid for.
	State.droneLoadCapacity = std::max(State.droneLoadCapacity, load);
	onDroneLoadCapacityChanged.Schedule(State.droneLoadCapacity);
	onDroneBoosts.Schedule(DroneErrorCode::NONE);
}

void MatchResultsModule::TrySpendDrone(const std::optional<std::vector<int32_t>>& items)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	const std::span<const int32_t> selection = AsSpan(items);
	// A recorded lost raid has to be established first, since ValidateDroneSelection dereferences
	// lastResult.
	if (selection.empty() || !DroneFlightAvailable())
	{
		return;
	}
	ValidateDroneSelection(selection);
	DroneErrorCode code = DroneErrorCode::NONE;
	// A refusal is silent: unlike the recharge and boost commands, this one schedules no error
	// code, and a caller who wants the reason asks CanSpendDrone.
	if (!CanSpendDrone(selection, code))
	{
		return;
	}
	// The whole selection goes in as backpack items, worn pieces included, so the loop that equips
	// new items does not run. The last raid is a death here, which makes IssueItems recover start
	// equipment.
	IssueItems(selection, std::nullopt);
	State.droneCharges -= 1;
	State.droneLoadCapacity = Settings().LooterDroneLoadCapacityBasic;
	State.droneFlownForLastResult = true;
	onDroneChargesChanged.Schedule(State.droneCharges);
}

void MatchResultsModule::SetDroneChargesDEV(int32_t charges)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (charges < 0)
	{
		return;
	}
	State.droneCharges = charges;
	onDroneChargesChanged.Schedule(charges);
}

void MatchResultsModule::SetDroneBoostDEV(int32_t loadCapacity)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (loadCapacity < 0)
	{
		return;
	}
	State.droneLoadCapacity = loadCapacity;
	onDroneLoadCapacityChanged.Schedule(loadCapacity);
}

std::span<const StorageItemData> MatchResultsModule::ItemsInMatch() const
{
	if (!State.lastResult || !State.lastResult->itemsInMatch)
	{
		return {};
	}
	// A view into the state: it is invalid once the next result replaces lastResult.
	return *State.lastResult->itemsInMatch;
}

int32_t MatchResultsModule::DroneChargesLimit() const
{
	return Settings().LooterDroneChargesLimit;
}

int32_t MatchResultsModule::GetDroneRechargePrice() const
{
	return Settings().LooterDroneRechargePrice;
}

int32_t MatchResultsModule::GetDroneRoomCapacity() const
{
	return Settings().LooterDroneRoomCapacity;
}

int32_t MatchResultsModule::CalculateDroneLoad(std::span<const int32_t> items) const
{
	int64_t load = 0;
	for (const int32_t index : items)
	{
		load += RequireItemDef(RaidItem(index).id).Weight;
	}
	return SaturateToInt32(load);
}

int32_t MatchResultsModule::GetDroneBoostPrice(std::span<const int32_t> items) const
{
	const int32_t load = std::min(CalculateDroneLoad(items), Settings().LooterDroneLoadCapacityMax);
	// Weight within the present capacity is free, so a lighter selection costs 0. With capacity
	// 3000 and load 4500 the extra is 1500, or 1.5 units of 1000; at 3 per unit that is 4.5,
	// rounded to the even 4.
	const int32_t extra =
		SharedLogicBase::TavrikMathf::Clamp(SaturateToInt32(int64_t{load} - State.droneLoadCapacity), 0, load);
	const float units = static_cast<float>(extra) / static_cast<float>(Zarnok::CommonSettings::LooterDroneBoostUnit);
	return SharedLogicBase::TavrikMathf::RoundToInt(units *
	                                                static_cast<float>(Settings().LooterDroneBoostPricePerUnit));
}

bool MatchResultsModule::RechargingDroneIsValid(DroneErrorCode& errorCode) const
{
	if (State.droneCharges >= DroneChargesLimit())
	{
		errorCode = DroneErrorCode::IsMaxCharge;
	}
	else if (!currency->CheckCanSpend(Zarnok::CurrencyType::Hard, GetDroneRechargePrice()))
	{
		errorCode = DroneErrorCode::NotEnoughHardMoney;
	}
	else
	{
		errorCode = DroneErrorCode::NONE;
	}
	return errorCode == DroneErrorCode::NONE;
}

bool MatchResultsModule::CanBoostDrone(std::span<const int32_t> items, DroneErrorCode& errorCode) const
{
	if (State.droneLoadCapacity >= Settings().LooterDroneLoadCapacityMax)
	{
		errorCode = DroneErrorCode::IsMaxBoost;
	}
	else if (!currency->CheckCanSpend(Zarnok::CurrencyType::Soft, GetDroneBoostPrice(items)))
	{
		errorCode = DroneErrorCode::NotEnoughSoftMoney;
	}
	else
	{
		errorCode = DroneErrorCode::NONE;
	}
	return errorCode == DroneErrorCode::NONE;
}

bool MatchResultsModule::CanSpendDrone(std::span<const int32_t> items, DroneErrorCode& errorCode) const
{
	// The first failing test names the reason: charges, then room, then load. A negative room
	// setting is raised to 0 before the cast, since it would otherwise turn into a huge unsigned
	// number and let the selection through.
	if (State.droneCharges < 1)
	{
		errorCode = DroneErrorCode::OutOfCharge;
	}
	else if (items.size() > static_cast<std::size_t>(std::max(GetDroneRoomCapacity(), 0)))
	{
		errorCode = DroneErrorCode::NoFreeRoom;
	}
	else if (CalculateDroneLoad(items) > State.droneLoadCapacity)
	{
		errorCode = DroneErrorCode::NoFreeLoad;
	}
	else
	{
		errorCode = DroneErrorCode::NONE;
	}
	return errorCode == DroneErrorCode::NONE;
}

bool MatchResultsModule::DroneFlightAvailable() const
{
	return State.lastResult && !State.lastResult->extracted && !State.droneFlownForLastResult;
}

int32_t MatchResultsModule::GetItemCount(Zarnok::ItemType type, const std::string&) const
{
	return type == Zarnok::ItemType::LooterDrone ? State.droneCharges : 0;
}

void MatchResultsModule::AddItem(Zarnok::ItemType type, const ItemData& inventoryItemData)
{
	if (type == Zarnok::ItemType::SellableLoot)
	{
		// Widened before the multiplication, so that a large price times a large count cannot
		// overflow. When the call comes through the router, ItemCanBeAdded has already refused
		// amounts that would be cut here.
		const int64_t price = int64_t{RequireItemDef(inventoryItemData.ItemId).SellPrice} * inventoryItemData.Count;
		currency->AddCurrency(Zarnok::CurrencyType::Soft, SaturateToInt32(price));
	}
	else if (type == Zarnok::ItemType::LooterDrone)
	{
		State.droneCharges += inventoryItemData.Count;
	}
}

bool MatchResultsModule::RemoveItem(Zarnok::ItemType type, const ItemData& inventoryItemData,
                                    const std::optional<std::string>&)
{
	// A negative count is refused because subtracting it would add charges. A count of 0 succeeds
	// and changes nothing.
	if (type != Zarnok::ItemType::LooterDrone || inventoryItemData.Count < 0 ||
	    State.droneCharges < inventoryItemData.Count)
	{
		return false;
	}
	State.droneCharges -= inventoryItemData.Count;
	return true;
}

bool MatchResultsModule::ItemCanBeAdded(Zarnok::ItemType type, const ItemData& inventoryItemData) const
{
	if (type == Zarnok::ItemType::LooterDrone)
	{
		return int64_t{State.droneCharges} + inventoryItemData.Count <= DroneChargesLimit();
	}
	if (type == Zarnok::ItemType::SellableLoot)
	{
		const int64_t price = int64_t{RequireItemDef(inventoryItemData.ItemId).SellPrice} * inventoryItemData.Count;
		const ItemData soft{currency->GetItemIdByCurrencyType(Zarnok::CurrencyType::Soft), SaturateToInt32(price)};
		// Equality fails exactly when the price was cut to the int32_t range: 1000 pieces at
		// 3000000 make 3000000000, cut to 2147483647, so the add is refused rather than underpaid.
		// Otherwise the currency module decides.
		return price == soft.Count && currency->ItemCanBeAdded(Zarnok::ItemType::Currency, soft);
	}
	return false;
}

void MatchResultsModule::ValidateResult(const MatchResultData& result) const
{
	// The table comes from the new result, because State still holds the previous raid at this
	// point.
	const std::span<const StorageItemData> table = result.itemsInMatch
	                                                   ? std::span<const StorageItemData>(*result.itemsInMatch)
	                                                   : std::span<const StorageItemData>();
	// Shared by the backpack and the worn list, so one raid item cannot be issued from both.
	std::set<int32_t> carried;
	for (const int32_t index : AsSpan(result.extractedBackpackItemIds))
	{
		ValidateItemIndex(table, index);
		RequireFirstMention(carried, index);
	}
	for (const int32_t index : AsSpan(result.extractedEquipmentItemIds))
	{
		if (index == -1)
		{
			continue;
		}
		ValidateItemIndex(table, index);
		RequireFirstMention(carried, index);
		// Throws for an item that no slot can hold.
		EquipmentExtensions::ToSlotType(RequireItemDef(ItemAt(table, index).id).ItemType);
	}
	const std::span<const int32_t> start = AsSpan(result.startEquipmentItemIds);
	// The position in the start list is the slot number, so this bound keeps the SlotsTypes
	// lookups here and in ResolveStartEquipment in range.
	if (start.size() > EquipmentModule::SlotsTypes().size())
	{
		throw platform::runtime::ArgumentOutOfRangeError("More start equipment slots than equipment slots");
	}
	std::set<int32_t> started;
	for (std::size_t slotIndex = 0; slotIndex < start.size(); ++slotIndex)
	{
		const int32_t index = start[slotIndex];
		if (index == -1)
		{
			continue;
		}
		ValidateItemIndex(table, index);
		RequireFirstMention(started, index);
		const SlotType slot = EquipmentModule::SlotsTypes()[slotIndex];
		const std::optional<std::string> equipped = equipment->GetEquippedEquipmentId(slot);
		if (!equipped && slot == SlotType::MeleeWeapon && IsDefaultMeleeWeapon(ItemAt(table, index).id))
		{
			// The raid lends the hero its default melee weapon when the profile has none.
			continue;
		}
		// The profile decides what was worn: a result that names another definition than the slot
		// holds now is rejected, because later steps treat start items as the player's own and do
		// not issue them.
		if (!equipped || equipment->GetDefId(equipped) != ItemAt(table, index).id)
		{
			throw RuntimeError("Start equipment item " + std::to_string(index) + " is not the item equipped in slot " +
			                   platform::runtime::EnumToString(slot));
		}
	}
}

void MatchResultsModule::ValidateDroneSelection(std::span<const int32_t> items) const
{
	const MatchResultData& result = *State.lastResult;
	const std::span<const int32_t> backpack = AsSpan(result.extractedBackpackItemIds);
	const std::span<const int32_t> worn = AsSpan(result.extractedEquipmentItemIds);
	std::set<int32_t> selected;
	for (const int32_t index : items)
	{
		const bool carried = index != -1 && (std::find(backpack.begin(), backpack.end(), index) != backpack.end() ||
		                                     std::find(worn.begin(), worn.end(), index) != worn.end());
		if (!carried)
		{
			throw platform::runtime::ArgumentOutOfRangeError("Raid item index " + std::to_string(index) +
			                                                 " was not carried by the player");
		}
		RequireFirstMention(selected, index);
		ValidateItemIndex(ItemsInMatch(), index);
		// Start equipment that is no longer lost is refused, so it is not recovered twice. A lent
		// default weapon has no allocated id and passes.
		const std::optional<std::string> startId = StartEquipmentAllocatedId(index);
		if (startId && !equipment->IsEquipmentLost(startId))
		{
			throw RuntimeError("Start equipment " + *startId + " is not lost");
		}
	}
}

void MatchResultsModule::ValidateItemIndex(std::span<const StorageItemData> table, int32_t index) const
{
	const StorageItemData& item = ItemAt(table, index);
	RequireItemDef(item.id);
	// Modules are checked under the same condition that IssueItem uses, so its lookups in the
	// module table stay in range; the two have to change together.
	if (item.type != RangeWeaponTypeByte || !item.weaponModules)
	{
		return;
	}
	for (const RangeWeaponModuleData& module : *item.weaponModules)
	{
		if (module.defIndex < 0 || static_cast<std::size_t>(module.defIndex) >= defs.WeaponModuleDefs.size())
		{
			throw platform::runtime::KeyNotFoundError("Weapon module index " + std::to_string(module.defIndex) +
			                                          " of raid item " + std::to_string(index) + " has no definition");
		}
		RequireItemDef(defs.WeaponModuleDefs[static_cast<std::size_t>(module.defIndex)].Id);
	}
}

std::vector<std::optional<std::string>> MatchResultsModule::ResolveStartEquipment(const MatchResultData& result) const
{
	std::vector<std::optional<std::string>> allocatedIds;
	const std::span<const int32_t> start = AsSpan(result.startEquipmentItemIds);
	// One entry per listed slot, keeping positions equal to those in startEquipmentItemIds,
	// because StartEquipmentAllocatedId pairs the two lists by position. A lent weapon and a -1
	// both leave nullopt.
	for (std::size_t slotIndex = 0; slotIndex < start.size(); ++slotIndex)
	{
		allocatedIds.push_back(start[slotIndex] == -1
		                           ? std::nullopt
		                           : equipment->GetEquippedEquipmentId(EquipmentModule::SlotsTypes()[slotIndex]));
	}
	return allocatedIds;
}

void MatchResultsModule::IssueItems(std::span<const int32_t> backpackItemIndexes,
                                    const std::optional<std::vector<int32_t>>& equipmentItemIndexes)
{
	int64_t soldSum = 0;
	for (const int32_t index : backpackItemIndexes)
	{
		const StorageItemData& item = RaidItem(index);
		const Zarnok::ItemDef& def = RequireItemDef(item.id);
		if (def.ItemType == Zarnok::ItemType::SellableLoot)
		{
			// Sold straight through the currency module, not the router, and summed so that one
			// pair of events reports the whole sale: loot worth 30 and 50 gives a single 80.
			soldSum += def.SellPrice;
			currency->AddCurrency(Zarnok::CurrencyType::Soft, def.SellPrice);
		}
		else if (IsStartEquipment(index))
		{
			// The player still owns it after an extraction; after a death the drone brings the lost item back. A
			// default weapon the raid lent to an empty slot was never owned: nothing comes back.
			const std::optional<std::string> allocatedId = StartEquipmentAllocatedId(index);
			if (!State.lastResult->extracted && allocatedId)
			{
				equipment->MarkEquipmentAsRecovered(allocatedId);
			}
		}
		else
		{
			IssueItem(item);
		}
	}
	for (const int32_t index : AsSpan(equipmentItemIndexes))
	{
		// Start equipment worn at the end is already owned or was merely lent, so issuing it would
		// create an extra copy.
		if (index == -1 || IsStartEquipment(index))
		{
			continue;
		}
		const StorageItemData& item = RaidItem(index);
		IssueItem(item);
		const SlotType slot = EquipmentExtensions::ToSlotType(RequireItemDef(item.id).ItemType);
		// The last entry of the slot's list is taken as the item just issued, so nothing may add
		// to that list between IssueItem and this read.
		const EquipmentState* issued = equipment->GetEquipmentList_UNSAFE(slot).back().Get();
		equipment->EquipItemInSlot(issued->AllocatedId, slot);
	}
	// The money has already been added item by item; these events just announce the total, and a
	// sale worth 0 is not announced.
	if (soldSum > 0)
	{
		onItemsSold.Schedule(SaturateToInt32(soldSum));
		onMoneyGained.Schedule(Zarnok::CurrencyType::Soft, SaturateToInt32(soldSum));
	}
}

void MatchResultsModule::IssueItem(const StorageItemData& item)
{
	// The router's answer is dropped, so an item its storage refuses is not issued and the rest
	// goes on.
	itemsRouting->AddItem(ItemData{item.id, 1});
	if (item.type != RangeWeaponTypeByte || !item.weaponModules)
	{
		return;
	}
	for (const RangeWeaponModuleData& module : *item.weaponModules)
	{
		itemsRouting->AddItem(ItemData{defs.WeaponModuleDefs.at(static_cast<std::size_t>(module.defIndex)).Id, 1});
	}
}

std::optional<std::string> MatchResultsModule::StartEquipmentAllocatedId(int32_t itemIndex) const
{
	// -1 has to be turned away here, since the start list uses it for empty slots and the search
	// would match one.
	if (!State.lastResult || !State.startEquipmentAllocatedIds || itemIndex == -1)
	{
		return std::nullopt;
	}
	const std::span<const int32_t> start = AsSpan(State.lastResult->startEquipmentItemIds);
	const std::vector<std::optional<std::string>>& allocatedIds = *State.startEquipmentAllocatedIds;
	for (std::size_t slotIndex = 0; slotIndex < start.size() && slotIndex < allocatedIds.size(); ++slotIndex)
	{
		if (start[slotIndex] == itemIndex)
		{
			return allocatedIds[slotIndex];
		}
	}
	return std::nullopt;
}

// Answers from the raid's list alone, so it is true for a lent default weapon, for which
// StartEquipmentAllocatedId gives nullopt. IssueItems needs both answers to skip such a weapon.
bool MatchResultsModule::IsStartEquipment(int32_t itemIndex) const
{
	if (!State.lastResult || itemIndex == -1)
	{
		return false;
	}
	const std::span<const int32_t> start = AsSpan(State.lastResult->startEquipmentItemIds);
	return std::find(start.begin(), start.end(), itemIndex) != start.end();
}

bool MatchResultsModule::IsDefaultMeleeWeapon(const std::optional<std::string>& itemId) const
{
	return itemId &&
	       std::any_of(defs.UnitWeaponDefaultDefs.begin(), defs.UnitWeaponDefaultDefs.end(),
	                   [&itemId](const Zarnok::UnitWeaponDefaultDef& row) { return row.MeleeWeaponId == *itemId; });
}

const StorageItemData& MatchResultsModule::RaidItem(int32_t itemIndex) const
{
	return ItemAt(ItemsInMatch(), itemIndex);
}

const Zarnok::ItemDef& MatchResultsModule::RequireItemDef(const std::optional<std::string>& itemId) const
{
	const Zarnok::ItemDef* const* found = itemId ? defs.ItemDefDict.Find(*itemId) : nullptr;
	if (found == nullptr)
	{
		throw platform::runtime::KeyNotFoundError("ItemDef with id " + itemId.value_or("") + " doesnt exist!");
	}
	return **found;
}

const Zarnok::CommonSettings& MatchResultsModule::Settings() const
{
	return defs.CommonSettings;
}

} // namespace TavrikLib::SharedLogic::Modules
