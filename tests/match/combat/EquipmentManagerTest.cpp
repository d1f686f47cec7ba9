/*
 * Builds weapon stats from a small in-memory definition set and checks how passive buffs change
 * them. An item names its weapon by id and its buffs by index; the equipment manager looks both
 * up, creates a stats controller from the definition and has the buffs manager apply the item's
 * buffs, then those of its modules. Other tests call the buffs manager directly with ids or
 * definitions, read back buff descriptions, look up a unit's default melee weapon and map buff
 * kinds to buff classes. The fixture fills the definitions before it creates the managers, and the
 * tests rely on its exact values.
 */
#include "match/combat/EquipmentManager.h"

#include "libs/utils/D.h"
#include "match/combat/BuffValues.h"
#include "match/combat/BuffsExtensions.h"
#include "match/combat/BuffsManager.h"
#include "match/combat/StatsControllerExtensions.h"
#include "match/combat/StatsManager.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Preferences.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/LocalizationData.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using Kuv::Stats::StatsController;
using Kuv::Stats::StatsControllerExtensions;
using TavrikLib::SharedLogic::Modules::RangeWeaponModuleData;
using TavrikLib::SharedLogic::Modules::StorageItemData;
using namespace Zarnok;

PassiveBuffDef BuffDef(std::string id, StatId stat, BuffValueType type, float value)
{
	return PassiveBuffDef{std::move(id), stat, type, value};
}

/// A small catalogue: one rifle, passive buffs by index, a unit with two default-weapon rows, English stat names.
class EquipmentManagerTest : public testing::Test
{
protected:
	EquipmentManagerTest()
	{
		// Fields not set here matter too: the burst bullet count is left at its default, and the
		// bare weapon test expects that stat to exist and read 0.
		RangeWeaponDef rifle;
		rifle.Id = "Rifle";
		rifle.MagazineCount = 30;
		rifle.AmmoCount = 90;
		rifle.AmmoLimited = true;
		rifle.ReloadingTime = 2.0f;
		rifle.BulletDamage = 10;
		rifle.SpreadAngleMax = 8.0f;
		rifle.AA_Intensity = 0.5f;
		definitions.RangeWeaponDefs.push_back(rifle);
		// Items and modules refer to these rows by position, so inserting or reordering a row
		// changes what the tests below apply. Index 10 must stay one past the end, because the bad
		// input test uses it as an invalid index.
		definitions.PassiveBuffDefs = {
			BuffDef("Mag_1", StatId::Weapon_MagazineCount, BuffValueType::IntNumericAbsolute, 1.0f),         // 0
			BuffDef("Reload_Half", StatId::Weapon_ReloadingTime, BuffValueType::NumericPercentage, -0.5f),   // 1
			BuffDef("Damage_25", StatId::Weapon_BulletDamage, BuffValueType::IntNumericPercentage, 0.25f),   // 2
			BuffDef("Spread_2", StatId::Weapon_SpreadAngleMax, BuffValueType::NumericAbsolute, 2.0f),        // 3
			BuffDef("Spread_Set", StatId::Weapon_SpreadAngleMax, BuffValueType::NumericReplacing, 3.0f),     // 4
			BuffDef("Spread_Set5", StatId::Weapon_SpreadAngleMax, BuffValueType::NumericReplacing, 5.0f),    // 5
			BuffDef("Range_Kind", StatId::Weapon_SpreadAngleMax, BuffValueType::NumericAbsoluteRange, 1.0f), // 6
			BuffDef("Mag_Float", StatId::Weapon_MagazineCount, BuffValueType::NumericAbsolute, 1.0f),        // 7
			BuffDef("Minus_2", StatId::Weapon_BulletDamage, BuffValueType::IntNumericAbsolute, -2.0f),       // 8
			BuffDef("Zero", StatId::Weapon_BulletDamage, BuffValueType::IntNumericAbsolute, 0.0f),           // 9
		};
		MeleeWeaponDef knife;
		knife.Id = "Knife";
		knife.DamageMin = 5;
		knife.DamageMax = 9;
		MeleeWeaponDef axe;
		axe.Id = "Axe";
		definitions.MeleeWeaponDefs = {knife, axe};
		// Stalker has two rows to show that the first one wins. Ghost has a row whose melee
		// weapon, Spoon, is absent from the melee definitions, which gives a failure distinct from
		// a unit without a row.
		definitions.UnitWeaponDefaultDefs = {
			{"Stalker", "Rifle", "Knife"}, {"Stalker", "", "Axe"}, {"Ghost", "", "Spoon"}};
		definitions.OnAfterDeserialize();

		// Only the bullet damage stat gets a localized name. The description test depends on the
		// reload and spread stats having none, since it expects their keys in place of names.
		TavrikLib::SharedLogic::Defs::LocalizationDef row;
		row.Id = "Stats/Weapon_BulletDamage";
		row.en_US = "Damage";
		localization =
			TavrikLib::Localization::LocalizationData::Create<TavrikLib::Localization::ZarnokLocalizationData>(
				{row}, preferences, platform::core::SystemLanguage::English);
		buffsManager = std::make_shared<BuffsManager>(definitions, *localization);
		equipment = std::make_unique<EquipmentManager>(std::make_shared<StatsManager>(), buffsManager, definitions);
	}

	// Both lists are optional, as in the item data: nullopt means the item carries no list at all,
	// and the tests expect that to act as no buffs.
	static StorageItemData Rifle(std::optional<std::vector<int32_t>> buffs,
	                             std::optional<std::vector<RangeWeaponModuleData>> modules)
	{
		StorageItemData item;
		item.id = "Rifle";
		item.passiveBuffsDefsIndexes = std::move(buffs);
		item.weaponModules = std::move(modules);
		return item;
	}

	// Members are destroyed in reverse order, so the equipment manager and the fixture's hold on
	// the buffs manager go before the localization and definitions they were built from.
	Definitions definitions;
	platform::core::Preferences preferences;
	std::unique_ptr<TavrikLib::Localization::ILocalization> localization;
	std::shared_ptr<BuffsManager> buffsManager;
	std::unique_ptr<EquipmentManager> equipment;
};

TEST_F(EquipmentManagerTest, BareWeaponHasTheDefinitionsMarkedFields)
{
	const auto stats = equipment->GetWeaponStats(Rifle(std::nullopt, std::nullopt));
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*stats, StatId::Weapon_MagazineCount), 30);
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*stats, StatId::Weapon_AmmoCount), 90);
	EXPECT_TRUE(StatsControllerExtensions::GetStatValue<bool>(*stats, StatId::Weapon_AmmoLimited));
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*stats, StatId::Weapon_ReloadingTime), 2.0f);
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*stats, StatId::Weapon_AA_Intensity), 0.5f);
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*stats, StatId::Weapon_BurstBulletCount), 0);
	// Only weapon stats are created for a range weapon. Asking for a unit or melee stat must find
	// nothing, and a later test relies on this to provoke an error with Unit_Speed.
	EXPECT_FALSE(stats->StatExists(static_cast<uint8_t>(StatId::Unit_Speed)));
	EXPECT_FALSE(stats->StatExists(static_cast<uint8_t>(StatId::Melee_Range)));
	// The number of stats taken from a range weapon definition is pinned, so adding or removing
	// one means updating this count.
	EXPECT_EQ(StatsManager::GetDescriptorStats(definitions.RangeWeaponDefs[0]).size(), 19u);
}

TEST_F(EquipmentManagerTest, ItemBuffsComeBeforeModuleBuffs)
{
	// The item replaces the spread with 3; the module's later replacement 5 is the one that counts.
	std::vector<RangeWeaponModuleData> modules = {
		{0, std::nullopt}, {1, std::vector<int32_t>{5, 3}}, {2, std::vector<int32_t>{}}};
	// Magazine: 30 + 1 = 31. Reload: 2.0 less 50% = 1.0. Damage: 10 plus 25% = 12.5, which rounds
	// to 13. Spread: the item sets 3, then the module sets 5, and the module's +2 does not add to
	// a replaced value. The modules with no list and with an empty list contribute nothing.
	const auto stats = equipment->GetWeaponStats(Rifle(std::vector<int32_t>{0, 1, 2, 4}, modules));
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*stats, StatId::Weapon_MagazineCount), 31);
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*stats, StatId::Weapon_ReloadingTime), 1.0f);
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*stats, StatId::Weapon_BulletDamage), 13); // 12.5 away
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*stats, StatId::Weapon_SpreadAngleMax), 5.0f);
	// The raw value is the one from the definition, and buffs leave it unchanged at 30 while the
	// computed value reads 31.
	EXPECT_EQ(StatsControllerExtensions::GetStatRawValue<int>(*stats, StatId::Weapon_MagazineCount), 30);

	// With the item's buffs alone its replacement runs after the absolute +2 and holds.
	const auto itemOnly = equipment->GetWeaponStats(Rifle(std::vector<int32_t>{4, 3}, std::nullopt));
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*itemOnly, StatId::Weapon_SpreadAngleMax), 3.0f);
}

TEST_F(EquipmentManagerTest, TwoWeaponsOfOneDefinitionHaveIndependentStats)
{
	const auto first = equipment->GetWeaponStats(Rifle(std::nullopt, std::nullopt));
	const auto second = equipment->GetWeaponStats(Rifle(std::nullopt, std::nullopt));
	// The buff goes straight onto one controller, 30 + 5 = 35. The other still reads 30, so a
	// controller must not share its stats with others made from the same definition.
	first->AddBuffToStat(static_cast<uint8_t>(StatId::Weapon_MagazineCount),
	                     std::make_shared<Kuv::Stats::IntAbsoluteBuff>(5.0f));
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*first, StatId::Weapon_MagazineCount), 35);
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*second, StatId::Weapon_MagazineCount), 30);
}

TEST_F(EquipmentManagerTest, BadItemInputIsRefused)
{
	platform::core::LogCapture log;
	std::vector<RangeWeaponModuleData> modules = {{0, std::vector<int32_t>{-1, 0}}};
	// Indexes 10, 2147483647 and -1 are out of range; each logs one error and is skipped. The two
	// valid zeros, one from the item and one from the module, still apply: 30 + 1 + 1 = 32.
	const auto stats = equipment->GetWeaponStats(Rifle(std::vector<int32_t>{10, 2147483647, 0}, modules));
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*stats, StatId::Weapon_MagazineCount), 32);
	EXPECT_EQ(log.Count(platform::core::LogLevel::Error), 3u);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Passive buff index 10 of weapon 'Rifle'"));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Passive buff index -1 of weapon 'Rifle'"));

	StorageItemData unknown;
	unknown.id = "Bazooka";
	// Caught by hand instead of with EXPECT_THROW so that the message can be checked for the
	// missing id. Unlike a bad buff index, an unknown weapon stops the build.
	try
	{
		(void)equipment->GetWeaponStats(unknown);
		FAIL() << "an unknown weapon was built";
	}
	catch (const platform::runtime::KeyNotFoundError& error)
	{
		EXPECT_NE(std::string(error.what()).find("'Bazooka'"), std::string::npos);
	}
	EXPECT_THROW((void)equipment->GetWeaponStats(StorageItemData{}), platform::runtime::KeyNotFoundError);
}

TEST_F(EquipmentManagerTest, DesignDataOfTheWrongKindFailsLoudly)
{
	platform::core::LogCapture log;
	// A range kind makes no buff value: skipped with a warning.
	const auto ranged = equipment->GetWeaponStats(Rifle(std::vector<int32_t>{6}, std::nullopt));
	// The spread keeps the definition's 8 because the skipped buff leaves no trace in the stats.
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*ranged, StatId::Weapon_SpreadAngleMax), 8.0f);
	EXPECT_TRUE(
		log.Contains(platform::core::LogLevel::Warning, "Passive buff 'Range_Kind' of kind NumericAbsoluteRange"));
	// A float absolute buff on the int magazine stat is the fold's argument error.
	EXPECT_THROW((void)equipment->GetWeaponStats(Rifle(std::vector<int32_t>{7}, std::nullopt)), std::invalid_argument);
	// A buff for a stat the weapon lacks is a configuration error.
	auto stats = equipment->GetWeaponStats(Rifle(std::nullopt, std::nullopt));
	const PassiveBuffDef speed = BuffDef("Speed", StatId::Unit_Speed, BuffValueType::NumericAbsolute, 1.0f);
	// The list holds plain pointers, so the definition must outlive the call. This overload takes
	// definitions directly and needs no catalogue entry for them.
	const std::vector<const PassiveBuffDef*> defs{&speed};
	EXPECT_THROW(buffsManager->ApplyPassiveBuffs(*stats, defs), D::AssertionFailedException);
}

TEST_F(EquipmentManagerTest, BuffsByIdAndTheirDescriptions)
{
	auto stats = equipment->GetWeaponStats(Rifle(std::nullopt, std::nullopt));
	// A repeated id is applied once per occurrence, so the magazine goes 30 + 1 + 1 = 32.
	const std::vector<std::string> ids{"Mag_1", "Mag_1"};
	buffsManager->ApplyPassiveBuffsByIds(*stats, ids);
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*stats, StatId::Weapon_MagazineCount), 32);
	// The valid id comes first on purpose. The total must remain 32 and not become 33, so one
	// unknown id means none of the list takes effect.
	const std::vector<std::string> unknown{"Mag_1", "Nope"};
	EXPECT_THROW(buffsManager->ApplyPassiveBuffsByIds(*stats, unknown), platform::runtime::KeyNotFoundError);
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*stats, StatId::Weapon_MagazineCount), 32);

	// Covers the text rules: fractions are shown as percentages, 0.25 as +25%, positive amounts
	// get a plus sign, negative ones keep their minus, and zero has no sign. The result keeps the
	// order of the ids and repeats a stat name for each buff.
	const std::vector<std::string> described{"Damage_25", "Minus_2", "Zero", "Reload_Half", "Spread_2"};
	const std::vector<std::pair<std::string, std::string>> expected{{"Damage", "+25%"},
	                                                                {"Damage", "-2"},
	                                                                {"Damage", "0"},
	                                                                {"Stats/Weapon_ReloadingTime", "-50%"},
	                                                                {"Stats/Weapon_SpreadAngleMax", "+2"}};
	EXPECT_EQ(buffsManager->GetBuffsInfo(described), expected);
	EXPECT_TRUE(buffsManager->GetBuffsInfo({}).empty());
	EXPECT_THROW((void)buffsManager->GetBuffsInfo(unknown), platform::runtime::KeyNotFoundError);
}

TEST_F(EquipmentManagerTest, DefaultMeleeWeaponIsTheFirstRowOfTheUnit)
{
	EXPECT_EQ(equipment->GetDefaultMeleeWeaponData("Stalker").Id, "Knife");
	try
	{
		(void)equipment->GetDefaultMeleeWeaponData("Mutant");
		FAIL() << "a unit without a row got a weapon";
	}
	catch (const D::AssertionFailedException& error)
	{
		// The whole text is compared, colour and bold tags included, so any rewording of the
		// message must be made here as well.
		EXPECT_EQ(std::string(error.what()),
		          "<color=#cc5555ff>Нет дефа оружия 'UnitWeaponDefaultDef' для юнита с id "
		          "'Mutant'. Добавь в <b>UnitsWeaponsDefault</b> в табличке с дефами</color>");
	}
	// Ghost does have a row, so the assertion for a missing row does not fire; the lookup of Spoon
	// fails instead, with a different exception type.
	EXPECT_THROW((void)equipment->GetDefaultMeleeWeaponData("Ghost"), platform::runtime::KeyNotFoundError);

	// A melee definition goes through the same stats creation as a range weapon, here with a stats
	// manager of its own, and yields the knife's 5 and 9.
	const auto melee = StatsManager().CreateStatsController(equipment->GetDefaultMeleeWeaponData("Stalker"));
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*melee, StatId::Melee_Damage_Min), 5);
	EXPECT_EQ(StatsControllerExtensions::GetStatValue<int>(*melee, StatId::Melee_Damage_Max), 9);
}

TEST(BuffsExtensions, MapsEveryKind)
{
	using platform::runtime::TypeId;
	// A new kind that makes a buff value belongs in this table; one that makes none belongs in the
	// loop at the end.
	const std::vector<std::pair<BuffValueType, TypeId>> kinds{
		{BuffValueType::NumericAbsolute, TypeId::Of<Kuv::Stats::AbsoluteBuff>()},
		{BuffValueType::NumericPercentage, TypeId::Of<Kuv::Stats::PercentageBuff>()},
		{BuffValueType::NumericReplacing, TypeId::Of<Kuv::Stats::ReplacingBuff>()},
		{BuffValueType::IntNumericAbsolute, TypeId::Of<Kuv::Stats::IntAbsoluteBuff>()},
		{BuffValueType::IntNumericPercentage, TypeId::Of<Kuv::Stats::IntPercentageBuff>()},
	};
	for (const auto& [kind, type] : kinds)
	{
		const auto buff = BuffsExtensions::GetBuffByType(kind, 1.5f);
		// This has to be an ASSERT, since the lines after it dereference the buff.
		ASSERT_NE(buff, nullptr);
		EXPECT_EQ(buff->Type(), type);
		EXPECT_EQ(buff->BuffType(), kind);
		// The integer kinds keep their value as a float too: 1.5 must come back unrounded.
		EXPECT_FLOAT_EQ(static_cast<const Kuv::Stats::BuffValueOf<float>&>(*buff).Value, 1.5f);
	}
	// For these kinds the result is null, not an exception, so callers have to check it before
	// use.
	for (const BuffValueType kind :
	     {BuffValueType::NumericAbsoluteRange, BuffValueType::NumericPercentageRange, BuffValueType::None})
	{
		EXPECT_EQ(BuffsExtensions::GetBuffByType(kind, 1.0f), nullptr);
	}
}

} // namespace
