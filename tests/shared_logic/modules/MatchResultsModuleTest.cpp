/*
 * Drives the match results module through shared-logic commands and checks what a registered raid
 * does to currency, rank points, equipment and the recovery drone. The raid tests build a
 * RaidSession, register a record made by Raid and name items by their index in RaidTable, so the
 * same numbers serve for the backpack, the worn slots and the drone selection. Effects are read
 * through module getters, through the log of event lines that Take empties, and through the bytes
 * of Profile, compared before and after a command that must change nothing. A drone flight needs a
 * registered death first.
 */
#include "shared_logic/modules/MatchResultsModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "tests/shared_logic/modules/RaidSampleDefinitions.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
namespace SL = TavrikLib::SharedLogicBase;
using Bytes = std::vector<uint8_t>;
using Results = M::MatchResultsModule;
using Code = Results::DroneErrorCode;
using Indexes = std::vector<int32_t>;
using TavrikLib::UniversalSerializer::Serializer;

// Leaves weaponModules and the other fields at their defaults; a caller that wants modules on a
// weapon sets them afterwards.
M::StorageItemData RaidItem(const char* id, Zarnok::ItemType type)
{
	M::StorageItemData item;
	item.id = id;
	item.type = static_cast<uint8_t>(type);
	return item;
}

/// 0 and 1: the player's rifle "1" and knife "2" from the start; 2 and 3: loot worth 40 and 60; 4: a rifle picked
/// up with a muzzle and a scope; 5: a vest; 6: a backpack; 7: gold that the player never carried.
std::vector<M::StorageItemData> RaidTable()
{
	using Zarnok::ItemType;
	M::StorageItemData pickedRifle = RaidItem("Rifle_AK", ItemType::RangeWeapon);
	// The leading numbers run 1, 0, against the list positions, so the ids issued later show which
	// order counts: the first entry becomes the muzzle "4", the second the scope "5".
	pickedRifle.weaponModules = std::vector<M::RangeWeaponModuleData>{{1, std::nullopt}, {0, std::nullopt}};
	return {RaidItem("Rifle_AK", ItemType::RangeWeapon),
	        RaidItem("Knife", ItemType::MeleeWeapon),
	        RaidItem("Loot_Watch", ItemType::SellableLoot),
	        RaidItem("Loot_Gold", ItemType::SellableLoot),
	        pickedRifle,
	        RaidItem("Vest", ItemType::BodyArmor),
	        RaidItem("Pack_Small", ItemType::Backpack),
	        RaidItem("Loot_Gold", ItemType::SellableLoot)};
}

/// A raid over RaidTable worth 40 rank points that started with the rifle and the knife equipped.
M::MatchResultData Raid(bool extracted, Indexes backpack, Indexes equipment)
{
	M::MatchResultData result;
	result.extracted = extracted;
	result.rankPointsGained = 40;
	result.extractedBackpackItemIds = std::move(backpack);
	result.extractedEquipmentItemIds = std::move(equipment);
	// The whole table goes into each record, whatever was carried out, so valid indexes run from 0
	// to 7 and 8 is the first one outside.
	result.itemsInMatch = RaidTable();
	// The position is the slot: range weapon, melee weapon, body armour, backpack. -1 marks an
	// empty slot, here the last two. The worn list passed as the equipment argument uses the same
	// order.
	result.startEquipmentItemIds = Indexes{0, 1, -1, -1};
	return result;
}

/// A session (development commands allowed) whose player owns and wears rifle "1" and knife "2"; logs the match
/// results module's events.
struct RaidSession : Session
{
	explicit RaidSession(int32_t boostPricePerUnit = 30)
		: Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), RaidDefinitions(boostPricePerUnit), true)
	{
		// Subscribing comes after the base session is built, since results() looks the module up
		// in it. The names given here are the first word of the lines that the tests compare.
		Watch(results().onDroneLoadCapacityChanged, "capacity");
		Watch(results().onDroneBoosts, "boosts");
		Watch(results().onDroneChargesChanged, "charges");
		Watch(results().onDroneRecharges, "recharges");
		Watch(results().onItemsSold, "sold");
		Watch(results().onResultRegistred, "registered");
		Watch(results().onMoneyGained, "money");
		// The rifle must be added before the knife: ids are handed out in order, and the tests
		// rely on "1" for the rifle and "2" for the knife. Items picked up in a raid therefore
		// start at "3".
		C::ItemsRoutingModule::TryAddItem(M::ItemData{"Rifle_AK", 1});
		C::ItemsRoutingModule::TryAddItem(M::ItemData{"Knife", 1});
		// Drops whatever the setup commands logged, so a test sees only events of its own
		// commands.
		events.clear();
	}

	Results& results() { return Module<Results>(); }
	M::EquipmentModule& equipment() { return Module<M::EquipmentModule>(); }
	// Counts by definition id, worn or not. Equipment lost in a raid is not counted, although the
	// equipment module still knows its id.
	int32_t Count(const char* itemId) { return Module<M::ItemsRoutingModule>().GetItemCount(std::string(itemId)); }
	int32_t Soft() { return Module<M::CurrencyModule>().GetCurrencyCount(Zarnok::CurrencyType::Soft); }
	// Commands are static and run on the executor that is current, not on this object. With two
	// sessions alive, SetCommandExecutor has to select the right one before Register or Spend is
	// called.
	void Register(const M::MatchResultData& result) { C::MatchResultsModule::RegisterResult(result); }
	void Spend(Indexes items) { C::MatchResultsModule::TrySpendDrone(std::move(items)); }
	/// Every module's state bytes.
	Bytes Profile()
	{
		// The returned bytes are dropped; the call precedes core.Profile() so that the copy taken
		// next holds the current module states. The reload test keeps the same order.
		core.SerializedState();
		// A refused command still uses its serial number; only the states must stay unchanged.
		S::UserProfile profile = core.Profile();
		profile.CommandSerialNumber = 0;
		return Serializer::Implementation()->Serialize(profile);
	}
	// Hands over the log and leaves it empty, so each comparison covers just the events since the
	// previous call.
	std::vector<std::string> Take() { return std::exchange(events, {}); }

	std::vector<std::string> events;

private:
	// These overloads fix how an event argument looks in the log. An event with a new argument
	// type needs its own overload; a pointer would silently end up here, because pointers convert
	// to bool.
	static std::string Text(bool value) { return value ? "true" : "false"; }
	static std::string Text(int32_t value) { return std::to_string(value); }
	static std::string Text(Code value) { return platform::runtime::EnumToString(value); }
	static std::string Text(Zarnok::CurrencyType value) { return ToText(value); }

	template <class... A>
	void Watch(SL::ScheduledAction<A...>& event, const std::string& name)
	{
		using Handler = typename SL::ScheduledAction<A...>::Handler;
		// The handler captures this and writes to events, so a session must stay at its address
		// while its module can still raise events.
		event.Subscribe(Handler::FromCallable(
			[this, name](const A&... args)
			{
				// Arguments follow the name in the event's parameter order, each after one space:
				// the currency type Soft and the amount 100 give "money Soft 100".
				std::string line = name;
				((line += " " + Text(args)), ...);
				events.push_back(line);
			}));
	}
};

// The state is MessagePack: 0x95 opens an array of five, 0xc0 is nil, 0xc2 is false, and 0xcd
// announces a 16-bit number, here 0x0fa0 = 4000.
TEST(MatchResultsModule, NewProfileHasAFullyChargedBasicDrone)
{
	RaidSession session;
	// [no result, 3 charges, 4000 capacity, not flown, no start equipment].
	EXPECT_EQ(StateBytes<Results>(session), (Bytes{0x95, 0xc0, 0x03, 0xcd, 0x0f, 0xa0, 0xc2, 0xc0}));
	EXPECT_EQ(session.results().DroneChargesLimit(), 3);
	EXPECT_EQ(session.results().GetDroneRoomCapacity(), 4);
	EXPECT_EQ(session.results().GetDroneRechargePrice(), 5);
	EXPECT_TRUE(session.results().ItemsInMatch().empty());
	// Full charges are not enough: without a registered death there is nothing to fly for.
	EXPECT_FALSE(session.results().DroneFlightAvailable());
}

TEST(MatchResultsModule, ResultRecordKeepsItsKeysAndAddsTheRaidData)
{
	M::MatchResultData result;
	result.extracted = true;
	result.rankPointsGained = 5;
	result.extractedEquipmentItemIds = Indexes{-1};
	result.extractedBackpackItemIds = Indexes{};
	result.itemsInMatch = std::vector<M::StorageItemData>{RaidItem("A", Zarnok::ItemType::SellableLoot)};
	// The position in the array is the key, so a new field can only go at the end. 0xdc 0x00 0x12
	// announces 18 elements. The worn list {-1} is 0x91 0xff, the empty backpack is 0x90, and a
	// list that was not set is 0xc0, so empty and absent stay distinct.
	const Bytes expected{0xdc, 0x00, 0x12, 0xc3, 0x05, 0xc2, 0xc2, 0xc2, 0xc2, 0xc2, // keys 0..6
	                     0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0,                         // keys 7..12
	                     0x91, 0xff, 0xc0, 0x90,                                     // keys 13..15
	                     0x91, 0x97, 0xa1, 0x41, 0x04, 0xca, 0x00, 0x00, 0x00, 0x00, 0xc0, 0xc0, 0x00, 0x00, // 16
	                     0xc0};                                                                              // 17
	const Bytes bytes = Serializer::Implementation()->Serialize(result);
	EXPECT_EQ(bytes, expected);
	EXPECT_EQ(Serializer::Deserialize<M::MatchResultData>(bytes), result);

	// A record of an older writer (16 elements) reads without the raid data.
	const Bytes older{0xdc, 0x00, 0x10, 0xc2, 0x05, 0xc2, 0xc2, 0xc2, 0xc2, 0xc2,
	                  0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0x91, 0xff, 0xc0, 0x90};
	const M::MatchResultData read = Serializer::Deserialize<M::MatchResultData>(older);
	EXPECT_EQ(read.rankPointsGained, 5);
	EXPECT_EQ(read.extractedEquipmentItemIds, Indexes{-1});
	// Elements missing at the end read as absent, not as empty lists, which keeps an old record
	// apart from a raid without items.
	EXPECT_FALSE(read.itemsInMatch.has_value());
	EXPECT_FALSE(read.startEquipmentItemIds.has_value());

	// A command that was given no result writes nil for it; the module has to reject that itself,
	// as the last check of InconsistentResultThrowsAndChangesNothing shows.
	S::MatchResultsModule_RegisterResult command;
	EXPECT_EQ(Serializer::Implementation()->Serialize(command), (Bytes{0x92, 0xc0, 0xc0}));
}

TEST(MatchResultsModule, ResultItemIsAnIdWithAnAmount)
{
	const M::MatchResultItemData item{"Scrap", -3};
	// 0xa5 announces a string of five characters, and -3 fits the one-byte negative form: 256 - 3
	// = 253 = 0xfd.
	const Bytes bytes = Serializer::Implementation()->Serialize(item);
	EXPECT_EQ(bytes, (Bytes{0x92, 0xa5, 'S', 'c', 'r', 'a', 'p', 0xfd}));
	EXPECT_EQ(Serializer::Deserialize<M::MatchResultItemData>(bytes), item);
	// An id that was not set is written as nil, not as a string of length zero.
	EXPECT_EQ(Serializer::Implementation()->Serialize(M::MatchResultItemData{}), (Bytes{0x92, 0xc0, 0x00}));
}

TEST(MatchResultsModule, ExtractionIssuesTheRaidItemsAndEquipsWhatWasWorn)
{
	RaidSession session;
	// The start rifle went into the backpack; the start knife, a picked vest and a picked backpack are worn.
	session.Register(Raid(true, {0, 2, 3, 4}, {-1, 1, 5, 6}));

	// Both loot items are sold in one step, 40 + 60 = 100, so there is one "sold" line. The sale
	// is reported before the registration, the money after it.
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"sold 100", "registered true", "money Soft 100"}));
	// The player starts with 100 soft, and the loot adds 100.
	EXPECT_EQ(session.Soft(), 200);
	EXPECT_EQ(session.Module<M::ProgressionModule>().CurrentRankPoints(), 40);
	EXPECT_EQ(session.Count("Loot_Watch"), 0);
	// The start items are skipped; the picked rifle "3" comes with its muzzle "4" and scope "5", in list order.
	EXPECT_EQ(session.Count("Rifle_AK"), 2);
	EXPECT_EQ(session.Count("Knife"), 1);
	EXPECT_EQ(session.equipment().GetDefId("3"), "Rifle_AK");
	EXPECT_EQ(session.equipment().GetDefId("4"), "Module_Muzzle");
	EXPECT_EQ(session.equipment().GetDefId("5"), "Module_Scope");
	// The record's range slot is -1 because the start rifle was carried in the backpack, yet rifle
	// "1" stays equipped; the picked rifle "3" does not take its place.
	EXPECT_EQ(session.equipment().EquippedRangeWeaponId(), "1");
	EXPECT_EQ(session.equipment().EquippedMeleeWeaponId(), "2");
	// The vest and the backpack get their ids after the contents of the backpack list: "3" to "5"
	// went to the rifle and its modules, so these are "6" and "7".
	EXPECT_EQ(session.equipment().EquippedBodyArmorId(), "6");
	EXPECT_EQ(session.equipment().EquippedBackpackId(), "7");
	EXPECT_EQ(session.results().LastResult_UNSAFE()->itemsInMatch->size(), 8u);
	EXPECT_FALSE(session.results().DroneFlightAvailable());
}

TEST(MatchResultsModule, DeathIssuesNothingAndLosesTheEquipment)
{
	RaidSession session;
	session.Register(Raid(false, {2, 4}, {0, 1, -1, -1}));

	EXPECT_EQ(session.Take(), (std::vector<std::string>{"registered false"}));
	// Rank points are granted on death as well; only the items are withheld.
	EXPECT_EQ(session.Module<M::ProgressionModule>().CurrentRankPoints(), 40);
	EXPECT_EQ(session.Soft(), 100);
	// The rifle and the knife leave the count but stay known as lost under their old ids, which is
	// what lets the drone bring them back.
	EXPECT_EQ(session.Count("Rifle_AK"), 0);
	EXPECT_EQ(session.Count("Knife"), 0);
	EXPECT_TRUE(session.equipment().IsEquipmentLost("1"));
	EXPECT_TRUE(session.equipment().IsEquipmentLost("2"));
	EXPECT_TRUE(session.results().DroneFlightAvailable());
}

TEST(MatchResultsModule, TheDefaultKnifeARaidLendsToAnEmptyMeleeSlotNeverBecomesThePlayers)
{
	for (const bool extracted : {true, false})
	{
		SCOPED_TRACE(extracted ? "extracted" : "died");
		RaidSession session;
		// The player's knife "2" stays in the inventory but is no longer worn, so the raid's start
		// list names a knife that matches no equipped item.
		C::EquipmentModule::UnequipSlot(M::SlotType::MeleeWeapon);
		ASSERT_FALSE(session.equipment().EquippedMeleeWeaponId().has_value());
		// Raid item 1 is the unit's default knife, lent for the empty melee slot and worn to the end.
		EXPECT_NO_THROW(session.Register(Raid(extracted, {}, {0, 1, -1, -1})));
		ASSERT_TRUE(session.results().LastResult_UNSAFE().has_value());
		EXPECT_EQ(session.Count("Knife"), 1) << "only the player's own, unworn knife";
		if (!extracted)
		{
			EXPECT_NO_THROW(session.Spend({1}));
			EXPECT_EQ(session.Count("Knife"), 1) << "the drone brings back nothing the player lost";
			// The flight is still accepted and paid for, 3 - 1 = 2, although the lent knife yields
			// nothing.
			EXPECT_EQ(session.results().DroneChargesCurrent(), 2);
		}
	}
	// Only a default melee weapon may stand in for an empty slot.
	RaidSession session;
	C::EquipmentModule::UnequipSlot(M::SlotType::MeleeWeapon);
	M::MatchResultData vestAsKnife = Raid(true, {}, {-1, -1, -1, -1});
	// Index 5 is the vest, put in the melee position; the rifle in position 0 is correct, so the
	// melee entry alone makes the record fail.
	vestAsKnife.startEquipmentItemIds = Indexes{0, 5, -1, -1};
	EXPECT_THROW(session.Register(vestAsKnife), std::exception);
}

TEST(MatchResultsModule, DroneFlightRecoversStartEquipmentOnceAndSellsLoot)
{
	RaidSession session;
	session.Register(Raid(false, {2, 3}, {0, 1, -1, -1}));
	session.Take();

	session.Spend({0, 2}); // the start rifle and the watch: 3100 of 4000 units
	// The charge is taken before the loot is sold. The recovered rifle adds no line of its own to
	// this log.
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"charges 2", "sold 40", "money Soft 40"}));
	EXPECT_EQ(session.Soft(), 140);
	EXPECT_EQ(session.Count("Rifle_AK"), 1);
	// The rifle returns under its old id "1" instead of being issued as a new item.
	EXPECT_NE(session.equipment().GetEquipment_UNSAFE("1", M::SlotType::RangeWeapon), nullptr);
	EXPECT_FALSE(session.equipment().IsEquipmentLost("1"));
	// Recovery puts the rifle back into the inventory only; the player has to equip it again.
	EXPECT_FALSE(session.equipment().EquippedRangeWeaponId().has_value());
	EXPECT_EQ(session.results().DroneChargesCurrent(), 2);
	EXPECT_EQ(session.results().GetDroneLoadCapacity(), 4000);

	// One flight per raid: the knife stays lost and no charge is spent.
	const Bytes before = session.Profile();
	session.Spend({1});
	EXPECT_EQ(session.Profile(), before);
	EXPECT_TRUE(session.equipment().IsEquipmentLost("2"));
	EXPECT_TRUE(session.Take().empty());
}

TEST(MatchResultsModule, DroneFlightIssuesPickedItemsWithTheirModules)
{
	RaidSession session;
	session.Register(Raid(false, {4}, {-1, 1, -1, -1}));
	// The load is the same as for the bare rifle 0, so the attached modules add no weight.
	session.Spend({4}); // 3000 units
	// This one is the picked rifle, issued as new with id "3"; start rifle "1" was not selected
	// and stays lost.
	EXPECT_EQ(session.Count("Rifle_AK"), 1);
	EXPECT_EQ(session.equipment().GetDefId("3"), "Rifle_AK");
	EXPECT_EQ(session.equipment().GetDefId("4"), "Module_Muzzle");
	EXPECT_EQ(session.equipment().GetDefId("5"), "Module_Scope");
	EXPECT_TRUE(session.equipment().IsEquipmentLost("1"));
}

TEST(MatchResultsModule, DroneFlightWorksOnAReloadedProfile)
{
	// Everything the flight reads is in the state: a core loaded from the profile flies the same.
	RaidSession played;
	played.Register(Raid(false, {2, 3}, {0, 1, -1, -1}));
	played.core.SerializedState();
	// The copy has to be taken before played flies, so that both cores start the flight from the
	// same state.
	const S::UserProfile saved = played.core.Profile();

	Session reloaded(saved, RaidDefinitions(), true);
	// Both flights must run at the same command time, or a difference in the resulting bytes could
	// come from the clock.
	reloaded.executor.Timestamp = played.executor.Timestamp;
	// Building reloaded made its executor the current one, so this command runs there and leaves
	// played untouched.
	C::MatchResultsModule::TrySpendDrone(Indexes{0, 3});
	reloaded.core.SerializedState();
	S::UserProfile reloadedProfile = reloaded.core.Profile();
	// Profile() zeroes the serial number of played in the same way, which leaves only module
	// states to compare.
	reloadedProfile.CommandSerialNumber = 0;
	const Bytes afterReload = Serializer::Implementation()->Serialize(reloadedProfile);

	// Switches back to the first core; otherwise played.Spend would fly the drone of reloaded a
	// second time.
	SharedLogicCommand::SetCommandExecutor(&played.executor);
	played.Spend({0, 3});
	EXPECT_EQ(played.Profile(), afterReload);
	EXPECT_EQ(played.Count("Rifle_AK"), 1);
}

TEST(MatchResultsModule, DroneFlightIsRefusedWithoutItsConditions)
{
	struct Case
	{
		const char* Name;
		bool Extracted;
		std::function<void(RaidSession&)> Prepare;
		Indexes Selection;
		// Compared only where CanSpendDrone is asked. The first two rows skip that call, so their
		// NONE is a filler.
		Code Expected;
	};
	const std::vector<Case> cases = {
		{"empty selection", false, [](RaidSession&) {}, {}, Code::NONE},
		{"after an extraction", true, [](RaidSession&) {}, {2}, Code::NONE},
		{"no charge",
	     false,
	     [](RaidSession&) { C::MatchResultsModule::SetDroneChargesDEV(0); },
	     {2},
	     Code::OutOfCharge},
		{"overloaded", false, [](RaidSession&) {}, {0, 5}, Code::NoFreeLoad},              // 5000 of 4000
		{"too many items", false, [](RaidSession&) {}, {1, 2, 3, 5, 6}, Code::NoFreeRoom}, // 5 items
	};
	for (const Case& testCase : cases)
	{
		RaidSession session;
		session.Register(Raid(testCase.Extracted, {2, 3, 5, 6}, {0, 1, -1, -1}));
		// Runs before the snapshot, so that what it changes, such as setting the charges to 0,
		// belongs to the baseline.
		testCase.Prepare(session);
		session.Take();
		if (!testCase.Selection.empty() && !testCase.Extracted)
		{
			// Starts as NONE, which differs from the codes expected here, so a check that returns
			// false without giving a reason fails the test.
			Code code = Code::NONE;
			EXPECT_FALSE(session.results().CanSpendDrone(testCase.Selection, code)) << testCase.Name;
			EXPECT_EQ(code, testCase.Expected) << testCase.Name;
		}
		const Bytes before = session.Profile();
		session.Spend(testCase.Selection);
		EXPECT_EQ(session.Profile(), before) << testCase.Name;
		EXPECT_TRUE(session.Take().empty()) << testCase.Name;
		EXPECT_GE(session.results().DroneChargesCurrent(), 0) << testCase.Name;
	}
}

TEST(MatchResultsModule, MalformedDroneSelectionThrowsAndChangesNothing)
{
	// In turn: a repeated index, the empty-slot mark, an item of the table that was never carried,
	// an index outside the table, and a repeat that is not adjacent. A well-formed selection that
	// cannot fly is refused silently; these throw.
	for (const Indexes& selection : {Indexes{2, 2}, Indexes{-1}, Indexes{7}, Indexes{99}, Indexes{0, 3, 0}})
	{
		RaidSession session;
		session.Register(Raid(false, {2, 3}, {0, 1, -1, -1}));
		const Bytes before = session.Profile();
		EXPECT_THROW(session.Spend(selection), std::exception) << ::testing::PrintToString(selection);
		EXPECT_EQ(session.Profile(), before) << ::testing::PrintToString(selection);
	}
}

TEST(MatchResultsModule, InconsistentResultThrowsAndChangesNothing)
{
	// Item 4 is listed both in the backpack and as worn; one item may be in one place only.
	M::MatchResultData twice = Raid(true, {2, 4}, {4, -1, -1, -1});
	// -1 is allowed for an empty slot but not as an entry of the backpack.
	M::MatchResultData minusOne = Raid(true, {-1}, {-1, -1, -1, -1});
	M::MatchResultData outside = Raid(true, {8}, {-1, -1, -1, -1});
	// Index 2 is the watch, which fits no equipment slot.
	M::MatchResultData lootWorn = Raid(true, {}, {2, -1, -1, -1});
	M::MatchResultData wrongStart = Raid(true, {}, {-1, -1, -1, -1});
	wrongStart.startEquipmentItemIds = Indexes{5, 1, -1, -1}; // a vest as the equipped rifle
	M::MatchResultData unequippedStart = Raid(true, {}, {-1, -1, -1, -1});
	unequippedStart.startEquipmentItemIds = Indexes{0, 1, 5, -1}; // no body armour is equipped
	// Gets a third module on rifle 4, after the two that RaidTable gives it. The change touches
	// this record alone, since each Raid call builds its own table.
	M::MatchResultData badModule = Raid(true, {4}, {-1, -1, -1, -1});
	(*badModule.itemsInMatch)[4].weaponModules->push_back({2, std::nullopt});
	for (const M::MatchResultData& result :
	     {twice, minusOne, outside, lootWorn, wrongStart, unequippedStart, badModule})
	{
		RaidSession session;
		const Bytes before = session.Profile();
		EXPECT_THROW(session.Register(result), std::exception);
		EXPECT_EQ(session.Profile(), before);
	}
	RaidSession session;
	EXPECT_THROW(C::MatchResultsModule::RegisterResult(std::optional<M::MatchResultData>()),
	             platform::runtime::RuntimeError);
}

TEST(MatchResultsModule, RechargeBuysOneChargeWithinTheLimit)
{
	RaidSession session;
	C::CurrencyModule::AddCurrency(Zarnok::CurrencyType::Hard, 7);
	session.Take();

	// The limit is checked before the payment: the 7 hard stay, and no "charges" line appears.
	C::MatchResultsModule::TryRechargeDrone(); // at the limit, with enough hard currency
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"recharges IsMaxCharge"}));

	C::MatchResultsModule::SetDroneChargesDEV(1);
	session.Take();
	// Buys a single charge, 1 to 2, instead of filling up to 3, and leaves 7 - 5 = 2 hard.
	C::MatchResultsModule::TryRechargeDrone();
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"charges 2", "recharges NONE"}));
	EXPECT_EQ(session.Module<M::CurrencyModule>().GetCurrencyCount(Zarnok::CurrencyType::Hard), 2);

	C::MatchResultsModule::TryRechargeDrone(); // 2 hard left, 5 needed
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"recharges NotEnoughHardMoney"}));
	EXPECT_EQ(session.results().DroneChargesCurrent(), 2);
}

TEST(MatchResultsModule, BoostPriceRoundsTheExtraLoadHalfToEven)
{
	struct Case
	{
		// The rounding applies to the finished price, not to the thousands: 2500 extra units at 30
		// give 2.5 x 30 = 75, whereas rounding 2.5 to 2 first would give 60.
		int32_t PricePerUnit;
		Indexes Selection;
		int32_t Expected;
	};
	const std::vector<Case> cases = {
		{30, {0, 5, 1, 6}, 75}, // 6500 units: 2500 above the capacity of 4000, at 30 per 1000
		{1, {0, 6, 1}, 0},      // 500 above: 0.5 rounds to 0
		{1, {0, 5, 1}, 2},      // 1500 above: 1.5 rounds to 2
		{1, {0, 5, 1, 6}, 2},   // 2500 above: 2.5 rounds to 2
		{30, {0, 2}, 0},        // 3100, below the capacity
		{30, {}, 0},
		{30, {0, 0, 0, 0}, 180}, // 12000 counts as the maximum of 10000
	};
	for (const Case& testCase : cases)
	{
		RaidSession session(testCase.PricePerUnit);
		// Nothing was carried or worn, yet items 5 and 6 still have a price: the weights come from
		// the registered table. Repeated indexes are accepted here too, unlike in a flight.
		session.Register(Raid(false, {}, {-1, -1, -1, -1}));
		EXPECT_EQ(session.results().GetDroneBoostPrice(testCase.Selection), testCase.Expected)
			<< ::testing::PrintToString(testCase.Selection);
	}
}

TEST(MatchResultsModule, BoostRaisesTheCapacityAndNeverLowersIt)
{
	RaidSession session;
	session.Register(Raid(false, {}, {-1, -1, -1, -1}));
	session.Take();

	C::MatchResultsModule::TryBoostDrone(Indexes{0, 5, 1, 6});
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"capacity 6500", "boosts NONE"}));
	// 100 - 75 = 25 soft are left, too little for the paid boost tried below.
	EXPECT_EQ(session.Soft(), 25);

	C::MatchResultsModule::TryBoostDrone(Indexes{2}); // free, and lighter than the capacity bought
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"capacity 6500", "boosts NONE"}));
	EXPECT_EQ(session.results().GetDroneLoadCapacity(), 6500);

	// The price counts from the capacity already bought, 9000 - 6500, not from the basic 4000.
	C::MatchResultsModule::TryBoostDrone(Indexes{0, 0, 0}); // 9000: 2500 above at 30 = 75, with 25 soft
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"boosts NotEnoughSoftMoney"}));

	// 10000 is the highest capacity; from there a boost is refused even for an empty selection
	// that would cost nothing.
	C::MatchResultsModule::SetDroneBoostDEV(10000);
	session.Take();
	C::MatchResultsModule::TryBoostDrone(Indexes{});
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"boosts IsMaxBoost"}));
	EXPECT_EQ(session.Soft(), 25);
}

TEST(MatchResultsModule, ChargesNeverGoNegative)
{
	RaidSession session;
	auto& routing = session.Module<M::ItemsRoutingModule>();
	// A removal is all or nothing: asking for 4 of 3 charges takes none.
	EXPECT_FALSE(routing.RemoveItem(M::ItemData{"Drone_Charge", 4}, std::nullopt));
	EXPECT_EQ(session.results().DroneChargesCurrent(), 3);
	// A negative amount is ignored; it is not clamped to 0.
	C::MatchResultsModule::SetDroneChargesDEV(-1);
	EXPECT_EQ(session.results().DroneChargesCurrent(), 3);
	EXPECT_TRUE(routing.RemoveItem(M::ItemData{"Drone_Charge", 3}, std::nullopt));
	EXPECT_EQ(session.results().DroneChargesCurrent(), 0);
	EXPECT_FALSE(routing.RemoveItem(M::ItemData{"Drone_Charge", 1}, std::nullopt));
	EXPECT_EQ(session.results().DroneChargesCurrent(), 0);
}

TEST(MatchResultsModule, StoresDroneChargesAndSellsLootByCount)
{
	RaidSession session;
	// The surplus charge is dropped, so the count stays at the limit.
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Drone_Charge", 1}); // the limit is 3
	EXPECT_EQ(session.results().DroneChargesCurrent(), 3);
	C::MatchResultsModule::SetDroneChargesDEV(1);
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Drone_Charge", 2});
	EXPECT_EQ(session.Count("Drone_Charge"), 3);

	// Loot is turned into soft currency on arrival and never stored: 100 + 3 x 40 = 220.
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Loot_Watch", 3}); // 3 x 40
	EXPECT_EQ(session.Soft(), 220);
	EXPECT_EQ(session.Count("Loot_Watch"), 0);
	// 100,000,000 x 40 = 4,000,000,000 exceeds the largest int32_t, 2,147,483,647, so the sale
	// could not be credited.
	EXPECT_FALSE(session.Module<M::ItemsRoutingModule>().ItemCanBeAdded(M::ItemData{"Loot_Watch", 100'000'000}));
}

} // namespace
