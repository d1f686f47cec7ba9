/*
 * Gives each command's arguments a plain struct, paired with a ZARNOK_WIRE_RECORD line that binds
 * every member to its position in the wire array. The structs hold data and no checks, so judging
 * the values is left to the module method, as CraftModule::CraftItem does with an absent id.
 * Several records share one layout, so the bytes alone do not tell which command they belong to;
 * the record type must be known before decoding. CommandResult is chosen by record type at compile
 * time and gives the type of the command's return value.
 */
#pragma once

#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/EquipmentRecords.h"
#include "shared_logic/modules/ItemData.h"
#include "shared_logic/modules/records/MatchResultRecords.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The command records: one per shared-logic command, named <Module>_<Command> after the module class and the
/// method the command runs. Each is an array [nil, members...] on the wire, the first member with key 1; a record
/// without members is an empty array. Strings and arrays are absent (nil) until set; the members are the module
/// method's parameters, in order. The dispatch list of these records is CommandList.h.
namespace S
{

/// The result a command hands back to its caller: void for every command but ZarnokPremiumShopModule_Buy.
template <class Record>
struct CommandResult
{
	using Type = void;
};

struct MatchResultsModule_RegisterResult
{
	// Absent until set, so an untouched record is written as 92 c0 c0: two elements, the unused
	// slot 0 and a nil for this member.
	std::optional<TavrikLib::SharedLogic::Modules::MatchResultData> resultData;
};
// Keys are array positions, not labels: renumbering one moves its member, and bytes written under
// the old numbering would then be read into the wrong place. Key 0 stays unassigned, which is what
// produces the leading nil.
ZARNOK_WIRE_RECORD(MatchResultsModule_RegisterResult, ZARNOK_WIRE_KEY(1, resultData));

struct MatchResultsModule_TryRechargeDrone
{
};
// With no keys there is no slot 0 either, so the record is the single byte 90 and not 91 c0.
ZARNOK_WIRE_RECORD(MatchResultsModule_TryRechargeDrone);

struct MatchResultsModule_TryBoostDrone
{
	// Absent and empty are different values: an unset list is written as 92 c0 c0, an empty one as
	// 92 c0 90, and {1, 2} as 92 c0 92 01 02.
	std::optional<std::vector<int32_t>> items;
};
ZARNOK_WIRE_RECORD(MatchResultsModule_TryBoostDrone, ZARNOK_WIRE_KEY(1, items));

struct MatchResultsModule_TrySpendDrone
{
	// Same layout as MatchResultsModule_TryBoostDrone; a change to one record's keys does not
	// carry over to the other.
	std::optional<std::vector<int32_t>> items;
};
ZARNOK_WIRE_RECORD(MatchResultsModule_TrySpendDrone, ZARNOK_WIRE_KEY(1, items));

struct MatchResultsModule_SetDroneChargesDEV
{
	// A plain integer has no absent state, so a caller that forgets to set it sends 0: 92 c0 00. A
	// value of 5 gives 92 c0 05.
	int32_t charges = 0;
};
ZARNOK_WIRE_RECORD(MatchResultsModule_SetDroneChargesDEV, ZARNOK_WIRE_KEY(1, charges));

struct MatchResultsModule_SetDroneBoostDEV
{
	int32_t loadCapacity = 0;
};
ZARNOK_WIRE_RECORD(MatchResultsModule_SetDroneBoostDEV, ZARNOK_WIRE_KEY(1, loadCapacity));

struct BestiaryModule_SetItemSeen
{
	// An unset id is sent as nil, which the receiving method can tell apart from a string of
	// length zero.
	std::optional<std::string> monsterId;
};
ZARNOK_WIRE_RECORD(BestiaryModule_SetItemSeen, ZARNOK_WIRE_KEY(1, monsterId));

// Carries no time: CommonModule::RememberAppLaunch takes it from the command's own timestamp, so
// the caller cannot supply a different one.
struct CommonModule_RememberAppLaunch
{
};
ZARNOK_WIRE_RECORD(CommonModule_RememberAppLaunch);

// Runs CommonModule::RememberRaidStart, which adds one to RaidsStartedCount; the matching finish
// is a separate command, and nothing in either record links the two.
struct CommonModule_RememberRaidStart
{
};
ZARNOK_WIRE_RECORD(CommonModule_RememberRaidStart);

struct CommonModule_RememberRaidFinish
{
	// True is written as 92 c0 c3 and adds to RaidsWonCount. The default, 92 c0 c2, adds to
	// RaidsLostCount, so a record left unset reports a loss.
	bool win = false;
};
ZARNOK_WIRE_RECORD(CommonModule_RememberRaidFinish, ZARNOK_WIRE_KEY(1, win));

struct CraftModule_CraftItem
{
	// An absent id is accepted on the wire and makes CraftModule::CraftItem return without
	// changing anything.
	std::optional<std::string> itemId;
};
ZARNOK_WIRE_RECORD(CraftModule_CraftItem, ZARNOK_WIRE_KEY(1, itemId));

struct DailyQuestsModule_RollState
{
	// 64 bits wide, like the other times in these records; narrowing it to int32_t would cut off
	// large values.
	int64_t timestamp = 0;
};
ZARNOK_WIRE_RECORD(DailyQuestsModule_RollState, ZARNOK_WIRE_KEY(1, timestamp));

struct DailyQuestsModule_RememberQuestsInspected
{
};
ZARNOK_WIRE_RECORD(DailyQuestsModule_RememberQuestsInspected);

struct DailyQuestsModule_TryScoreQuest
{
	std::optional<std::string> id;
	int32_t amount = 0;
};
// The id takes key 1 and the amount key 2, so id "a" with amount 3 is 93 c0 a1 61 03.
ZARNOK_WIRE_RECORD(DailyQuestsModule_TryScoreQuest, ZARNOK_WIRE_KEY(1, id), ZARNOK_WIRE_KEY(2, amount));

struct DailyQuestsModule_TryClaimReward
{
	std::optional<std::string> id;
};
ZARNOK_WIRE_RECORD(DailyQuestsModule_TryClaimReward, ZARNOK_WIRE_KEY(1, id));

struct DailyRewardsModule_TryUnlockTodaysReward
{
};
ZARNOK_WIRE_RECORD(DailyRewardsModule_TryUnlockTodaysReward);

struct DailyRewardsModule_TryClaimReward
{
	// The default 0 is an ordinary index value, so a record left unset cannot be told from one
	// that asks for index 0.
	int32_t dayIndex = 0;
};
ZARNOK_WIRE_RECORD(DailyRewardsModule_TryClaimReward, ZARNOK_WIRE_KEY(1, dayIndex));

struct DisassemblingModule_DisassembleItem
{
	std::optional<std::string> allocatedItemId;
	std::optional<std::string> itemDefId;
	// Written even when false, because positions are fixed: both ids absent and this flag true
	// gives 94 c0 c0 c0 c3.
	bool maxAmount = false;
};
ZARNOK_WIRE_RECORD(DisassemblingModule_DisassembleItem, ZARNOK_WIRE_KEY(1, allocatedItemId),
                   ZARNOK_WIRE_KEY(2, itemDefId), ZARNOK_WIRE_KEY(3, maxAmount));

// The CommandResult specialization below needs this type declared first, and must itself come
// before anything uses CommandResult with this record. An earlier use would instantiate the void
// primary template, and specializing after that is ill-formed.
struct ZarnokPremiumShopModule_Buy
{
	std::optional<std::string> defId;
};
ZARNOK_WIRE_RECORD(ZarnokPremiumShopModule_Buy, ZARNOK_WIRE_KEY(1, defId));
/// True when the price was paid and the item granted.
template <>
struct CommandResult<ZarnokPremiumShopModule_Buy>
{
	using Type = bool;
};

struct EquipmentModule_EquipItemInSlot
{
	std::optional<std::string> allocatedId;
	// The empty braces value-initialize the enum to the enumerator value 0; without them a fresh
	// record would hold an indeterminate slot.
	TavrikLib::SharedLogic::Modules::SlotType slotType{};
};
ZARNOK_WIRE_RECORD(EquipmentModule_EquipItemInSlot, ZARNOK_WIRE_KEY(1, allocatedId), ZARNOK_WIRE_KEY(2, slotType));

struct EquipmentModule_UnequipSlot
{
	TavrikLib::SharedLogic::Modules::SlotType slotType{};
};
ZARNOK_WIRE_RECORD(EquipmentModule_UnequipSlot, ZARNOK_WIRE_KEY(1, slotType));

// Names both the module and the weapon, plus an index. The two ids are of the same type, so
// swapping them compiles without complaint; module "m", weapon "w" and index 1 are 94 c0 a1 6d a1
// 77 01.
struct EquipmentModule_EquipRangeWeaponModule
{
	std::optional<std::string> moduleAllocatedId;
	std::optional<std::string> weaponAllocatedId;
	int32_t slotIndex = 0;
};
ZARNOK_WIRE_RECORD(EquipmentModule_EquipRangeWeaponModule, ZARNOK_WIRE_KEY(1, moduleAllocatedId),
                   ZARNOK_WIRE_KEY(2, weaponAllocatedId), ZARNOK_WIRE_KEY(3, slotIndex));

// Member for member the layout of EquipmentModule_EquipRangeWeaponModule, so the same bytes decode
// as either record and the command's identity decides which one runs.
struct EquipmentModule_UnequipRangeWeaponModule
{
	std::optional<std::string> moduleAllocatedId;
	std::optional<std::string> weaponAllocatedId;
	int32_t slotIndex = 0;
};
ZARNOK_WIRE_RECORD(EquipmentModule_UnequipRangeWeaponModule, ZARNOK_WIRE_KEY(1, moduleAllocatedId),
                   ZARNOK_WIRE_KEY(2, weaponAllocatedId), ZARNOK_WIRE_KEY(3, slotIndex));

// Unlike EquipmentModule_EquipRangeWeaponModule it carries no slot index, so its array has three
// elements where that one has four.
struct EquipmentModule_InsertModuleInWeapon
{
	std::optional<std::string> moduleAllocatedId;
	std::optional<std::string> weaponAllocatedId;
};
ZARNOK_WIRE_RECORD(EquipmentModule_InsertModuleInWeapon, ZARNOK_WIRE_KEY(1, moduleAllocatedId),
                   ZARNOK_WIRE_KEY(2, weaponAllocatedId));

// Takes the module's id alone; the weapon it sits in is not part of the record.
struct EquipmentModule_TakeOutModuleFromWeapon
{
	std::optional<std::string> moduleAllocatedId;
};
ZARNOK_WIRE_RECORD(EquipmentModule_TakeOutModuleFromWeapon, ZARNOK_WIRE_KEY(1, moduleAllocatedId));

struct EquipmentModule_SetItemSeen
{
	std::optional<std::string> allocatedId;
};
ZARNOK_WIRE_RECORD(EquipmentModule_SetItemSeen, ZARNOK_WIRE_KEY(1, allocatedId));

struct EquipmentModule_SellItem
{
	std::optional<std::string> allocatedId;
};
ZARNOK_WIRE_RECORD(EquipmentModule_SellItem, ZARNOK_WIRE_KEY(1, allocatedId));

struct GameStatisticModule_AddStartedGames
{
};
ZARNOK_WIRE_RECORD(GameStatisticModule_AddStartedGames);

struct GameStatisticModule_AddTotalPurchases
{
};
ZARNOK_WIRE_RECORD(GameStatisticModule_AddTotalPurchases);

struct GameStatisticModule_AddNewSession
{
};
ZARNOK_WIRE_RECORD(GameStatisticModule_AddNewSession);

struct GameStatisticModule_AddPlayedTime
{
	// Signed and variable in length on the wire: 5 takes one byte, 05, while 300 takes three, cd
	// 01 2c.
	int32_t amount = 0;
};
ZARNOK_WIRE_RECORD(GameStatisticModule_AddPlayedTime, ZARNOK_WIRE_KEY(1, amount));

struct GameStatisticModule_DebugAddMatches
{
	int32_t amount = 0;
};
ZARNOK_WIRE_RECORD(GameStatisticModule_DebugAddMatches, ZARNOK_WIRE_KEY(1, amount));

struct GameStatisticModule_AddExtraction
{
};
ZARNOK_WIRE_RECORD(GameStatisticModule_AddExtraction);

struct GameStatisticModule_SetAppRated
{
	int32_t rating = 0;
};
ZARNOK_WIRE_RECORD(GameStatisticModule_SetAppRated, ZARNOK_WIRE_KEY(1, rating));

struct GameStatisticModule_RefuseRateApp
{
};
ZARNOK_WIRE_RECORD(GameStatisticModule_RefuseRateApp);

struct ItemsRoutingModule_DebugAddItem
{
	std::optional<std::string> defId;
};
ZARNOK_WIRE_RECORD(ItemsRoutingModule_DebugAddItem, ZARNOK_WIRE_KEY(1, defId));

struct ItemsRoutingModule_DebugRemoveItem
{
	std::optional<std::string> defId;
};
ZARNOK_WIRE_RECORD(ItemsRoutingModule_DebugRemoveItem, ZARNOK_WIRE_KEY(1, defId));

struct ItemsRoutingModule_TryAddItem
{
	// Held by value, so a new record already contains a default ItemData, whereas the list in
	// ItemsRoutingModule_TryAddItems can be absent as a whole.
	TavrikLib::SharedLogic::Modules::ItemData itemData;
};
ZARNOK_WIRE_RECORD(ItemsRoutingModule_TryAddItem, ZARNOK_WIRE_KEY(1, itemData));

struct ItemsRoutingModule_TryAddItems
{
	// The outer optional covers the list and not its elements: each entry is a full ItemData, and
	// a list that is present may still be empty.
	std::optional<std::vector<TavrikLib::SharedLogic::Modules::ItemData>> itemsData;
};
ZARNOK_WIRE_RECORD(ItemsRoutingModule_TryAddItems, ZARNOK_WIRE_KEY(1, itemsData));

struct CurrencyModule_AddCurrency
{
	Zarnok::CurrencyType currencyType{};
	int32_t count = 0;
};
ZARNOK_WIRE_RECORD(CurrencyModule_AddCurrency, ZARNOK_WIRE_KEY(1, currencyType), ZARNOK_WIRE_KEY(2, count));

// Same layout as CurrencyModule_AddCurrency: the direction lies in the command and not in the sign
// of count. CraftModule calls SpendCurrency on the module directly, without building this record.
struct CurrencyModule_SpendCurrency
{
	Zarnok::CurrencyType currencyType{};
	int32_t count = 0;
};
ZARNOK_WIRE_RECORD(CurrencyModule_SpendCurrency, ZARNOK_WIRE_KEY(1, currencyType), ZARNOK_WIRE_KEY(2, count));

struct MercsModule_AcknowledgeMercenaryDead
{
};
ZARNOK_WIRE_RECORD(MercsModule_AcknowledgeMercenaryDead);

struct MercsModule_TryBuyOffer
{
	int32_t guid = 0;
};
ZARNOK_WIRE_RECORD(MercsModule_TryBuyOffer, ZARNOK_WIRE_KEY(1, guid));

struct MercsModule_RollAndAddMercOffer
{
	Zarnok::MercOfferType type{};
	// The caller supplies the time as an argument here, in contrast to
	// CommonModule_RememberAppLaunch.
	int64_t timestamp = 0;
};
ZARNOK_WIRE_RECORD(MercsModule_RollAndAddMercOffer, ZARNOK_WIRE_KEY(1, type), ZARNOK_WIRE_KEY(2, timestamp));

struct MercsModule_DebugSetMercenaryDead
{
};
ZARNOK_WIRE_RECORD(MercsModule_DebugSetMercenaryDead);

struct MetaModule_DecreaseDisassembleAttempts
{
};
ZARNOK_WIRE_RECORD(MetaModule_DecreaseDisassembleAttempts);

struct MetaModule_IncreaseDisassembleAttempts
{
};
ZARNOK_WIRE_RECORD(MetaModule_IncreaseDisassembleAttempts);

struct MetaModule_DebugDecreaseDisassembleAttempts
{
};
ZARNOK_WIRE_RECORD(MetaModule_DebugDecreaseDisassembleAttempts);

struct MetaModule_DebugIncreaseDisassembleAttempts
{
};
ZARNOK_WIRE_RECORD(MetaModule_DebugIncreaseDisassembleAttempts);

struct MetaModule_DebugWipeDisassembleAttempts
{
};
ZARNOK_WIRE_RECORD(MetaModule_DebugWipeDisassembleAttempts);

struct PremiumShopModule_ClaimItem
{
	std::optional<std::string> skuId;
};
ZARNOK_WIRE_RECORD(PremiumShopModule_ClaimItem, ZARNOK_WIRE_KEY(1, skuId));

struct ProgressionModule_AddRankPoints_DEV
{
	int32_t amount = 0;
};
ZARNOK_WIRE_RECORD(ProgressionModule_AddRankPoints_DEV, ZARNOK_WIRE_KEY(1, amount));

struct ProgressionModule_TryClaimRewards
{
	std::optional<std::string> rankId;
};
ZARNOK_WIRE_RECORD(ProgressionModule_TryClaimRewards, ZARNOK_WIRE_KEY(1, rankId));

struct ProgressionModule_RememberMapSelection
{
	std::optional<std::string> mapId;
};
ZARNOK_WIRE_RECORD(ProgressionModule_RememberMapSelection, ZARNOK_WIRE_KEY(1, mapId));

// The time comes first and the map id second, so the time keeps key 1 in all three RadiationModule
// records.
struct RadiationModule_EnterRadiationZone
{
	int64_t timeStamp = 0;
	std::optional<std::string> mapId;
};
ZARNOK_WIRE_RECORD(RadiationModule_EnterRadiationZone, ZARNOK_WIRE_KEY(1, timeStamp), ZARNOK_WIRE_KEY(2, mapId));

struct RadiationModule_GetOutRadiationZone
{
	int64_t timeStamp = 0;
};
ZARNOK_WIRE_RECORD(RadiationModule_GetOutRadiationZone, ZARNOK_WIRE_KEY(1, timeStamp));

struct RadiationModule_RadiationCheck
{
	int64_t timeStamp = 0;
};
ZARNOK_WIRE_RECORD(RadiationModule_RadiationCheck, ZARNOK_WIRE_KEY(1, timeStamp));

// Its CommandResult is the void default, so a caller gets no value back from running this command.
struct RandomModule_Random
{
};
ZARNOK_WIRE_RECORD(RandomModule_Random);

struct SettingsModule_SetFillRoomWithBots
{
	bool value = false;
};
ZARNOK_WIRE_RECORD(SettingsModule_SetFillRoomWithBots, ZARNOK_WIRE_KEY(1, value));

struct ShopModule_PurchaseShopProduct
{
	std::optional<std::string> shopProductId;
};
ZARNOK_WIRE_RECORD(ShopModule_PurchaseShopProduct, ZARNOK_WIRE_KEY(1, shopProductId));

struct ShopModule_SellShopProduct
{
	std::optional<std::string> shopProductId;
};
ZARNOK_WIRE_RECORD(ShopModule_SellShopProduct, ZARNOK_WIRE_KEY(1, shopProductId));

struct SuppliesModule_UseSupply
{
	// Nil until set; the record passes the absence on and does not replace it with a default id.
	std::optional<std::string> supplyId;
};
ZARNOK_WIRE_RECORD(SuppliesModule_UseSupply, ZARNOK_WIRE_KEY(1, supplyId));

struct UserIdentityModule_SetNickname
{
	std::optional<std::string> nickName;
};
ZARNOK_WIRE_RECORD(UserIdentityModule_SetNickname, ZARNOK_WIRE_KEY(1, nickName));

// The four SetTutorialPassed records are all the same empty array; the tutorial step is expressed
// by the record type alone.
struct UserIdentityModule_SetTutorialPassed_Gameplay
{
};
ZARNOK_WIRE_RECORD(UserIdentityModule_SetTutorialPassed_Gameplay);

struct UserIdentityModule_SetTutorialPassed_Equipment
{
};
ZARNOK_WIRE_RECORD(UserIdentityModule_SetTutorialPassed_Equipment);

struct UserIdentityModule_SetTutorialPassed_Raid
{
};
ZARNOK_WIRE_RECORD(UserIdentityModule_SetTutorialPassed_Raid);

struct UserIdentityModule_SetTutorialPassed_DroneBasics
{
};
ZARNOK_WIRE_RECORD(UserIdentityModule_SetTutorialPassed_DroneBasics);
} // namespace S
