/*
 * Checks the disassembling module against small hand-made definitions, from the command call down
 * to stored state and events. A session subscribes to the module's events as it is built; each
 * test then gains items, runs the disassemble command and compares counts, event lines or
 * serialized bytes. Commands carry no session argument, so the session object has to exist before
 * the first command. Event lines pile up in a shared log, which is why tests empty it before the
 * step they want to judge.
 */
#include "shared_logic/modules/DisassemblingModule.h"

#include "shared_logic/modules/EquipmentModule.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;
using Zarnok::CurrencyType;
using Zarnok::ItemType;
using Id = std::optional<std::string>;

/// Light and heavy armour, a knife and stims break down; the light yield is 2..5 scrap, the heavy one 10..20
/// scrap and 1..3 wire. A paid maximum-yield attempt costs 25 hard.
Zarnok::Definitions DisassemblyDefinitions()
{
	Zarnok::Definitions defs = SampleDefinitions();
	for (const auto& [id, type] : std::vector<std::pair<const char*, ItemType>>{{"Material_Scrap", ItemType::Material},
	                                                                            {"Material_Wire", ItemType::Material},
	                                                                            {"Armor_Light", ItemType::BodyArmor},
	                                                                            {"Armor_Heavy", ItemType::BodyArmor},
	                                                                            {"Knife", ItemType::MeleeWeapon}})
	{
		// Only items new to the sample set get a row here. Supply_Stim and Supply_AidKit are used
		// by the tests without one, so both have to come from SampleDefinitions.
		defs.ItemDefs.push_back(Item(id, type));
	}
	defs.BodyArmorDefs = {{"Armor_Light"}, {"Armor_Heavy"}};
	defs.MeleeWeaponDefs.resize(1);
	defs.MeleeWeaponDefs[0].Id = "Knife";
	// Three items share Yield_Light, so a maximum attempt on the armour, the knife or a stim gives
	// the same 5 scrap. Supply_AidKit has no row on purpose: the refusal test relies on that.
	defs.DisassemblingDefs = {{"Armor_Light", "Yield_Light"},
	                          {"Armor_Heavy", "Yield_Heavy"},
	                          {"Knife", "Yield_Light"},
	                          {"Supply_Stim", "Yield_Light"}};
	defs.ProductComponentDefs.push_back({"Yield_Light", "Material_Scrap", 2, 5});
	defs.ProductComponentDefs.push_back({"Yield_Heavy", "Material_Scrap", 10, 20});
	defs.ProductComponentDefs.push_back({"Yield_Heavy", "Material_Wire", 1, 3});
	// Runs once the definition lists are complete; rows pushed after this call would miss whatever
	// it prepares from them.
	defs.OnAfterDeserialize();
	defs.CommonSettings.DisassemblePrice_Hard = 25;
	return defs;
}

struct DisassemblySession : Session
{
	DisassemblySession() : Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), DisassemblyDefinitions()), log(*this)
	{
		auto& module = Module<M::DisassemblingModule>();
		log.Watch(module.OnMaterialChanged, "OnMaterialChanged");
		log.Watch(module.OnItemDisassembled, "OnItemDisassembled");
		// The prefix keeps this money event apart from those of other modules in the same log, and
		// OwnEvents filters on it.
		log.Watch(module.onMoneySpent, "disassembling.onMoneySpent");
	}
	int32_t Count(const char* itemId) { return Module<M::ItemsRoutingModule>().GetItemCount(std::string(itemId)); }
	int32_t Attempts() { return Module<M::MetaModule>().State.DisassembleAttempts; }
	/// Gains `count` of the item; returns the allocated ids handed out meanwhile (none for counted items).
	std::vector<std::string> Gain(const char* itemId, int32_t count)
	{
		// Ids are worked out from the allocation counter: if it goes from 0 to 3 while three
		// armours are gained, the result is "1", "2", "3". Counted items leave the counter alone,
		// so the loop does not run.
		const int32_t before = Module<M::ItemsRoutingModule>().State.LastAllocatedId;
		C::ItemsRoutingModule::TryAddItem(M::ItemData{itemId, count});
		std::vector<std::string> ids;
		for (int32_t id = before + 1; id <= Module<M::ItemsRoutingModule>().State.LastAllocatedId; ++id)
		{
			ids.push_back(std::to_string(id));
		}
		return ids;
	}
	/// The disassembling module's own events since the last call.
	Lines OwnEvents()
	{
		Lines own;
		// Taking the log also discards the lines that fail the filter, so a later call cannot
		// recover events of other modules.
		for (const std::string& line : log.Take())
		{
			if (line.starts_with("OnMaterialChanged") || line.starts_with("OnItemDisassembled") ||
			    line.starts_with("disassembling."))
			{
				own.push_back(line);
			}
		}
		return own;
	}

	EventLog log;
};

// The light armour's maximum is 5 scrap, so the three successful attempts bring the total to 5, 10
// and 15. The first two use up the free attempts; the third needs 25 hard and is tried once with
// 24 and once with 25.
TEST(DisassemblingModule, MaximumYieldIsFreeTwiceThenCostsTheHardPrice)
{
	DisassemblySession session;
	const std::vector<std::string> armours = session.Gain("Armor_Light", 3);
	ASSERT_EQ(armours.size(), 3u);
	session.log.Take();
	C::DisassemblingModule::DisassembleItem(armours[0], Id("Armor_Light"), true);
	// The first event carries the new total of the material, the second the yield of this one
	// item. Both are 5 here because the stock started empty; on the third armour they differ, 15
	// against 5.
	EXPECT_EQ(session.OwnEvents(), (Lines{"OnMaterialChanged(Material_Scrap, 5)",
	                                      "OnItemDisassembled(" + armours[0] + ", Armor_Light, [Material_Scrap 5])"}));
	C::DisassemblingModule::DisassembleItem(armours[1], Id("Armor_Light"), true);
	EXPECT_EQ(session.Count("Material_Scrap"), 10);
	EXPECT_EQ(session.Count("Currency_Hard"), 0) << "free, whatever the balance";
	EXPECT_EQ(session.Module<M::MetaModule>().FreeDisassembleAttemptsLeft(), 0);
	session.log.Take();

	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 24);
	// Comparing the bytes of all modules catches partial work that single counts would miss, such
	// as a consumed attempt or a lost armour.
	const auto before = AllStateBytes(session);
	C::DisassemblingModule::DisassembleItem(armours[2], Id("Armor_Light"), true);
	EXPECT_EQ(AllStateBytes(session), before) << "24 of 25 hard: the armour stays owned";
	EXPECT_EQ(session.Module<M::EquipmentModule>().GetDefId(armours[2]), Id("Armor_Light"));

	// Tops the balance up from 24 to exactly 25, which shows that the price may use up the whole
	// balance.
	C::CurrencyModule::AddCurrency(CurrencyType::Hard, 1);
	session.log.Take();
	C::DisassemblingModule::DisassembleItem(armours[2], Id("Armor_Light"), true);
	EXPECT_EQ(session.Count("Currency_Hard"), 0);
	EXPECT_EQ(session.Count("Material_Scrap"), 15);
	EXPECT_EQ(session.Attempts(), 3);
	// The order matters as well: material first, then the item, and the payment last.
	EXPECT_EQ(session.OwnEvents(), (Lines{"OnMaterialChanged(Material_Scrap, 15)",
	                                      "OnItemDisassembled(" + armours[2] + ", Armor_Light, [Material_Scrap 5])",
	                                      "disassembling.onMoneySpent(Hard, 25)"}));
}

TEST(DisassemblingModule, NormalYieldDrawsEachCountWithinItsRangeAndNeverPays)
{
	DisassemblySession session;
	// Both free attempts are used up beforehand, so a normal disassembly that wrongly counted as a
	// paid one would show. The counter must still read 2 after twenty items.
	C::MetaModule::IncreaseDisassembleAttempts();
	C::MetaModule::IncreaseDisassembleAttempts();
	// Body armour is not equipped when gained, so none of the twenty is refused as equipped.
	const std::vector<std::string> armours = session.Gain("Armor_Heavy", 20);
	std::set<int32_t> scrapCounts;
	for (const std::string& armour : armours)
	{
		const int32_t scrap = session.Count("Material_Scrap");
		const int32_t wire = session.Count("Material_Wire");
		// The generator's state is captured per item, because every normal disassembly has to
		// advance it, not just the first.
		const auto random = StateBytes<M::RandomModule>(session);
		C::DisassemblingModule::DisassembleItem(armour, Id("Armor_Heavy"), false);
		EXPECT_NE(StateBytes<M::RandomModule>(session), random) << "random counts are drawn";
		const int32_t scrapGained = session.Count("Material_Scrap") - scrap;
		const int32_t wireGained = session.Count("Material_Wire") - wire;
		EXPECT_TRUE(scrapGained >= 10 && scrapGained <= 20) << scrapGained;
		EXPECT_TRUE(wireGained >= 1 && wireGained <= 3) << wireGained;
		scrapCounts.insert(scrapGained);
	}
	// Range checks alone would also pass if each item gave the same amount; at least two different
	// scrap gains rule that out.
	EXPECT_GT(scrapCounts.size(), 1u) << "the counts vary";
	EXPECT_EQ(session.Attempts(), 2);
	EXPECT_EQ(session.Count("Currency_Hard"), 0);
	EXPECT_EQ(session.Count("Currency_Soft"), 100);
	EXPECT_EQ(session.Count("Armor_Heavy"), 0);
}

TEST(DisassemblingModule, RefusedDisassembliesChangeNothing)
{
	DisassemblySession session;
	const std::string light = session.Gain("Armor_Light", 1).at(0);
	const std::string knife = session.Gain("Knife", 1).at(0);
	// The first melee weapon is equipped on gain, and the knife case below depends on it. Without
	// this check the case could fail for an unclear reason.
	ASSERT_TRUE(session.Module<M::EquipmentModule>().EquipmentIsEquipped(knife, M::SlotType::MeleeWeapon));
	struct Case
	{
		const char* label;
		Id allocatedId;
		Id defId;
	};
	const std::vector<Case> cases{
		{"no definition id", light, std::nullopt},
		{"an item without disassembling row", std::nullopt, Id("Supply_AidKit")},
		{"an allocated id nobody owns", Id("99"), Id("Armor_Light")},
		// The light armour named as the heavy one would yield the heavy product.
		{"an allocated id of another definition", light, Id("Armor_Heavy")},
		{"no allocated id for a single item", std::nullopt, Id("Armor_Light")},
		{"the equipped knife", knife, Id("Knife")},
		{"a counted item not owned", std::nullopt, Id("Supply_Stim")},
	};
	for (const Case& c : cases)
	{
		// Both modes run, since the maximum mode could also touch the attempt counter or the
		// balance before refusing. With no attempts used yet, a missing price cannot be the cause
		// of the refusal.
		for (const bool maxAmount : {false, true})
		{
			session.log.Take();
			const auto before = AllStateBytes(session);
			C::DisassemblingModule::DisassembleItem(c.allocatedId, c.defId, maxAmount);
			EXPECT_EQ(AllStateBytes(session), before) << c.label << " max " << maxAmount;
			EXPECT_TRUE(session.OwnEvents().empty()) << c.label;
		}
	}
}

// A counted item has no allocated id, so the command gets none. One of the two stims goes, the
// yield is the full 5 scrap and one attempt is counted.
TEST(DisassemblingModule, CountedItemLosesExactlyOne)
{
	DisassemblySession session;
	session.Gain("Supply_Stim", 2);
	C::DisassemblingModule::DisassembleItem(std::nullopt, Id("Supply_Stim"), true);
	EXPECT_EQ(session.Count("Supply_Stim"), 1);
	EXPECT_EQ(session.Count("Material_Scrap"), 5);
	EXPECT_EQ(session.Attempts(), 1);
}

TEST(DisassemblingModule, MaterialEntriesStayAtZeroInOrderOfFirstGain)
{
	DisassemblySession session;
	auto& module = session.Module<M::DisassemblingModule>();
	EXPECT_EQ(StateBytes<M::DisassemblingModule>(session), (Bytes{0x91, 0x90}));
	session.Gain("Material_Scrap", 3);
	session.Gain("Material_Wire", 1);
	session.log.Take();
	auto& routing = session.Module<M::ItemsRoutingModule>();
	// Asking for 4 of 3 must fail without taking any, otherwise the following removal of exactly 3
	// could not succeed.
	EXPECT_FALSE(routing.RemoveItem(M::ItemData{"Material_Scrap", 4}, std::nullopt));
	EXPECT_TRUE(routing.RemoveItem(M::ItemData{"Material_Scrap", 3}, std::nullopt));
	EXPECT_EQ(session.Count("Material_Scrap"), 0);
	// A material used up completely keeps its entry with count 0, whereas an id that was never
	// gained gives no entry at all.
	const std::optional<M::MaterialState> scrap = module.GetMaterialStateClone("Material_Scrap");
	ASSERT_TRUE(scrap.has_value());
	EXPECT_EQ(scrap->Count, 0);
	EXPECT_FALSE(module.GetMaterialStateClone("Material_Nope").has_value());
	const std::string scrapId = "Material_Scrap";
	const std::string wireId = "Material_Wire";
	// Scrap was gained first and stays ahead of wire even at 0. Each id is followed by its count:
	// 0 for scrap, 1 for wire.
	Bytes expected{0x91, 0x92, 0x92, 0xae};
	expected.insert(expected.end(), scrapId.begin(), scrapId.end());
	expected.insert(expected.end(), {0x00, 0x92, 0xad});
	expected.insert(expected.end(), wireId.begin(), wireId.end());
	expected.push_back(0x01);
	EXPECT_EQ(StateBytes<M::DisassemblingModule>(session), expected);
}

} // namespace
