#pragma once

#include "platform/runtime/OrderedMap.h"
#include "shared_logic/engine/definitions/CommonSettings.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Zarnok
{

/// A dictionary from row `Id` to the row inside its table's list, in list order.
template <class T>
using DefDict = platform::runtime::OrderedMap<std::string, const T*>;

/// A design table that cannot be loaded or does not validate; the message names the page and the row.
class DefinitionsError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

/// One table of the catalogue as ForEachTable hands it out: the page it is read from, the field name, its rows and
/// its dictionary (nullptr_t for tables without one).
template <class List, class Dict>
struct DefinitionTable
{
	using Row = typename std::remove_const_t<List>::value_type;
	static constexpr bool HasDictionary = !std::is_same_v<Dict, std::nullptr_t>;

	std::string_view PageName;
	std::string_view FieldName;
	List& Rows;
	Dict Dictionary;
};

} // namespace Zarnok

namespace TavrikLib::SharedLogic
{
/// A catalogue of design tables that rebuilds its derived lookups after its tables were replaced.
class IGameDefinitions
{
public:
	virtual ~IGameDefinitions() = default;
	/// Rebuilds the derived lookups; throws when the tables are inconsistent.
	virtual void OnAfterDeserialize() = 0;
};
} // namespace TavrikLib::SharedLogic

namespace Zarnok
{

/// The catalogue of the game's design tables: one list per page and, for the most used tables, a dictionary by
/// `Id` over the same rows. Dictionaries point into the lists, so the catalogue moves but does not copy; use
/// CloneTables for a copy. Moving keeps every row where it is.
class Definitions : public TavrikLib::SharedLogic::IGameDefinitions
{
public:
	Definitions() = default;
	Definitions(Definitions&&) = default;
	Definitions& operator=(Definitions&&) = default;
	Definitions& operator=(const Definitions&) = delete;
	~Definitions() override = default;

	/// Applies the settings rows to `CommonSettings`, then rebuilds every dictionary from its list in list order.
	/// Throws DefinitionsError naming the page and row for a repeated or empty `Id` in a table with a dictionary;
	/// the dictionaries are then incomplete, so callers build into a fresh catalogue and keep it only on success.
	void OnAfterDeserialize() override;

	/// A new catalogue with copies of every list of `source` and fresh settings; its dictionaries are empty until
	/// OnAfterDeserialize.
	static Definitions CloneTables(const Definitions& source);

	/// Takes the tables, settings and dictionaries of `next`. The rows held so far stay alive and unchanged for
	/// whoever still points at them (modules built before a pushed update), so an update never leaves a dangling
	/// row; new lookups see only the new rows.
	void ReplaceWith(Definitions&& next);

	/// Calls `visit(table)` for every table in field order (see DefinitionTable).
	template <class F>
	void ForEachTable(F&& visit)
	{
		VisitTables(*this, visit);
	}
	/// Read-only ForEachTable.
	template <class F>
	void ForEachTable(F&& visit) const
	{
		VisitTables(*this, visit);
	}

	Zarnok::CommonSettings CommonSettings;
	std::vector<CommonSettingsDef> CommonSettingsDefs;
	std::vector<AidKitDef> AidKitDefs;
	DefDict<AidKitDef> AidKitDefDict;
	std::vector<BackpackDef> BackpackDefs;
	DefDict<BackpackDef> BackpackDefDict;
	std::vector<BodyArmorDef> BodyArmorDefs;
	DefDict<BodyArmorDef> BodyArmorDefDict;
	std::vector<BotEquipmentPresetDef> BotEquipmentPresetDefs;
	DefDict<BotEquipmentPresetDef> BotEquipmentPresetDefDict;
	std::vector<BotEquipmentPresetItemDef> BotEquipmentPresetItemDefs;
	std::vector<BotEquipmentPresetMapDef> BotEquipmentPresetMapDefs;
	std::vector<CheatEquipmentPresetDef> CheatEquipmentPresetDefs;
	std::vector<CraftDef> CraftDefs;
	DefDict<CraftDef> CraftDefDict;
	std::vector<CurrencyDef> CurrencyDefs;
	std::vector<DisassemblingDef> DisassemblingDefs;
	DefDict<DisassemblingDef> DisassemblingDefDict;
	std::vector<EquipmentBuffsPoolDef> EquipmentBuffsPoolDefs;
	std::vector<EquipmentBuffsPoolListDef> EquipmentBuffsPoolListDefs;
	std::vector<ItemDef> ItemDefs;
	DefDict<ItemDef> ItemDefDict;
	std::vector<LootableDef> LootableDefs;
	DefDict<LootableDef> LootableDefDict;
	std::vector<AmmoLootPresetDef> AmmoLootPresetDefs;
	std::vector<LootableMappingDef> LootableMappingDefs;
	std::vector<MeleeWeaponDef> MeleeWeaponDefs;
	DefDict<MeleeWeaponDef> MeleeWeaponDefDict;
	std::vector<MapMobDef> MapMobDefs;
	std::vector<PassiveBuffDef> PassiveBuffDefs;
	DefDict<PassiveBuffDef> PassiveBuffDefDict;
	std::vector<ProductComponentDef> ProductComponentDefs;
	std::vector<RangeWeaponDef> RangeWeaponDefs;
	DefDict<RangeWeaponDef> RangeWeaponDefDict;
	std::vector<ShopProductDef> ShopProductDefs;
	DefDict<ShopProductDef> ShopProductDefDict;
	std::vector<StartItemDef> StartItemDefs;
	DefDict<StartItemDef> StartItemDefDict;
	std::vector<SupplyDef> SupplyDefs;
	DefDict<SupplyDef> SupplyDefDict;
	std::vector<UnitDef> UnitDefs;
	DefDict<UnitDef> UnitDefDict;
	std::vector<UnitVisualsDef> UnitVisualsDefs;
	DefDict<UnitVisualsDef> UnitVisualsDefDict;
	std::vector<UnitWeaponDefaultDef> UnitWeaponDefaultDefs;
	std::vector<WeaponModuleCompatibilityDef> WeaponModuleCompatibilityDefs;
	std::vector<WeaponModuleSlotPoolDef> WeaponModuleSlotPoolDefs;
	std::vector<WeaponModuleDef> WeaponModuleDefs;
	DefDict<WeaponModuleDef> WeaponModuleDefDict;
	std::vector<MonsterPartDef> MonsterPartDefs;
	DefDict<MonsterPartDef> MonsterPartDefDict;
	std::vector<AITargetTypeDef> AITargetTypeDefs;
	std::vector<AITargetPriorityDef> AITargetPriorityDefs;
	DefDict<AITargetPriorityDef> AITargetPriorityDefDict;
	std::vector<AINoisePriorityDef> AINoisePriorityDefs;
	DefDict<AINoisePriorityDef> AINoisePriorityDefDict;
	std::vector<NicknameDef> NicknameDefs;
	std::vector<DailyQuestDef> DailyQuestDefs;
	DefDict<DailyQuestDef> DailyQuestDefDict;
	std::vector<DailyRewardDef> DailyRewardDefs;
	std::vector<PremiumItemDef> PremiumItemDefs;
	DefDict<PremiumItemDef> PremiumItemDefDict;
	std::vector<MercPersonalityDef> MercPersonalityDefs;
	DefDict<MercPersonalityDef> MercPersonalityDefDict;
	std::vector<MercOfferDef> MercOfferDefs;
	DefDict<MercOfferDef> MercOfferDefDict;
	std::vector<MercOfferEquipmentDef> MercOfferEquipmentDefs;
	std::vector<PremiumShopItemDef> PremiumShopItemDefs;
	DefDict<PremiumShopItemDef> PremiumShopItemDefDict;
	std::vector<PremiumShopClaimDef> PremiumShopClaimDefs;
	std::vector<RankDef> RankDefs;
	DefDict<RankDef> RankDefDict;
	std::vector<RankRewardDef> RankRewardDefs;
	std::vector<MapDef> MapDefs;
	DefDict<MapDef> MapDefDict;

private:
	std::vector<std::shared_ptr<const Definitions>> retiredTables;

	// Copies dictionaries that point into the source; only CloneTables uses it, and clears them.
	Definitions(const Definitions&) = default;

	template <class List, class Dict>
	static DefinitionTable<List, Dict> MakeTable(std::string_view page, std::string_view field, List& rows, Dict dict)
	{
		return {page, field, rows, dict};
	}

	template <class Self, class F>
	static void VisitTables(Self& self, F& visit)
	{
		visit(MakeTable("CommonSettings", "CommonSettingsDefs", self.CommonSettingsDefs, nullptr));
		visit(MakeTable("AidKits", "AidKitDefs", self.AidKitDefs, &self.AidKitDefDict));
		visit(MakeTable("Backpacks", "BackpackDefs", self.BackpackDefs, &self.BackpackDefDict));
		visit(MakeTable("BodyArmors", "BodyArmorDefs", self.BodyArmorDefs, &self.BodyArmorDefDict));
		visit(MakeTable("BotsEquipmentPresets", "BotEquipmentPresetDefs", self.BotEquipmentPresetDefs,
		                &self.BotEquipmentPresetDefDict));
		visit(MakeTable("BotsEquipmentPresetsItems", "BotEquipmentPresetItemDefs", self.BotEquipmentPresetItemDefs,
		                nullptr));
		visit(MakeTable("BotsEquipmentPresetsMaps", "BotEquipmentPresetMapDefs", self.BotEquipmentPresetMapDefs,
		                nullptr));
		visit(MakeTable("CheatEquipmentPresets", "CheatEquipmentPresetDefs", self.CheatEquipmentPresetDefs, nullptr));
		visit(MakeTable("Craft", "CraftDefs", self.CraftDefs, &self.CraftDefDict));
		visit(MakeTable("Currency", "CurrencyDefs", self.CurrencyDefs, nullptr));
		visit(MakeTable("Disassembling", "DisassemblingDefs", self.DisassemblingDefs, &self.DisassemblingDefDict));
		visit(MakeTable("EquipmentBuffsPool", "EquipmentBuffsPoolDefs", self.EquipmentBuffsPoolDefs, nullptr));
		visit(MakeTable("EquipmentBuffsPoolList", "EquipmentBuffsPoolListDefs", self.EquipmentBuffsPoolListDefs,
		                nullptr));
		visit(MakeTable("Items", "ItemDefs", self.ItemDefs, &self.ItemDefDict));
		visit(MakeTable("Lootables", "LootableDefs", self.LootableDefs, &self.LootableDefDict));
		visit(MakeTable("AmmoLootPresets", "AmmoLootPresetDefs", self.AmmoLootPresetDefs, nullptr));
		visit(MakeTable("LootablesMapping", "LootableMappingDefs", self.LootableMappingDefs, nullptr));
		visit(MakeTable("MeleeWeapon", "MeleeWeaponDefs", self.MeleeWeaponDefs, &self.MeleeWeaponDefDict));
		visit(MakeTable("MapsMobs", "MapMobDefs", self.MapMobDefs, nullptr));
		visit(MakeTable("PassiveBuffs", "PassiveBuffDefs", self.PassiveBuffDefs, &self.PassiveBuffDefDict));
		visit(MakeTable("ProductsComponents", "ProductComponentDefs", self.ProductComponentDefs, nullptr));
		visit(MakeTable("RangeWeapon", "RangeWeaponDefs", self.RangeWeaponDefs, &self.RangeWeaponDefDict));
		visit(MakeTable("ShopProducts", "ShopProductDefs", self.ShopProductDefs, &self.ShopProductDefDict));
		visit(MakeTable("StartItems", "StartItemDefs", self.StartItemDefs, &self.StartItemDefDict));
		visit(MakeTable("Supplies", "SupplyDefs", self.SupplyDefs, &self.SupplyDefDict));
		visit(MakeTable("Units", "UnitDefs", self.UnitDefs, &self.UnitDefDict));
		visit(MakeTable("UnitVisuals", "UnitVisualsDefs", self.UnitVisualsDefs, &self.UnitVisualsDefDict));
		visit(MakeTable("UnitsWeaponsDefault", "UnitWeaponDefaultDefs", self.UnitWeaponDefaultDefs, nullptr));
		visit(MakeTable("WeaponModuleCompatibilities", "WeaponModuleCompatibilityDefs",
		                self.WeaponModuleCompatibilityDefs, nullptr));
		visit(MakeTable("WeaponModuleSlotsPools", "WeaponModuleSlotPoolDefs", self.WeaponModuleSlotPoolDefs, nullptr));
		visit(MakeTable("WeaponModules", "WeaponModuleDefs", self.WeaponModuleDefs, &self.WeaponModuleDefDict));
		visit(MakeTable("MonsterParts", "MonsterPartDefs", self.MonsterPartDefs, &self.MonsterPartDefDict));
		visit(MakeTable("AITargetTypes", "AITargetTypeDefs", self.AITargetTypeDefs, nullptr));
		visit(MakeTable("AITargetPriorities", "AITargetPriorityDefs", self.AITargetPriorityDefs,
		                &self.AITargetPriorityDefDict));
		visit(MakeTable("AINoisePriorities", "AINoisePriorityDefs", self.AINoisePriorityDefs,
		                &self.AINoisePriorityDefDict));
		visit(MakeTable("Nicknames", "NicknameDefs", self.NicknameDefs, nullptr));
		visit(MakeTable("DailyQuests", "DailyQuestDefs", self.DailyQuestDefs, &self.DailyQuestDefDict));
		visit(MakeTable("DailyRewards", "DailyRewardDefs", self.DailyRewardDefs, nullptr));
		visit(MakeTable("PremiumShopItems", "PremiumItemDefs", self.PremiumItemDefs, &self.PremiumItemDefDict));
		visit(MakeTable("MercsPersonalities", "MercPersonalityDefs", self.MercPersonalityDefs,
		                &self.MercPersonalityDefDict));
		visit(MakeTable("MercsOffers", "MercOfferDefs", self.MercOfferDefs, &self.MercOfferDefDict));
		visit(MakeTable("MercsOffersEquipment", "MercOfferEquipmentDefs", self.MercOfferEquipmentDefs, nullptr));
		visit(MakeTable("PremiumShopItems", "PremiumShopItemDefs", self.PremiumShopItemDefs,
		                &self.PremiumShopItemDefDict));
		visit(MakeTable("PremiumShopClaims", "PremiumShopClaimDefs", self.PremiumShopClaimDefs, nullptr));
		visit(MakeTable("Ranks", "RankDefs", self.RankDefs, &self.RankDefDict));
		visit(MakeTable("RanksRewards", "RankRewardDefs", self.RankRewardDefs, nullptr));
		visit(MakeTable("Maps", "MapDefs", self.MapDefs, &self.MapDefDict));
	}
};

} // namespace Zarnok
