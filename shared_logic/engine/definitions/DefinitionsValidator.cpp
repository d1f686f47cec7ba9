/*
 * Checks that the rows of a catalogue refer to things that exist in its other tables and that
 * their ranges are not inverted. Each page has a rule that is run on its rows and reports failures
 * into one shared list, so a single pass gathers the problems of the whole catalogue instead of
 * stopping at the first. The validating function turns a non-empty list into one exception.
 * Lookups go through the catalogue's dictionaries, which must therefore be built beforehand.
 */
#include "shared_logic/engine/definitions/DefinitionsValidator.h"

#include "platform/runtime/Enum.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace TavrikLib::SharedLogic
{
namespace
{
using namespace Zarnok;

// Collects failures in the order the checks run: page by page, and by row within a page.
class ProblemList
{
public:
	/// Adds "page 'P', row i: <text>" unless `ok`.
	void Check(bool ok, std::string_view page, std::size_t row, const std::string& text)
	{
		// The row number is the zero-based index in the table, so the first row is reported as row
		// 0.
		if (!ok)
		{
			problems.push_back("page '" + std::string(page) + "', row " + std::to_string(row) + ": " + text);
		}
	}

	// Calls the rule with each row and a check function that already knows the page and the index,
	// so a rule supplies just its condition and text. That function refers to locals of this call
	// and must not be kept after the rule returns.
	template <class T, class Rule>
	void EachRow(std::string_view page, const std::vector<T>& rows, Rule rule)
	{
		for (std::size_t i = 0; i < rows.size(); ++i)
		{
			rule(rows[i], [&, i](bool ok, const std::string& text) { Check(ok, page, i, text); });
		}
	}

	std::vector<std::string> problems;
};

std::string Missing(std::string_view what, const std::string& id)
{
	// Missing("map", "m1") gives "map 'm1' does not exist".
	return std::string(what) + " '" + id + "' does not exist";
}

// A product counts as existing when at least one component row names it. This scans the component
// table for every call, so the cost grows with both the components and the rows that refer to
// products.
bool HasProduct(const Definitions& defs, const std::string& productId)
{
	return std::any_of(defs.ProductComponentDefs.begin(), defs.ProductComponentDefs.end(),
	                   [&](const ProductComponentDef& component) { return component.ProductId == productId; });
}
} // namespace

std::vector<std::string> FindDefinitionProblems(const Definitions& defs)
{
	ProblemList list;
	const auto item = [&defs](const std::string& id) { return defs.ItemDefDict.Contains(id); };
	const auto itemOfType = [&defs](const std::string& id, ItemType type)
	{
		// Find yields a pointer to the stored row pointer, or null for an unknown id; the null
		// test has to come first in the condition below.
		const ItemDef* const* row = defs.ItemDefDict.Find(id);
		return row != nullptr && (*row)->ItemType == type;
	};
	// Shared rule for pages whose rows extend an item: the row's Id must be an item, and of the
	// type that belongs to the page. An Id that exists with another type, such as a Backpack item
	// listed under BodyArmors, is a problem as well.
	const auto itemRow = [&](std::string_view page, const auto& rows, ItemType type)
	{
		list.EachRow(page, rows,
		             [&](const auto& row, auto check) {
						 check(itemOfType(row.Id, type),
			                   "no item '" + row.Id + "' of type " + platform::runtime::EnumToString(type));
					 });
	};
	itemRow("RangeWeapon", defs.RangeWeaponDefs, ItemType::RangeWeapon);
	itemRow("MeleeWeapon", defs.MeleeWeaponDefs, ItemType::MeleeWeapon);
	itemRow("WeaponModules", defs.WeaponModuleDefs, ItemType::WeaponModule);
	itemRow("BodyArmors", defs.BodyArmorDefs, ItemType::BodyArmor);
	itemRow("Backpacks", defs.BackpackDefs, ItemType::Backpack);
	itemRow("Supplies", defs.SupplyDefs, ItemType::Supply);

	// The currency is checked through its ItemId, which is why it does not use the shared rule
	// above.
	list.EachRow("Currency", defs.CurrencyDefs,
	             [&](const CurrencyDef& row, auto check)
	             { check(itemOfType(row.ItemId, ItemType::Currency), Missing("currency item", row.ItemId)); });
	// A count of 0 or less fails just like an unknown item, with the same text.
	list.EachRow("StartItems", defs.StartItemDefs,
	             [&](const StartItemDef& row, auto check)
	             { check(item(row.Id) && row.Count > 0, "start item '" + row.Id + "' must exist with a count"); });
	// Looked up among the supplies rather than the items, so an Id that is an item of another kind
	// fails.
	list.EachRow("AidKits", defs.AidKitDefs,
	             [&](const AidKitDef& row, auto check)
	             { check(defs.SupplyDefDict.Contains(row.Id), Missing("supply", row.Id)); });
	// Both checks run for each row, so a row with an unknown item and an unknown product yields
	// two problems.
	list.EachRow("Craft", defs.CraftDefs,
	             [&](const CraftDef& row, auto check)
	             {
					 check(item(row.Id), Missing("crafted item", row.Id));
					 check(HasProduct(defs, row.ProductId), Missing("product", row.ProductId));
				 });
	list.EachRow("Disassembling", defs.DisassemblingDefs,
	             [&](const DisassemblingDef& row, auto check)
	             {
					 check(item(row.Id), Missing("disassembled item", row.Id));
					 check(HasProduct(defs, row.ProductId), Missing("product", row.ProductId));
				 });
	// CountMin 2 passes with CountMax 5 or 0, and fails with CountMax 1; a negative CountMin fails
	// whatever the maximum is.
	list.EachRow("ProductsComponents", defs.ProductComponentDefs,
	             [&](const ProductComponentDef& row, auto check)
	             {
					 check(item(row.ItemId), Missing("item", row.ItemId));
					 // CountMax 0 is allowed: such a component always yields CountMin.
					 check(row.CountMin >= 0 && (row.CountMax == 0 || row.CountMin <= row.CountMax),
		                   "CountMin must be 0..CountMax");
				 });
	// Here the row's own Id is the product id, whereas the premium page below names its product in
	// ProductTag.
	list.EachRow("ShopProducts", defs.ShopProductDefs,
	             [&](const ShopProductDef& row, auto check)
	             { check(HasProduct(defs, row.Id), Missing("product", row.Id)); });
	list.EachRow("PremiumShopItems", defs.PremiumItemDefs,
	             [&](const PremiumItemDef& row, auto check)
	             { check(HasProduct(defs, row.ProductTag), Missing("product", row.ProductTag)); });
	list.EachRow("LootablesMapping", defs.LootableMappingDefs,
	             [&](const LootableMappingDef& row, auto check)
	             {
					 check(defs.LootableDefDict.Contains(row.LootableId), Missing("lootable", row.LootableId));
					 check(item(row.ItemId), Missing("item", row.ItemId));
				 });
	// Unlike CountMax above, a maximum of 0 has no special meaning: 0..0 passes and 1..0 fails.
	list.EachRow("Lootables", defs.LootableDefs,
	             [&](const LootableDef& row, auto check)
	             { check(row.ItemsMin >= 0 && row.ItemsMin <= row.ItemsMax, "ItemsMin must be 0..ItemsMax"); });
	list.EachRow(
		"EquipmentBuffsPool", defs.EquipmentBuffsPoolDefs,
		[&](const EquipmentBuffsPoolDef& row, auto check)
		{ check(defs.PassiveBuffDefDict.Contains(row.PassiveBuffId), Missing("passive buff", row.PassiveBuffId)); });
	// The unit and the item are separate references: MonsterUnitId must be a known unit, and the
	// row's Id an item of type MonsterPart.
	list.EachRow("MonsterParts", defs.MonsterPartDefs,
	             [&](const MonsterPartDef& row, auto check)
	             {
					 check(defs.UnitDefDict.Contains(row.MonsterUnitId), Missing("unit", row.MonsterUnitId));
					 check(itemOfType(row.Id, ItemType::MonsterPart), Missing("monster part item", row.Id));
				 });
	list.EachRow("MapsMobs", defs.MapMobDefs,
	             [&](const MapMobDef& row, auto check)
	             {
					 check(defs.MapDefDict.Contains(row.MapId), Missing("map", row.MapId));
					 check(defs.UnitDefDict.Contains(row.MobId), Missing("unit", row.MobId));
				 });
	list.EachRow("RanksRewards", defs.RankRewardDefs,
	             [&](const RankRewardDef& row, auto check)
	             {
					 check(defs.RankDefDict.Contains(row.RankId), Missing("rank", row.RankId));
					 // RewardType decides which table RewardParamA refers to, so a new reward type
					 // needs its own case here for its parameter to be checked.
					 switch (row.RewardType)
					 {
						 case RankRewardType::Item:
							 check(item(row.RewardParamA), Missing("item", row.RewardParamA));
							 break;
						 case RankRewardType::Map:
							 check(defs.MapDefDict.Contains(row.RewardParamA), Missing("map", row.RewardParamA));
							 break;
						 case RankRewardType::Recipe:
							 // Recipes are identified by the Id of their Craft row.
							 check(defs.CraftDefDict.Contains(row.RewardParamA), Missing("recipe", row.RewardParamA));
							 break;
					 }
				 });
	list.EachRow("DailyQuests", defs.DailyQuestDefs,
	             [&](const DailyQuestDef& row, auto check)
	             { check(item(row.RewardId), Missing("reward item", row.RewardId)); });
	// Types other than Item take ParamA as a recipe id, so a further reward type would be checked
	// against the recipes unless it gets its own branch.
	list.EachRow("DailyRewards", defs.DailyRewardDefs,
	             [&](const DailyRewardDef& row, auto check)
	             {
					 // A count text that is no number grants 1, so ParamB is not checked.
					 if (row.Type == DailyRewardType::Item)
					 {
						 check(item(row.ParamA), Missing("item", row.ParamA));
					 }
					 else
					 {
						 check(defs.CraftDefDict.Contains(row.ParamA), Missing("recipe", row.ParamA));
					 }
				 });
	// Equal bounds are accepted: 100..100 passes, 101..100 fails.
	list.EachRow("MercsOffers", defs.MercOfferDefs,
	             [&](const MercOfferDef& row, auto check)
	             { check(row.MinRankPoints <= row.MaxRankPoints, "MinRankPoints must not exceed MaxRankPoints"); });
	list.EachRow("MercsOffersEquipment", defs.MercOfferEquipmentDefs,
	             [&](const MercOfferEquipmentDef& row, auto check)
	             {
					 check(defs.MercOfferDefDict.Contains(row.OfferId), Missing("offer", row.OfferId));
					 check(item(row.ItemId), Missing("item", row.ItemId));
				 });
	// Either weapon id may be empty and then passes unchecked; an id that is present must be in
	// the table of its own kind, so a melee weapon in the ranged field is a problem.
	list.EachRow("UnitsWeaponsDefault", defs.UnitWeaponDefaultDefs,
	             [&](const UnitWeaponDefaultDef& row, auto check)
	             {
					 check(defs.UnitDefDict.Contains(row.UnitId), Missing("unit", row.UnitId));
					 check(row.RangedWeaponId.empty() || defs.RangeWeaponDefDict.Contains(row.RangedWeaponId),
		                   Missing("ranged weapon", row.RangedWeaponId));
					 check(row.MeleeWeaponId.empty() || defs.MeleeWeaponDefDict.Contains(row.MeleeWeaponId),
		                   Missing("melee weapon", row.MeleeWeaponId));
				 });
	return list.problems;
}

void ValidateDefinitions(const Definitions& defs)
{
	const std::vector<std::string> problems = FindDefinitionProblems(defs);
	if (problems.empty())
	{
		return;
	}
	// All problems go into one message, each on its own indented line, so a broken set can be
	// corrected in one go.
	std::string message = "definitions do not validate:";
	for (const std::string& problem : problems)
	{
		message += "\n  " + problem;
	}
	throw DefinitionsError(message);
}

} // namespace TavrikLib::SharedLogic
