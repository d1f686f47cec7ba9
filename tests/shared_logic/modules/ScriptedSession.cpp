/*
 * Plays a scripted game session through the static command facade. BuildSteps makes a table of
 * steps, and RunSession walks it once per day, running each step's setup and then its command.
 * Facade calls go to the executor that ScriptedCore installs, which stamps, records and processes
 * them on the core, so setup commands are part of the recording too. Helpers read the core's state
 * between commands to pick ids, slots, quests and ranks. A ScriptedCore must therefore be alive
 * before a step runs.
 */
#include "tests/shared_logic/modules/ScriptedSession.h"

#include "shared_logic/engine/definitions/DefinitionsUtils.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <string>

namespace SessionScript
{

namespace
{

namespace C = SharedLogicCommand;
using Zarnok::ItemType;
using Indexes = std::vector<int32_t>;

// Goes through the facade like a scripted command, so each call is recorded, uses a serial number
// and moves the clock on by one second.
void Give(const char* itemId, int32_t count)
{
	C::ItemsRoutingModule::TryAddItem(M::ItemData{itemId, count});
}

/// One module of each kind a pistol slot can have.
constexpr std::array<const char*, 3> PistolModules{"WeaponModule_MuzzleCommon", "WeaponModule_MagazineCommon",
                                                   "WeaponModule_ScopeCommon"};

/// A new pistol with two module slots, and one of each PistolModules.
void GivePistolAndModules()
{
	Give("Weapon_Pistol_Glock_Shop", 1);
	for (const char* module : PistolModules)
	{
		Give(module, 1);
	}
}

/// A module and a slot of the newest pistol it fits, as set up by GivePistolAndModules.
struct ModuleFit
{
	// Allocated id of the owned module, not its definition id.
	std::string Module;
	std::string Weapon;
	// Zero-based index into the pistol's SlotTypes.
	int32_t Slot = 0;
};

// Tries PistolModules in order and takes the first whose definition type occurs among the pistol's
// slot types. If the slots were magazine and scope, the muzzle would be passed over and the
// magazine would give slot 0. Mounted modules are not looked at, so a step's setup and its command
// can each call this and get the same fit.
ModuleFit FitInNewestPistol(ScriptedCore& session)
{
	auto& equipment = session.Module<M::EquipmentModule>();
	const std::string weapon = NewestOwned(session, "Weapon_Pistol_Glock_Shop");
	const auto* state = equipment.GetEquipment_UNSAFE<M::RangeWeaponState>(weapon, M::SlotType::RangeWeapon);
	const auto& kinds = state->SlotTypes.value();
	for (const char* module : PistolModules)
	{
		const auto slot =
			std::find(kinds.begin(), kinds.end(), session.core.Defs().WeaponModuleDefDict.At(module)->Type);
		if (slot != kinds.end())
		{
			// The modules must have been given before, because NewestOwned throws for a definition
			// that is not owned.
			return {NewestOwned(session, module), weapon, static_cast<int32_t>(slot - kinds.begin())};
		}
	}
	throw std::logic_error("script: no module fits the pistol");
}

// Issues two commands. The id is looked up after the first one, since the item has no allocated id
// until it has been added; searching for the newest skips items of the same definition left from
// earlier days.
void EquipNewest(ScriptedCore& session, const char* defId, M::SlotType slot)
{
	Give(defId, 1);
	C::EquipmentModule::EquipItemInSlot(NewestOwned(session, defId), slot);
}

// Fills in the id and type alone; the other fields keep their defaults. The id is a definition id,
// because raid items are not yet allocated in the inventory.
M::StorageItemData RaidItem(std::string id, ItemType type)
{
	M::StorageItemData item;
	item.id = std::move(id);
	item.type = static_cast<uint8_t>(type);
	return item;
}

/// An extraction: the player wore what is equipped now from start to end, and carried out loot and a rifle with a
/// muzzle (weapon-module definition 0). 30 rank points.
M::MatchResultData ExtractionRaid(ScriptedCore& session)
{
	auto& equipment = session.Module<M::EquipmentModule>();
	M::MatchResultData result;
	result.extracted = true;
	result.rankPointsGained = 30;
	// Both optionals need a list in them before the loop below appends through them.
	result.itemsInMatch.emplace();
	result.startEquipmentItemIds.emplace();
	// Writes one entry per slot in SlotsTypes order: -1 for an empty slot, otherwise the index of
	// the worn item in itemsInMatch. With the first slot empty and the next two filled, the list
	// begins -1, 0, 1.
	for (const M::SlotType slot : M::EquipmentModule::SlotsTypes())
	{
		const std::optional<std::string> worn = equipment.GetEquippedEquipmentId(slot);
		if (!worn)
		{
			result.startEquipmentItemIds->push_back(-1);
			continue;
		}
		const std::string defId = equipment.GetDefId(worn).value();
		const ItemType type = session.core.Defs().ItemDefDict.At(defId)->ItemType;
		// The size before the item is appended is the index it is about to get, so this line has
		// to stay ahead of the next one.
		result.startEquipmentItemIds->push_back(static_cast<int32_t>(result.itemsInMatch->size()));
		result.itemsInMatch->push_back(RaidItem(defId, type));
	}
	// The same indexes at start and end mean that nothing worn was lost or swapped during the
	// raid.
	result.extractedEquipmentItemIds = result.startEquipmentItemIds;
	M::StorageItemData rifle = RaidItem("Weapon_Rifle_AK-47_Loot_1", ItemType::RangeWeapon);
	rifle.weaponModules = std::vector<M::RangeWeaponModuleData>{{0, std::nullopt}};
	// The two indexes are taken before the loot is appended. With three worn items the list has
	// size 3, so the nuts become item 3 and the rifle item 4.
	result.extractedBackpackItemIds = Indexes{static_cast<int32_t>(result.itemsInMatch->size()),
	                                          static_cast<int32_t>(result.itemsInMatch->size() + 1)};
	result.itemsInMatch->push_back(RaidItem("SellableLoot_Nuts", ItemType::SellableLoot));
	result.itemsInMatch->push_back(std::move(rifle));
	return result;
}

/// A lost raid worth 5 rank points: twelve nuts (500 load units each) in the backpack at the end, no start
/// equipment recorded.
void RegisterDeathRaid()
{
	M::MatchResultData result;
	result.rankPointsGained = 5;
	result.itemsInMatch = std::vector<M::StorageItemData>(12, RaidItem("SellableLoot_Nuts", ItemType::SellableLoot));
	// As in ExtractionRaid, -1 stands for a slot with nothing in it.
	result.startEquipmentItemIds = Indexes{-1, -1, -1, -1};
	result.extractedEquipmentItemIds = Indexes{-1, -1, -1, -1};
	// Twelve entries, numbered 0 to 11 by the next line, put each nut in the backpack once. The
	// drone steps pass indexes from 0 to 10, which stay inside this range.
	result.extractedBackpackItemIds = Indexes(12);
	std::iota(result.extractedBackpackItemIds->begin(), result.extractedBackpackItemIds->end(), 0);
	C::MatchResultsModule::RegisterResult(result);
}

/// The current quest to work on: the first one neither complete nor of the CompleteAll kind.
const M::DailyQuestState& OpenQuest(ScriptedCore& session)
{
	for (const M::DailyQuestState& quest : session.Module<M::DailyQuestsModule>().QuestsStates())
	{
		const Zarnok::DailyQuestDef& def = *session.core.Defs().DailyQuestDefDict.At(quest.id.value());
		if (!quest.isComplete && def.Type != Zarnok::DailyQuestType::CompleteAll)
		{
			return quest;
		}
	}
	throw std::logic_error("script: no open daily quest");
}

/// Rolls today's quests and completes the open one.
void CompleteOpenQuest(ScriptedCore& session)
{
	// Now is read before the command executes, so the argument equals the timestamp the command is
	// stamped with.
	C::DailyQuestsModule::RollState(session.Now());
	// Taken as a copy, so the values used below do not depend on what later commands do to the
	// module's state.
	const M::DailyQuestState quest = OpenQuest(session);
	const int32_t target = session.core.Defs().DailyQuestDefDict.At(quest.id.value())->TargetPoints;
	// Scores just what is still missing: with a target of 10 and 4 points of progress, it adds 6.
	C::DailyQuestsModule::TryScoreQuest(quest.id, target - quest.progressPoints);
}

/// The first complete quest whose reward is unclaimed.
std::string ClaimableQuest(ScriptedCore& session)
{
	// The result can differ from the quest CompleteOpenQuest has just finished, if an earlier one
	// in the list is still unclaimed.
	for (const M::DailyQuestState& quest : session.Module<M::DailyQuestsModule>().QuestsStates())
	{
		if (quest.isComplete && !quest.isClaimed)
		{
			return quest.id.value();
		}
	}
	throw std::logic_error("script: no claimable daily quest");
}

/// The first reached rank whose rewards are unclaimed; nullopt when none.
std::optional<std::string> ClaimableRank(ScriptedCore& session)
{
	auto& progression = session.Module<M::ProgressionModule>();
	for (const Zarnok::RankDef& rank : session.core.Defs().RankDefs)
	{
		if (progression.GetRankAchievementState(rank) && !progression.GetRewardClaimState(rank.Id))
		{
			return rank.Id;
		}
	}
	return std::nullopt;
}

/// Registers an extraction worth exactly the points to the next rank when no reached rank is unclaimed.
void ReachUnclaimedRank(ScriptedCore& session)
{
	// A reached rank that is still unclaimed is enough for the claim step, so no raid is
	// registered.
	if (ClaimableRank(session))
	{
		return;
	}
	auto& progression = session.Module<M::ProgressionModule>();
	// Looks for the first unreached rank in definition order. When all ranks are reached and
	// claimed, the loop ends without a command, and the claim step then throws.
	for (const Zarnok::RankDef& rank : session.core.Defs().RankDefs)
	{
		if (!progression.GetRankAchievementState(rank))
		{
			M::MatchResultData result = ExtractionRaid(session);
			// Replaces the 30 points of the standard extraction. If the rank requires 120 points
			// and the player has 70, the raid is worth 50 and lands exactly on the threshold.
			result.rankPointsGained = rank.RequiredPoints - progression.CurrentRankPoints();
			C::MatchResultsModule::RegisterResult(result);
			return;
		}
	}
}

// Returns the zero-based position in the reward definitions, the form TryClaimReward takes.
// Something must have unlocked a reward first, as the claim step's setup does.
int32_t FirstAvailableDay(ScriptedCore& session)
{
	auto& rewards = session.Module<M::DailyRewardsModule>();
	for (std::size_t day = 0; day < session.core.Defs().DailyRewardDefs.size(); ++day)
	{
		if (rewards.GetRewardState(static_cast<int32_t>(day)) == M::DailyRewardState::Available)
		{
			return static_cast<int32_t>(day);
		}
	}
	throw std::logic_error("script: no available daily reward");
}

// Takes the last offer in the list, where the one rolled by the buy step's setup is expected.
int32_t NewestOfferGuid(ScriptedCore& session)
{
	const auto offers = session.Module<M::MercsModule>().GetOffersStatesLazy();
	if (offers.empty())
	{
		throw std::logic_error("script: no mercenary offer");
	}
	return offers.back().guid;
}

// Each row holds the record name, the debug flag, the setup and the command. The lambdas capture
// nothing and get the session when called, so one table serves any number of cores in turn. Rows
// are not independent: items, currency and rank points left by one step are there for the next. A
// changed row can therefore change the end state that the golden digest is taken from.
std::vector<CommandStep> BuildSteps()
{
	using Session = ScriptedCore;
	using CT = Zarnok::CurrencyType;
	// An empty function, not one that does nothing: calling it would throw std::bad_function_call,
	// so RunSession tests Setup first.
	const auto none = std::function<void(Session&)>();
	return {
		// Raid results and the loot drone.
		{"MatchResultsModule_RegisterResult", false,
	     [](Session& s) { EquipNewest(s, "Weapon_Pistol_Glock_Shop", M::SlotType::RangeWeapon); },
	     [](Session& s) { C::MatchResultsModule::RegisterResult(ExtractionRaid(s)); }},
		{"MatchResultsModule_TryRechargeDrone", false,
	     [](Session&)
	     {
			 // The raid must be registered before the drone can be sent for its loot. Spending the
			 // drone leaves a charge to restore, and the hard currency is there for the recharge.
			 RegisterDeathRaid();
			 C::MatchResultsModule::TrySpendDrone(Indexes{0});
			 C::CurrencyModule::AddCurrency(CT::Hard, 10);
		 },
	     [](Session&) { C::MatchResultsModule::TryRechargeDrone(); }},
		{"MatchResultsModule_TryBoostDrone", false, [](Session&) { RegisterDeathRaid(); },
	     [](Session&) {
			 // Eleven of the twelve nuts, 11 x 500 = 5500 load units, against 1000 for the two
			 // nuts in the spend step below.
			 C::MatchResultsModule::TryBoostDrone(Indexes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
		 }},
		{"MatchResultsModule_TrySpendDrone", false, [](Session&) { RegisterDeathRaid(); },
	     [](Session&) {
			 C::MatchResultsModule::TrySpendDrone(Indexes{0, 1});
		 }},
		{"MatchResultsModule_SetDroneChargesDEV", true, none,
	     [](Session&) { C::MatchResultsModule::SetDroneChargesDEV(1); }},
		{"MatchResultsModule_SetDroneBoostDEV", true, none,
	     [](Session&) { C::MatchResultsModule::SetDroneBoostDEV(8000); }},
		// Bestiary.
		{"BestiaryModule_SetItemSeen", false, [](Session&) { Give("MonsterPart_ZombieClaw", 5); },
	     [](Session&) { C::BestiaryModule::SetItemSeen(std::optional<std::string>("Unit_Zombie")); }},
		// Common.
		{"CommonModule_RememberAppLaunch", false, none, [](Session&) { C::CommonModule::RememberAppLaunch(); }},
		{"CommonModule_RememberRaidStart", false, none, [](Session&) { C::CommonModule::RememberRaidStart(); }},
		{"CommonModule_RememberRaidFinish", false, none, [](Session&) { C::CommonModule::RememberRaidFinish(true); }},
		// Craft: an aid kit from two metal scraps and 50 soft.
		{"CraftModule_CraftItem", false, [](Session&) { Give("Material_MetalScrap", 2); },
	     [](Session&) { C::CraftModule::CraftItem(std::optional<std::string>("Supply_AidKit")); }},
		// Daily quests.
		{"DailyQuestsModule_RollState", false, none, [](Session& s) { C::DailyQuestsModule::RollState(s.Now()); }},
		{"DailyQuestsModule_RememberQuestsInspected", false, none,
	     [](Session&) { C::DailyQuestsModule::RememberQuestsInspected(); }},
		{"DailyQuestsModule_TryScoreQuest", false, [](Session& s) { C::DailyQuestsModule::RollState(s.Now()); },
	     [](Session& s) { C::DailyQuestsModule::TryScoreQuest(OpenQuest(s).id, 1); }},
		{"DailyQuestsModule_TryClaimReward", false, [](Session& s) { CompleteOpenQuest(s); },
	     [](Session& s) { C::DailyQuestsModule::TryClaimReward(std::optional<std::string>(ClaimableQuest(s))); }},
		// Daily rewards.
		{"DailyRewardsModule_TryUnlockTodaysReward", false, none,
	     [](Session&) { C::DailyRewardsModule::TryUnlockTodaysReward(); }},
		{"DailyRewardsModule_TryClaimReward", false, [](Session&) { C::DailyRewardsModule::TryUnlockTodaysReward(); },
	     [](Session& s) { C::DailyRewardsModule::TryClaimReward(FirstAvailableDay(s)); }},
		// Disassembling a looted pistol for its materials.
		{"DisassemblingModule_DisassembleItem", false, [](Session&) { Give("Weapon_Pistol_Glock_Loot_1", 1); },
	     [](Session& s)
	     {
			 // The first argument is the allocated id of the item, the second its definition id.
			 C::DisassemblingModule::DisassembleItem(NewestOwned(s, "Weapon_Pistol_Glock_Loot_1"),
		                                             std::optional<std::string>("Weapon_Pistol_Glock_Loot_1"), false);
		 }},
		// Premium shop chest for 30 hard.
		{"ZarnokPremiumShopModule_Buy", false, [](Session&) { C::CurrencyModule::AddCurrency(CT::Hard, 30); },
	     [](Session&)
	     {
			 // The return value is tested because a purchase can be refused without an exception,
			 // and the session would otherwise carry on as if the chest had been bought.
			 if (!C::ZarnokPremiumShopModule::Buy(std::optional<std::string>("Premium_Chest")))
			 {
				 throw std::logic_error("script: the chest was not bought");
			 }
		 }},
		// Equipment.
		{"EquipmentModule_EquipItemInSlot", false, [](Session&) { Give("Weapon_Pistol_Glock_Shop", 1); },
	     [](Session& s) {
			 C::EquipmentModule::EquipItemInSlot(NewestOwned(s, "Weapon_Pistol_Glock_Shop"), M::SlotType::RangeWeapon);
		 }},
		{"EquipmentModule_UnequipSlot", false,
	     [](Session& s) { EquipNewest(s, "BodyArmor_Light", M::SlotType::BodyArmor); },
	     [](Session&) { C::EquipmentModule::UnequipSlot(M::SlotType::BodyArmor); }},
		{"EquipmentModule_EquipRangeWeaponModule", false, [](Session&) { GivePistolAndModules(); },
	     [](Session& s)
	     {
			 const ModuleFit fit = FitInNewestPistol(s);
			 C::EquipmentModule::EquipRangeWeaponModule(fit.Module, fit.Weapon, fit.Slot);
		 }},
		{"EquipmentModule_UnequipRangeWeaponModule", false,
	     [](Session& s)
	     {
			 // The pistol and modules must exist before a fit can be looked up, and the module
			 // must be mounted before the command can take it off.
			 GivePistolAndModules();
			 const ModuleFit fit = FitInNewestPistol(s);
			 C::EquipmentModule::EquipRangeWeaponModule(fit.Module, fit.Weapon, fit.Slot);
		 },
	     [](Session& s)
	     {
			 // Finds the module that the setup mounted, because the fit depends on the slot types
			 // and not on what the slots hold.
			 const ModuleFit fit = FitInNewestPistol(s);
			 C::EquipmentModule::UnequipRangeWeaponModule(fit.Module, fit.Weapon, fit.Slot);
		 }},
		{"EquipmentModule_InsertModuleInWeapon", false, [](Session&) { GivePistolAndModules(); },
	     [](Session& s)
	     {
			 const ModuleFit fit = FitInNewestPistol(s);
			 // Unlike EquipRangeWeaponModule, this command is given no slot, so fit.Slot stays
			 // unused.
			 C::EquipmentModule::InsertModuleInWeapon(fit.Module, fit.Weapon);
		 }},
		{"EquipmentModule_TakeOutModuleFromWeapon", false,
	     [](Session& s)
	     {
			 GivePistolAndModules();
			 const ModuleFit fit = FitInNewestPistol(s);
			 C::EquipmentModule::InsertModuleInWeapon(fit.Module, fit.Weapon);
		 },
	     [](Session& s) { C::EquipmentModule::TakeOutModuleFromWeapon(FitInNewestPistol(s).Module); }},
		{"EquipmentModule_SetItemSeen", false, [](Session&) { Give("Backpack_Sport", 1); },
	     [](Session& s) { C::EquipmentModule::SetItemSeen(NewestOwned(s, "Backpack_Sport")); }},
		{"EquipmentModule_SellItem", false, [](Session&) { Give("Melee_Bat", 1); },
	     [](Session& s) { C::EquipmentModule::SellItem(NewestOwned(s, "Melee_Bat")); }},
		// Game statistics.
		{"GameStatisticModule_AddStartedGames", false, none,
	     [](Session&) { C::GameStatisticModule::AddStartedGames(); }},
		{"GameStatisticModule_AddTotalPurchases", false, none,
	     [](Session&) { C::GameStatisticModule::AddTotalPurchases(); }},
		{"GameStatisticModule_AddNewSession", false, none, [](Session&) { C::GameStatisticModule::AddNewSession(); }},
		{"GameStatisticModule_AddPlayedTime", false, none,
	     [](Session&) { C::GameStatisticModule::AddPlayedTime(600); }},
		{"GameStatisticModule_DebugAddMatches", true, none,
	     [](Session&) { C::GameStatisticModule::DebugAddMatches(2); }},
		{"GameStatisticModule_AddExtraction", false, none, [](Session&) { C::GameStatisticModule::AddExtraction(); }},
		{"GameStatisticModule_SetAppRated", false, none, [](Session&) { C::GameStatisticModule::SetAppRated(5); }},
		{"GameStatisticModule_RefuseRateApp", false, [](Session&) { C::GameStatisticModule::SetAppRated(4); },
	     [](Session&) { C::GameStatisticModule::RefuseRateApp(); }},
		// Items routing.
		{"ItemsRoutingModule_DebugAddItem", true, none,
	     [](Session&) { C::ItemsRoutingModule::DebugAddItem(std::optional<std::string>("Supply_AidKit")); }},
		{"ItemsRoutingModule_DebugRemoveItem", true, [](Session&) { Give("Supply_AidKit", 1); },
	     [](Session&) { C::ItemsRoutingModule::DebugRemoveItem(std::optional<std::string>("Supply_AidKit")); }},
		{"ItemsRoutingModule_TryAddItem", false, none, [](Session&) { Give("Material_PistolPart", 3); }},
		{"ItemsRoutingModule_TryAddItems", false, none,
	     [](Session&)
	     {
			 // Three definitions go into a single command, so this takes one serial number and one
			 // second where three Give calls would take three.
			 C::ItemsRoutingModule::TryAddItems(
				 std::vector<M::ItemData>{{"Material_RifflePart", 2}, {"Supply_AidKit", 1}, {"Melee_Knife", 1}});
		 }},
		// Currency.
		{"CurrencyModule_AddCurrency", false, none, [](Session&) { C::CurrencyModule::AddCurrency(CT::Soft, 250); }},
		{"CurrencyModule_SpendCurrency", false, none,
	     [](Session&) { C::CurrencyModule::SpendCurrency(CT::Soft, 100); }},
		// Mercenaries.
		{"MercsModule_AcknowledgeMercenaryDead", false, none,
	     [](Session&) { C::MercsModule::AcknowledgeMercenaryDead(); }},
		{"MercsModule_TryBuyOffer", false,
	     [](Session& s) { C::MercsModule::RollAndAddMercOffer(Zarnok::MercOfferType::Free, s.Now()); },
	     [](Session& s) { C::MercsModule::TryBuyOffer(NewestOfferGuid(s)); }},
		{"MercsModule_RollAndAddMercOffer", false, none,
	     [](Session& s) { C::MercsModule::RollAndAddMercOffer(Zarnok::MercOfferType::Premium, s.Now()); }},
		{"MercsModule_DebugSetMercenaryDead", true, none, [](Session&) { C::MercsModule::DebugSetMercenaryDead(); }},
		// Meta: the disassembly attempts counter (lowering it acts only in debug mode).
		{"MetaModule_DecreaseDisassembleAttempts", true, [](Session&) { C::MetaModule::IncreaseDisassembleAttempts(); },
	     [](Session&) { C::MetaModule::DecreaseDisassembleAttempts(); }},
		{"MetaModule_IncreaseDisassembleAttempts", false, none,
	     [](Session&) { C::MetaModule::IncreaseDisassembleAttempts(); }},
		{"MetaModule_DebugDecreaseDisassembleAttempts", true,
	     [](Session&) { C::MetaModule::IncreaseDisassembleAttempts(); },
	     [](Session&) { C::MetaModule::DebugDecreaseDisassembleAttempts(); }},
		{"MetaModule_DebugIncreaseDisassembleAttempts", true, none,
	     [](Session&) { C::MetaModule::DebugIncreaseDisassembleAttempts(); }},
		{"MetaModule_DebugWipeDisassembleAttempts", true,
	     [](Session&) { C::MetaModule::IncreaseDisassembleAttempts(); },
	     [](Session&) { C::MetaModule::DebugWipeDisassembleAttempts(); }},
		// Premium shop claim of a store purchase.
		{"PremiumShopModule_ClaimItem", false, none,
	     [](Session&) { C::PremiumShopModule::ClaimItem(std::optional<std::string>("zarnok.crystals.small")); }},
		// Progression.
		{"ProgressionModule_AddRankPoints_DEV", true, none,
	     [](Session&) { C::ProgressionModule::AddRankPoints_DEV(150); }},
		{"ProgressionModule_TryClaimRewards", false, [](Session& s) { ReachUnclaimedRank(s); },
	     [](Session& s)
	     {
			 // Looked up again here because the setup passes nothing on; it changes only the
			 // core's state.
			 const std::optional<std::string> rank = ClaimableRank(s);
			 // Reached when the setup found no further rank to reach. Throwing reports a script
			 // fault instead of recording a claim without a rank.
			 if (!rank)
			 {
				 throw std::logic_error("script: no rank to claim");
			 }
			 C::ProgressionModule::TryClaimRewards(rank);
		 }},
		{"ProgressionModule_RememberMapSelection", false, none,
	     [](Session& s)
	     {
			 // Picks the map that is not selected now, so the command changes the stored value
			 // each day: Outskirts is followed by Tutorial, and Tutorial by Outskirts.
			 const bool outskirts = s.Module<M::ProgressionModule>().PrefferedMapId() == "Map_Outskirts";
			 C::ProgressionModule::RememberMapSelection(
				 std::optional<std::string>(outskirts ? "Map_Tutorial" : "Map_Outskirts"));
		 }},
		// Radiation: entering, leaving and recovering, with argument times shortly before the command's own.
		{"RadiationModule_EnterRadiationZone", false, none,
	     [](Session& s) {
			 // Now is the time this command will be stamped with, so the entry lies exactly five
			 // minutes before it.
			 C::RadiationModule::EnterRadiationZone(s.Now() - 5 * MinuteTicks,
		                                            std::optional<std::string>("Map_Factory"));
		 }},
		{"RadiationModule_GetOutRadiationZone", false,
	     [](Session& s) {
			 C::RadiationModule::EnterRadiationZone(s.Now() - 5 * MinuteTicks,
		                                            std::optional<std::string>("Map_Factory"));
		 },
	     [](Session& s) { C::RadiationModule::GetOutRadiationZone(s.Now() - 4 * MinuteTicks); }},
		{"RadiationModule_RadiationCheck", false,
	     [](Session& s)
	     {
			 // The clock moves between these two commands as well: entry at ten minutes before,
			 // and exit at seven minutes before a Now that is one second later, make a stay of 3
			 // minutes 1 second. The check that follows comes 7 minutes 1 second after the exit.
			 C::RadiationModule::EnterRadiationZone(s.Now() - 10 * MinuteTicks,
		                                            std::optional<std::string>("Map_Factory"));
			 C::RadiationModule::GetOutRadiationZone(s.Now() - 7 * MinuteTicks);
		 },
	     [](Session& s) { C::RadiationModule::RadiationCheck(s.Now()); }},
		// Settings.
		{"SettingsModule_SetFillRoomWithBots", false, none,
	     [](Session& s)
	     { C::SettingsModule::SetFillRoomWithBots(!s.Module<M::SettingsModule>().RoomSettings_FillWithBots()); }},
		// Shop: an aid kit bought for 150 soft and sold back.
		{"ShopModule_PurchaseShopProduct", false, none,
	     [](Session&) { C::ShopModule::PurchaseShopProduct(std::optional<std::string>("Product_AidKit")); }},
		{"ShopModule_SellShopProduct", false, [](Session&) { Give("Supply_AidKit", 1); },
	     [](Session&) { C::ShopModule::SellShopProduct(std::optional<std::string>("Product_AidKit")); }},
		// Supplies.
		{"SuppliesModule_UseSupply", false, [](Session&) { Give("Supply_AidKit", 1); },
	     [](Session&) { C::SuppliesModule::UseSupply(std::optional<std::string>("Supply_AidKit")); }},
		// User identity.
		{"UserIdentityModule_SetNickname", false, none,
	     [](Session& s)
	     {
			 // The new name differs from the current one whatever that is: Alpha becomes Bravo,
			 // and any other name becomes Alpha.
			 const bool alpha = s.Module<M::UserIdentityModule>().NickName() == "Alpha";
			 C::UserIdentityModule::SetNickname(std::optional<std::string>(alpha ? "Bravo" : "Alpha"));
		 }},
		{"UserIdentityModule_SetTutorialPassed_Gameplay", false, none,
	     [](Session&) { C::UserIdentityModule::SetTutorialPassed_Gameplay(); }},
		{"UserIdentityModule_SetTutorialPassed_Equipment", false, none,
	     [](Session&) { C::UserIdentityModule::SetTutorialPassed_Equipment(); }},
		{"UserIdentityModule_SetTutorialPassed_Raid", false, none,
	     [](Session&) { C::UserIdentityModule::SetTutorialPassed_Raid(); }},
		{"UserIdentityModule_SetTutorialPassed_DroneBasics", false, none,
	     [](Session&) { C::UserIdentityModule::SetTutorialPassed_DroneBasics(); }},
	};
}

} // namespace

// Searches the weapon modules first and then the equipment, each from the back of its id list,
// where the latest addition is expected. A match among the modules ends the search before the
// equipment is looked at.
std::string NewestOwned(ScriptedCore& session, const std::string& defId)
{
	auto& equipment = session.Module<M::EquipmentModule>();
	for (const std::vector<std::string>& ids :
	     {equipment.OwnedModulesAllocatedIds(), equipment.OwnedEquipmentAllocatedIds()})
	{
		for (auto id = ids.rbegin(); id != ids.rend(); ++id)
		{
			if (equipment.GetDefId(*id) == defId)
			{
				return *id;
			}
		}
	}
	throw std::logic_error("script: no owned " + defId);
}

std::vector<std::pair<std::string, std::optional<std::vector<uint8_t>>>> ModuleStates(SharedLogicCore& core)
{
	// The returned bytes are dropped. The call is made so that the profile's ModulesDict holds the
	// modules' current state when it is read below.
	core.SerializedState();
	std::vector<std::pair<std::string, std::optional<std::vector<uint8_t>>>> states;
	for (const auto& [name, bytes] : *core.Profile().ModulesDict)
	{
		// Copies the bytes, so the result stays as it is when the core runs further commands. A
		// module without state bytes keeps its entry with an empty optional.
		states.emplace_back(name, bytes);
	}
	return states;
}

Zarnok::Definitions LoadShippedDefinitions(const std::filesystem::path& sourceRoot)
{
	return TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(sourceRoot / "data" / "Definitions");
}

// Cloning carries over the tables, and OnAfterDeserialize then rebuilds the lookups on the copy's
// own rows. The copy should not be used for lookups between the two calls.
Zarnok::Definitions CopyOf(const Zarnok::Definitions& defs)
{
	Zarnok::Definitions copy = Zarnok::Definitions::CloneTables(defs);
	copy.OnAfterDeserialize();
	return copy;
}

Zarnok::Definitions ShippedDefinitions()
{
	// Initialised by the first call, so a later change of the environment variable has no effect.
	// If loading throws, the static stays uninitialised and the next call tries again.
	static const Zarnok::Definitions loaded = []
	{
		const char* root = std::getenv("ZARNOK_SOURCE_DIR");
		return LoadShippedDefinitions(root != nullptr ? root : ".");
	}();
	// Callers get their own copy because a core takes its catalogue over, while the loaded one has
	// to serve later calls.
	return CopyOf(loaded);
}

S::UserProfile ScriptProfile()
{
	S::UserProfile profile;
	// These four bytes and the twelve added below make an id of 16 bytes. Changing them changes
	// the random seed and so the outcome of the session.
	std::vector<uint8_t> id{0x5a, 0x41, 0x52, 0x4e};
	for (uint8_t index = 0; index < 12; ++index)
	{
		id.push_back(index);
	}
	profile.UserId = id;
	return profile;
}

// Stamps and records the command before processing it, so the record and the clock are up to date
// even when Process throws. In that case the module events and ordered actions below are not run,
// and the exception goes on to the caller.
std::any RecordingExecutor::ExecuteCommand(std::vector<uint8_t> commandData)
{
	Command command;
	command.Timestamp = Timestamp;
	// The serial follows the core's own counter instead of a count kept here: a core that stands
	// at 7 gets command 8.
	command.SerialNumber = logic.CommandSerialNumber() + 1;
	command.SerializedCommandData = std::move(commandData);
	// Stored as a copy, since the local command is still needed for Process.
	Commands.push_back(command);
	Timestamp += SecondTicks;
	std::any result = logic.Process(command);
	// Events are raised before the ordered actions run, and both finish before the caller gets the
	// result, so the next command sees their effects.
	logic.OnExecuteScheduled().Raise();
	logic.ExecuteOrderedScheduledActions();
	return result;
}

// The core has to be constructed before the executor, which keeps a reference to it; the members
// are declared in that order.
ScriptedCore::ScriptedCore(S::UserProfile profile, Zarnok::Definitions defs, bool allowDevelopment)
	: core(std::move(profile), std::move(defs), TavrikLib::SharedLogicBase::EngineOptions{allowDevelopment})
	, executor(core)
{
	// The start items' events stay queued after the default states; deliver them before the first command.
	core.OnExecuteScheduled().Raise();
	// The facade keeps a plain pointer to this object's member, so the object must stay where it
	// is; copying is deleted for that reason. Installing it last means that a constructor that
	// throws earlier leaves the facade untouched.
	SharedLogicCommand::SetCommandExecutor(&executor);
}

ScriptedCore::~ScriptedCore()
{
	// Runs before the members are destroyed, so the facade does not keep a pointer to a dead
	// executor. It sets null and does not restore an earlier executor, so two overlapping sessions
	// would disturb each other.
	SharedLogicCommand::SetCommandExecutor(nullptr);
}

const std::vector<CommandStep>& CommandSteps()
{
	// Built on the first call and shared from then on, so the returned reference stays valid until
	// the process exits.
	static const std::vector<CommandStep> steps = BuildSteps();
	return steps;
}

// An exception from a step ends the session at once; the commands issued so far stay in the
// executor's record. Zero or negative days run nothing.
void RunSession(ScriptedCore& session, int32_t days)
{
	for (int32_t day = 0; day < days; ++day)
	{
		// Sets the clock from the start time instead of adding to it, so the number of commands in
		// a day does not shift the next one: day index 2 starts at StartTicks + 2 * DayTicks. Time
		// moves forward as long as a day issues fewer than 86400 commands, at one second each.
		session.executor.Timestamp = StartTicks + day * DayTicks;
		for (const CommandStep& step : CommandSteps())
		{
			if (step.Setup)
			{
				step.Setup(session);
			}
			// Runs directly after its own setup, so the ids and quests it looks up include what
			// the setup has just added.
			step.Run(session);
		}
	}
}

} // namespace SessionScript
