/*
 * Exercises the definition tables from hand-built rows up to the shipped data folder. Rows live in
 * list fields, and OnAfterDeserialize derives the id dictionaries and CommonSettings from them, so
 * a test that fills or changes a list calls it before looking anything up. Build starts from a
 * base catalogue, replaces the pages it is given and throws DefinitionsError for a bad page, while
 * FindDefinitionProblems returns its findings as texts. The last group loads the shipped folder
 * once and checks that its rows cover what the game's rules need.
 */
#include "shared_logic/engine/definitions/Definitions.h"

#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/engine/definitions/DefinitionsValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
using TavrikLib::SharedLogic::DefinitionPages;
using TavrikLib::SharedLogic::DefinitionsUtils;
using Zarnok::Definitions;
using Zarnok::DefinitionsError;

// Falls back to the working directory when the variable is unset, so the shipped-data tests then
// depend on where they are started.
std::filesystem::path DataFolder()
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

Zarnok::ItemDef Item(std::string id)
{
	Zarnok::ItemDef item;
	item.Id = std::move(id);
	return item;
}

// Turns the outcome of a rebuild into a text: the error message, or an empty string when nothing
// was thrown. Exceptions of another type pass through and fail the test.
std::string ErrorOf(Definitions& defs)
{
	try
	{
		defs.OnAfterDeserialize();
	}
	catch (const DefinitionsError& error)
	{
		return error.what();
	}
	return {};
}

TEST(Definitions, DictionariesViewTheListRowsInOrder)
{
	Definitions defs;
	defs.OnAfterDeserialize();
	EXPECT_EQ(defs.ItemDefDict.Count(), 0u);
	defs.ItemDefs = {Item("b"), Item("a")};
	defs.CommonSettingsDefs = {{"AmmoTotalMaxRifle", "90"}};
	defs.OnAfterDeserialize();
	// The second rebuild must start from cleared dictionaries; otherwise "b" and "a" would be
	// reported as duplicates of themselves.
	defs.OnAfterDeserialize();
	ASSERT_EQ(defs.ItemDefDict.Count(), 2u);
	EXPECT_EQ(defs.ItemDefDict.EntryAt(0).Key(), "b");
	// Dictionary values are pointers into ItemDefs, so replacing or growing the list calls for
	// another rebuild before the next lookup.
	EXPECT_EQ(defs.ItemDefDict.At("a"), &defs.ItemDefs[1]) << "the dictionary shares the list's row";
	EXPECT_EQ(defs.CommonSettings.AmmoTotalMaxRifle, 90);
}

TEST(Definitions, RebuildFailsNamingPageAndRowForRepeatedOrMissingIds)
{
	Definitions defs;
	defs.ItemDefs = {Item("a"), Item("b"), Item("a")};
	// Row numbers in messages count from 0, and the repeat is blamed rather than the first use:
	// the third item "a" is row 2.
	EXPECT_NE(ErrorOf(defs).find("page 'Items', row 2: duplicate Id 'a'"), std::string::npos) << ErrorOf(defs);
	defs.ItemDefs = {Item("a"), Item("")};
	EXPECT_NE(ErrorOf(defs).find("page 'Items', row 1: the row has no Id"), std::string::npos);
	defs.ItemDefs = {};
	defs.CurrencyDefs = {{Zarnok::CurrencyType::Soft, "x"}, {Zarnok::CurrencyType::Soft, "x"}};
	EXPECT_EQ(ErrorOf(defs), "") << "tables without a dictionary may repeat rows";
}

TEST(Definitions, CloneTablesCopiesRowsAndLeavesTheSourceIntact)
{
	Definitions defs;
	defs.ItemDefs = {Item("a")};
	defs.CommonSettingsDefs = {{"LooterDroneChargesLimit", "3"}};
	defs.OnAfterDeserialize();
	Definitions copy = Definitions::CloneTables(defs);
	// A clone carries the rows but not what is derived from them. Its dictionary is empty and its
	// limit reads 0, although the source row says "3", until the copy is rebuilt.
	EXPECT_EQ(copy.ItemDefDict.Count(), 0u);
	EXPECT_EQ(copy.CommonSettings.LooterDroneChargesLimit, 0);
	copy.OnAfterDeserialize();
	EXPECT_EQ(copy.ItemDefDict.At("a"), &copy.ItemDefs[0]);
	EXPECT_EQ(defs.ItemDefDict.At("a"), &defs.ItemDefs[0]);
	Definitions moved = std::move(copy);
	// A moved vector hands over its buffer, so the row addresses held by the dictionary still
	// match the list of the new owner.
	EXPECT_EQ(moved.ItemDefDict.At("a"), &moved.ItemDefs[0]) << "moving keeps dictionaries valid";
}

TEST(Definitions, RecordHelpersSplitIdsAndIntersectTags)
{
	Zarnok::UnitDef unit;
	unit.FoundOnMap = "Map_A,,Map_B";
	// Splitting keeps empty parts: two commas in a row give an empty id in the middle, and an
	// empty text gives one empty id, not an empty list. Callers have to expect "" among the ids.
	EXPECT_EQ(unit.FoundOnMapIds(), (std::vector<std::string>{"Map_A", "", "Map_B"}));
	unit.Visuals = "";
	EXPECT_EQ(unit.VisualsIds(), (std::vector<std::string>{""}));

	Zarnok::LootableMappingDef a;
	Zarnok::LootableMappingDef b;
	a.ExclusionTags = {"Weapon", "Rare"};
	b.ExclusionTags = {"weapon"};
	// Tags are compared with case, so "Weapon" and "weapon" do not meet.
	EXPECT_FALSE(a.ExclusionTagsIntersect(b));
	b.ExclusionTags = {"Module", "Rare"};
	EXPECT_TRUE(a.ExclusionTagsIntersect(b));
	EXPECT_TRUE(b.ExclusionTagsIntersect(a));
	b.ExclusionTags = {};
	EXPECT_FALSE(a.ExclusionTagsIntersect(b));
}

TEST(Definitions, CheckAcceptsZeroCountMaxAndFreeCountTextsButRefusesInvertedRanges)
{
	Definitions defs;
	defs.ItemDefs = {Item("kept")};
	// The last two numbers are CountMin and CountMax. A CountMax of 0 sets no upper bound, so 2
	// with 0 passes; 4 with 3 is inverted, and -1 is below zero even without a bound. The bad
	// pairs are rows 3 and 4.
	defs.ProductComponentDefs = {
		{"P", "kept", 2, 0}, {"P", "kept", 0, 0}, {"P", "kept", 1, 3}, {"P", "kept", 4, 3}, {"P", "kept", -1, 0}};
	// The third text is the count, and neither "" nor "many" is reported. The unknown item in row
	// 2 is.
	defs.DailyRewardDefs = {{Zarnok::DailyRewardType::Item, "kept", ""},
	                        {Zarnok::DailyRewardType::Item, "kept", "many"},
	                        {Zarnok::DailyRewardType::Item, "gone", "1"}};
	defs.OnAfterDeserialize();
	EXPECT_EQ(TavrikLib::SharedLogic::FindDefinitionProblems(defs),
	          (std::vector<std::string>{"page 'ProductsComponents', row 3: CountMin must be 0..CountMax",
	                                    "page 'ProductsComponents', row 4: CountMin must be 0..CountMax",
	                                    "page 'DailyRewards', row 2: item 'gone' does not exist"}));
}

TEST(Definitions, BuildReplacesOnlyTheGivenPagesAndFillsBothPremiumTables)
{
	Definitions base;
	base.ItemDefs = {Item("kept")};
	base.OnAfterDeserialize();
	DefinitionPages pages;
	pages.Add("ProductsComponents", R"([{"ProductId": "P", "ItemId": "kept", "CountMin": 1, "CountMax": 1}])");
	// One page feeds two tables: PremiumItemDefs takes the price, given as text and read as the
	// number 30, and PremiumShopItemDefs takes the tab.
	pages.Add("PremiumShopItems", R"([{"Id": "Gem", "ProductTag": "P", "Price": "30", "TabId": "Chests"}])");
	const Definitions built = DefinitionsUtils::Build(base, pages);
	EXPECT_EQ(built.ItemDefs.size(), 1u);
	ASSERT_EQ(built.PremiumItemDefs.size(), 1u);
	EXPECT_EQ(built.PremiumItemDefs[0].Price, 30);
	ASSERT_EQ(built.PremiumShopItemDefs.size(), 1u);
	EXPECT_EQ(built.PremiumShopItemDefs[0].TabId, "Chests");
	EXPECT_TRUE(built.PremiumShopItemDefDict.Contains("Gem"));
}

TEST(Definitions, BuildRejectsBrokenPagesAndReferences)
{
	const Definitions base;
	struct Case
	{
		const char* page;
		const char* json;
		const char* fragment;
	};
	// The cases cover a text in a number member, a repeated id, references to items that do not
	// exist, and a rank range whose minimum 5 exceeds its maximum 1. The base is empty, so no
	// reference can be met by an existing row.
	for (const Case& c : {
			 Case{"Items", R"([{"Id": "a", "Weight": "heavy"}])", "page 'Items', row 0, member Weight"},
			 Case{"Items", R"([{"Id": "a"}, {"Id": "a"}])", "page 'Items', row 1: duplicate Id 'a'"},
			 Case{"Craft", R"([{"Id": "nothing", "ProductId": "none"}])",
	              "page 'Craft', row 0: crafted item 'nothing'"},
			 Case{"StartItems", R"([{"Id": "ghost", "Count": 1}])", "page 'StartItems', row 0"},
			 Case{"MercsOffers", R"([{"Id": "o", "MinRankPoints": 5, "MaxRankPoints": 1}])", "MinRankPoints"},
		 })
	{
		DefinitionPages pages;
		pages.Add(c.page, c.json);
		try
		{
			(void)DefinitionsUtils::Build(base, pages);
			// Reached when Build did not throw, which would otherwise let the case pass unnoticed.
			ADD_FAILURE() << c.page << " should fail";
		}
		catch (const DefinitionsError& error)
		{
			EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
		}
	}
}

class ShippedDefinitions : public testing::Test
{
protected:
	// Loading runs once for the whole suite, and the tests share the result through the static
	// pointer, so they must not modify it.
	static void SetUpTestSuite() { defs = new Definitions(DefinitionsUtils::LoadFolder(DataFolder() / "Definitions")); }
	static void TearDownTestSuite() { delete defs; }
	static Definitions* defs;
};
Definitions* ShippedDefinitions::defs = nullptr;

TEST_F(ShippedDefinitions, LoadAndValidate)
{
	EXPECT_TRUE(TavrikLib::SharedLogic::FindDefinitionProblems(*defs).empty());
	EXPECT_GT(defs->CommonSettings.LooterDroneChargesLimit, 0);
	EXPECT_GT(defs->CommonSettings.GetAmmoTotalMax(Zarnok::AmmoType::Shotgun), 0);
	for (const char* id : {"Currency_Soft", "Currency_Hard", "Supply_AidKit", "Melee_Knife"})
	{
		EXPECT_TRUE(defs->ItemDefDict.Contains(id)) << id;
	}
	EXPECT_TRUE(defs->ShopProductDefDict.Contains("Product_AidKit"));
	EXPECT_TRUE(defs->MapDefDict.Contains("Map_Tutorial"));
}

TEST_F(ShippedDefinitions, CoverEveryRule)
{
	std::set<Zarnok::WeaponType> weaponTypes;
	for (const auto& weapon : defs->RangeWeaponDefs)
	{
		weaponTypes.insert(weapon.WeaponType);
	}
	EXPECT_GE(weaponTypes.size(), 3u);
	std::set<std::pair<Zarnok::WeaponModuleType, std::string>> moduleKinds;
	for (const auto& module : defs->WeaponModuleDefs)
	{
		const std::string id = module.Id;
		for (const char* rarity : {"Common", "Uncommon", "Rare"})
		{
			if (id.ends_with(rarity) && !(std::string(rarity) == "Common" && id.ends_with("Uncommon")))
			{
				moduleKinds.insert({module.Type, rarity});
			}
		}
	}
	// A type can add at most three pairs, one for each rarity, so twelve distinct pairs need at
	// least four slot types.
	EXPECT_EQ(moduleKinds.size(), 12u) << "every slot type in every rarity";
	std::set<Zarnok::DailyQuestType> questTypes;
	for (const auto& quest : defs->DailyQuestDefs)
	{
		questTypes.insert(quest.Type);
	}
	EXPECT_EQ(questTypes.size(), 7u);
	EXPECT_GE(defs->DailyQuestDefs.size(), 7u);
	// Without such a map a new player would have nowhere to start.
	EXPECT_TRUE(std::any_of(defs->MapDefs.begin(), defs->MapDefs.end(),
	                        [](const auto& map) { return map.IsUnlockedByDefault && !map.IsHidden; }));
	EXPECT_FALSE(defs->RankRewardDefs.empty());
	EXPECT_FALSE(defs->DailyRewardDefs.empty());
}

TEST_F(ShippedDefinitions, MercenaryPoolsCoverEveryRankPointValue)
{
	for (const Zarnok::MercOfferType pool : {Zarnok::MercOfferType::Free, Zarnok::MercOfferType::Premium})
	{
		std::vector<std::pair<int64_t, int64_t>> ranges;
		for (const auto& offer : defs->MercOfferDefs)
		{
			if (offer.PoolType == pool)
			{
				ranges.emplace_back(offer.MinRankPoints, offer.MaxRankPoints);
			}
		}
		// Sorting by lower bound lets one pass find gaps, whatever order the rows have in the
		// data.
		std::sort(ranges.begin(), ranges.end());
		// Starting at -1 makes the first range begin at 0 or lower. After a range ending at 10 the
		// next may start at 11 at the latest; overlaps are fine. The 64-bit type keeps covered + 1
		// from overflowing once covered reaches INT_MAX.
		int64_t covered = -1;
		for (const auto& [low, high] : ranges)
		{
			EXPECT_LE(low, covered + 1) << "gap before " << low;
			// The maximum matters when a range lies inside an earlier one: 0..100 followed by
			// 10..20 must leave covered at 100.
			covered = std::max(covered, high);
		}
		EXPECT_EQ(covered, INT_MAX);
	}
}

} // namespace
